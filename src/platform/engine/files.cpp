#include "platform/engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/engine/log.h"

namespace orin::files {

namespace {
int g_failNext = 0;
}

void SimulateWriteFailures(int count) { g_failNext = count; }

bool EnsureDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    if (dir.empty()) return true;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

bool WriteFileAtomic(const std::filesystem::path& path, const std::string& content) {
    EnsureDirectory(path.parent_path());
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Could not write " + path.string() + ": cannot create temporary file");
        return false;
    }
    size_t toWrite = content.size();
    bool simulateFail = false;
    if (g_failNext > 0) {
        --g_failNext;
        simulateFail = true;
        toWrite = content.size() / 2;
    }
    size_t done = 0;
    bool ok = true;
    while (done < toWrite) {
        ssize_t n = ::write(fd, content.data() + done, toWrite - done);
        if (n <= 0) { ok = false; break; }
        done += static_cast<size_t>(n);
    }
    if (simulateFail) ok = false;
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        Log::Error("Could not write " + path.string() + ": the previous file is kept");
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        Log::Error("Could not replace " + path.string() + ": the previous file is kept");
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::filesystem::path KeepAside(const std::filesystem::path& path) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    for (int i = 0; i < 100; ++i) {
        std::string suffix = ".corrupt-";
        suffix += std::to_string(stamp);
        if (i) {
            suffix += '-';
            suffix += std::to_string(i);
        }
        std::filesystem::path aside = path;
        aside += suffix;
        std::error_code ec;
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(path, aside, ec);
        if (!ec) return aside;
        return {};
    }
    return {};
}

}  // namespace orin::files
