#pragma once
// File helpers. Every write of player data goes through WriteFileAtomic: the old file stays
// intact until the new content is complete on disk.
#include <filesystem>
#include <optional>
#include <string>

namespace orin::files {

// Writes to "<path>.tmp", flushes and syncs it, then renames it over path.
// Returns false (and leaves the previous file untouched) on any failure.
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& content);
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Renames a file that could not be read to "<name>.corrupt-<stamp>" so it is never lost;
// returns the new path (empty on failure).
std::filesystem::path KeepAside(const std::filesystem::path& path);
bool EnsureDirectory(const std::filesystem::path& dir);

// Test hook: makes the next N atomic writes fail after writing part of the temporary file,
// as a crash or a full disk would.
void SimulateWriteFailures(int count);

}  // namespace orin::files
