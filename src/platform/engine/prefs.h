#pragma once
// Stored preferences: typed key/value pairs in one file in the data folder ("prefs.json").
// Changes are written atomically at the end of the frame they were made in, and on Save().
// A write that fails (full or read-only disk) is retried with a growing pause, its reason logged
// once, and the handler told once. A file that cannot be read is kept aside under a new name;
// defaults take over.
#include <functional>
#include <string>

namespace orin {

class Prefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes now if anything changed; false if the write failed (the old file stays).
    static bool Save();
    // Re-reads the file (after the data folder changed, or in tests to simulate a restart).
    static void Reload();
    static bool dirty();
    // Called with the reason (the system's error text) when a write fails for a new reason.
    using WriteFailedHandler = std::function<void(const std::string& reason)>;
    static void SetWriteFailedHandler(WriteFailedHandler handler);
    // Parses a preferences document; false if it is not one. Exposed for the fuzz driver.
    static bool ParseForTest(const std::string& text);
};

}  // namespace orin
