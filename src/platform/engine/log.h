#pragma once
// The engine's log. Lines may carry colour mark-up (<color=orange>...</color>): on a colour
// terminal it becomes ANSI colour, otherwise it is stripped.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orin {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
    LogLevel level;
    std::string text;  // as logged, mark-up included
};

class Log {
public:
    static void Debug(std::string_view s) { Write(LogLevel::Debug, s); }
    static void Info(std::string_view s) { Write(LogLevel::Info, s); }
    static void Warning(std::string_view s) { Write(LogLevel::Warning, s); }
    static void Error(std::string_view s) { Write(LogLevel::Error, s); }
    static void Write(LogLevel level, std::string_view s);

    static void SetLevel(LogLevel l);
    static LogLevel level();
    static void SetColour(bool on);
    // Removes <color=...>, </color>, <b>, </b> and similar tags.
    static std::string StripMarkup(std::string_view s);
    // Turns <color=name|#rrggbb> runs into ANSI colour codes.
    static std::string ToAnsi(std::string_view s);

    // Captures every line (any level) for tests.
    static void StartCapture();
    static std::vector<LogLine> StopCapture();
    static const std::vector<LogLine>& Captured();
    static bool CapturedContains(std::string_view needle);
};

}  // namespace orin
