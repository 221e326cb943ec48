#pragma once
// File helpers. Every write of player data goes through WriteFileAtomic: the old file stays
// intact until the new content is complete on disk. Reads of player data go through ReadFile,
// which opens only regular files of a bounded size (a FIFO, a device or a huge file in place of
// a save would otherwise hang the game or exhaust its memory).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace orin::files {

// Reads larger than this are refused unless a caller asks for another bound.
inline constexpr size_t kDefaultMaxRead = size_t{64} << 20;

// Writes to a temporary file of its own beside `path` ("<name>.tmp-<pid>-<n>", created
// exclusively, so two writers never share one), flushes and syncs it, then renames it over
// path. Returns false on any failure, with the reason (the system's error text) in *error;
// the previous file is then untouched and no temporary file is left behind. Without `error` the
// failure is logged here; with it, the caller reports it.
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& content, std::string* error = nullptr);

// The whole content of a regular file of at most maxBytes. Nothing for a missing file, a file
// that is not regular (FIFO, device, folder, socket) or one that is too large; *error then
// says which.
std::optional<std::string> ReadFile(const std::filesystem::path& path, size_t maxBytes = kDefaultMaxRead,
                                    std::string* error = nullptr);

// Why a path cannot be read as a player file: empty when it is a regular file of at most
// maxBytes (or does not exist), else "not a regular file", "larger than ... bytes", ...
std::string Unreadable(const std::filesystem::path& path, size_t maxBytes);

// Moves a file that could not be read to "<name>.corrupt-<stamp>" so it is never lost; returns
// the new path (empty on failure). Works on whatever the path is (a FIFO, a link).
std::filesystem::path KeepAside(const std::filesystem::path& path);
// Writes a copy of a regular file to "<name>.corrupt-<stamp>" and leaves the file itself in
// place: the folder keeps a loadable file whatever happens next. Empty on failure (*error says why).
std::filesystem::path CopyAside(const std::filesystem::path& path, std::string* error = nullptr);
bool EnsureDirectory(const std::filesystem::path& dir);

// Removes temporary files that writers killed mid-write left in `dir` (only names this module
// makes, "<name>.tmp-<pid>-<n>", and the older "<name>.tmp"). Call only while holding the
// folder's lock, so no live writer's file is taken.
int RemoveStaleTemporaries(const std::filesystem::path& dir);

// An exclusive lock on a data folder for the life of this object (a lock file inside it,
// released by the system when the process ends, even by a crash). One game process per folder.
class FolderLock {
public:
    // Nothing when another process holds the folder (*inUse set) or the lock file cannot be made
    // (a read-only folder, where no write can tear anything anyway); *error then says which,
    // naming the holder's process id when it is known.
    static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& dir, std::string* error,
                                               bool* inUse = nullptr);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    FolderLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::filesystem::path path_;
};

// Test hook: makes the next N atomic writes fail after writing part of the temporary file,
// as a crash or a full disk would (reason "No space left on device"). Copies kept aside count as
// writes too.
void SimulateWriteFailures(int count);
int SimulatedWriteFailuresLeft();

}  // namespace orin::files
