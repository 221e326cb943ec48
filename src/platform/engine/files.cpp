/*
 * Replaces, reads and sets aside files through POSIX calls, so that a file's name leads to either
 * its old content or the complete new one. Writers fill a temporary beside the target, sync it,
 * rename it into place and then sync the folder. Failures come back as a false, empty or null
 * result, with the reason in the optional error string. The two atomic counters are shared by the
 * whole process. RemoveStaleTemporaries judges by name alone, so a FolderLock has to be held
 * first.
 */
#include "platform/engine/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/engine/log.h"

namespace orin::files {

namespace {
std::atomic<int> g_failNext{0};
std::atomic<unsigned> g_tempCounter{0};

std::string ErrnoText(int e) { return std::strerror(e); }

// A failed exchange reloads n with the current count, so two threads cannot spend the same
// failure. With a count of 2, two calls return true and the third returns false.
bool TakeSimulatedFailure() {
    for (int n = g_failNext.load(); n > 0;)
        if (g_failNext.compare_exchange_weak(n, n - 1)) return true;
    return false;
}
void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// "<name>.tmp-<pid>-<n>": unique within the process by the counter, across processes by the pid.
std::filesystem::path TempNameFor(const std::filesystem::path& path) {
    // Appending with += adds no separator, so the temporary lands in the target's own folder,
    // where rename can swap it in; rename does not work across filesystems. For process 812 and
    // counter 3, "save" becomes "save.tmp-812-3".
    std::filesystem::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter.fetch_add(1));
    return tmp;
}

// Takes what follows the last ".tmp": "a.tmp-812-3" leaves "-812-3", whose one dash after the
// first makes it a match, while "a.tmp-812" has none and is refused. A name that begins with that
// ".tmp" has no base name and is refused too.
bool IsTemporaryName(const std::string& name) {
    auto at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) return false;
    std::string rest = name.substr(at + 4);
    if (rest.empty()) return true;  // older writers' fixed name
    if (rest[0] != '-') return false;
    int dashes = 0;
    for (size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == '-') ++dashes;
        else if (rest[i] < '0' || rest[i] > '9') return false;
    }
    return dashes == 1;
}

std::filesystem::path AsideName(const std::filesystem::path& path, int attempt) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::string suffix = ".corrupt-";
    suffix += std::to_string(stamp);
    // Attempt 0 has the bare stamp; later attempts add their number, so files set aside within the
    // same second can still get different names.
    if (attempt) {
        suffix += '-';
        suffix += std::to_string(attempt);
    }
    std::filesystem::path aside = path;
    aside += suffix;
    return aside;
}

// A rename changes the folder, not the file, so it may be lost in a power cut until the folder is
// synced. This is best effort: the file is already in place, so an error here is not reported. A
// bare file name has an empty parent, hence ".".
void SyncFolder(const std::filesystem::path& file) {
    int dfd = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

bool WriteAll(int fd, const char* data, size_t size, int& err) {
    size_t done = 0;
    while (done < size) {
        // write may take fewer bytes than asked, so the loop resumes at done; a call interrupted
        // by a signal is repeated.
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of zero sets no errno, so it is reported as a full disk rather than retried
            // forever.
            err = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes content to a new file at `target` (which must not exist), synced. False with *error set.
bool WriteNew(const std::filesystem::path& target, const std::string& content, bool simulateFail, std::string* error) {
    // O_EXCL fails if the name exists, even as a dangling link. That failure returns before the
    // cleanup below, which would otherwise delete a file this call did not create.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot create " + target.filename().string() + ": " + ErrnoText(errno));
        return false;
    }
    int err = 0;
    // A simulated failure writes half the content, 50 bytes of 100, then goes through the same
    // cleanup as a real error.
    bool ok = WriteAll(fd, content.data(), simulateFail ? content.size() / 2 : content.size(), err);
    if (ok && simulateFail) {
        ok = false;
        err = ENOSPC;
    }
    // The sync has to come before the caller's rename, or a crash could leave the final name on a
    // file whose data had not reached the disk.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // The descriptor is closed even after a failure, but a close error counts only if nothing
    // failed earlier, so err keeps the first cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(target, ec);
        SetError(error, ErrnoText(err));
    }
    return ok;
}
}  // namespace

void SimulateWriteFailures(int count) { g_failNext = count; }
int SimulatedWriteFailuresLeft() { return g_failNext.load(); }

// create_directories returns false for a folder that already exists, so the answer comes from
// checking afterwards. An empty path means the current folder.
bool EnsureDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    if (dir.empty()) return true;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

bool WriteFileAtomic(const std::filesystem::path& path, const std::string& content, std::string* error) {
    // The result can be ignored: without the folder, creating the temporary fails next and
    // supplies the reason.
    EnsureDirectory(path.parent_path());
    bool simulateFail = TakeSimulatedFailure();
    std::filesystem::path tmp = TempNameFor(path);
    std::string why;
    // A caller that asks for the reason reports the failure itself (once, not on every retry).
    if (!WriteNew(tmp, content, simulateFail, &why)) {
        if (!error) Log::Error("Could not write " + path.string() + " (" + why + "); the previous file, if any, is untouched");
        SetError(error, why);
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // Saved first, because remove may change errno.
        why = ErrnoText(errno);
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        if (!error) Log::Error("Could not replace " + path.string() + " (" + why + "); the previous file, if any, is untouched");
        SetError(error, why);
        return false;
    }
    SyncFolder(path);  // makes the rename itself durable
    return true;
}

// Checks kind and size without opening the file, so missing read permission goes unnoticed here. A
// dangling link counts as a missing file.
std::string Unreadable(const std::filesystem::path& path, size_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : ErrnoText(errno);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return "larger than " + std::to_string(maxBytes) + " bytes";
    return {};
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, size_t maxBytes, std::string* error) {
    // Non-blocking open: a FIFO must not stall the game before fstat can refuse it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, ErrnoText(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Checks the open descriptor, not the path, so the file judged is the file read even if the
    // name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "not a regular file");
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        SetError(error, "larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            ::close(fd);
            SetError(error, ErrnoText(e));
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > maxBytes) {  // grew while being read
            ::close(fd);
            SetError(error, "larger than " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
    }
    ::close(fd);
    return out;
}

std::filesystem::path KeepAside(const std::filesystem::path& path) {
    for (int i = 0; i < 100; ++i) {
        auto aside = AsideName(path, i);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as taken; rename would
        // silently replace it.
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        std::filesystem::rename(path, aside, ec);
        if (!ec) {
            SyncFolder(aside);
            return aside;
        }
        // Only a taken name leads to another attempt; a failed rename ends the search.
        return {};
    }
    return {};
}

std::filesystem::path CopyAside(const std::filesystem::path& path, std::string* error) {
    std::string why;
    auto text = ReadFile(path, kDefaultMaxRead, &why);
    if (!text) {
        SetError(error, why);
        return {};
    }
    for (int i = 0; i < 100; ++i) {
        auto aside = AsideName(path, i);
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        // Through a temporary name, so a copy cut short is never taken for the whole file.
        std::filesystem::path tmp = TempNameFor(aside);
        if (!WriteNew(tmp, *text, TakeSimulatedFailure(), &why)) {
            SetError(error, why);
            return {};
        }
        if (::rename(tmp.c_str(), aside.c_str()) != 0) {
            // The text is built before remove can change errno.
            SetError(error, ErrnoText(errno));
            std::filesystem::remove(tmp, ec);
            return {};
        }
        SyncFolder(aside);
        return aside;
    }
    SetError(error, "no free name to keep a copy under");
    return {};
}

// Covers the folder's own entries, not its subfolders. A folder that cannot be opened gives an
// empty loop and 0.
int RemoveStaleTemporaries(const std::filesystem::path& dir) {
    int removed = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code fe;
        if (!e.is_regular_file(fe) || !IsTemporaryName(e.path().filename().string())) continue;
        if (std::filesystem::remove(e.path(), fe)) ++removed;
    }
    return removed;
}

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& dir, std::string* error, bool* inUse) {
    if (inUse) *inUse = false;
    if (!EnsureDirectory(dir)) {
        SetError(error, "the data folder " + dir.string() + " cannot be created");
        return nullptr;
    }
    auto path = dir / ".lock";
    // Opened without O_TRUNC, so a second copy does not wipe the holder's process id before
    // reading it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        SetError(error, "the lock file " + path.string() + " cannot be opened: " + ErrnoText(errno));
        return nullptr;
    }
    // LOCK_NB fails at once instead of waiting for the other copy to quit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        std::string holder;
        char buf[32] = {};
        ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        if (n > 0) {
            std::string pid(buf, static_cast<size_t>(n));
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
            // The file may be empty if the holder has locked it but not yet written its id; the
            // message then leaves the process out.
            bool digits = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos;
            if (digits) holder = " (process " + pid + ")";
        }
        ::close(fd);
        if (inUse) *inUse = e == EWOULDBLOCK;
        SetError(error, e == EWOULDBLOCK ? "another copy of the game" + holder + " is using the data folder " + dir.string()
                                         : "the data folder " + dir.string() + " cannot be locked: " + ErrnoText(e));
        return nullptr;
    }
    // The holder's process id, for the message a second copy shows.
    std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first so a shorter id leaves no old digits: "812" written over "40961" would leave a
    // stray "1" on a second line. Errors are ignored, since the lock is already held.
    if (::ftruncate(fd, 0) == 0) {
        ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)ignored;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd, path));
}

FolderLock::~FolderLock() {
    // Closing the descriptor releases the lock. The lock file stays: if it were deleted, a
    // newcomer could lock a fresh one while another process held the old.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace orin::files
