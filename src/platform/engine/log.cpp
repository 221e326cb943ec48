/*
 * Filters log lines by level, captures them on request and prints them to stderr with colour
 * mark-up turned into ANSI codes or removed. Write does this for each line, using the one LogState
 * that S() builds on first use. StripMarkup and ToAnsi share the tag scanner WalkMarkup and differ
 * only in their callbacks. A capture runs from StartCapture to StopCapture, which hands the lines
 * over.
 */
#include "platform/engine/log.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace orin {

namespace {
struct LogState {
    LogLevel level = LogLevel::Info;
    int colour = -1;  // -1: decide by terminal
    bool capturing = false;
    std::vector<LogLine> captured;
    // Not recursive, and Write holds it until the line is printed, so nothing called from Write
    // may log.
    std::mutex mutex;
};
LogState& S() {
    static LogState s;
    return s;
}

struct Named { const char* name; const char* ansi; };
constexpr Named kColours[] = {
    {"red", "\x1b[31m"}, {"green", "\x1b[32m"}, {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
    {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"}, {"white", "\x1b[37m"}, {"orange", "\x1b[38;5;208m"},
    {"grey", "\x1b[90m"}, {"gray", "\x1b[90m"}, {"black", "\x1b[30m"}, {"lime", "\x1b[92m"},
};

std::string AnsiFor(std::string_view value) {
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.remove_prefix(1);
    // Tests for empty again because a lone quote has just been removed by the line above.
    if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.remove_suffix(1);
    // Needs # and six digits; further characters are ignored. "#ff8000" gives the 24-bit code
    // 38;2;255;128;0.
    if (!value.empty() && value.front() == '#' && value.size() >= 7) {
        auto hex = [&](size_t i) { return static_cast<int>(std::strtol(std::string(value.substr(i, 2)).c_str(), nullptr, 16)); };
        char buf[32];
        std::snprintf(buf, sizeof buf, "\x1b[38;2;%d;%d;%dm", hex(1), hex(3), hex(5));
        return buf;
    }
    for (auto& c : kColours)
        if (value == c.name) return c.ansi;
    // An unknown colour gives no code, but ToAnsi still pushes it so that its closing tag has an
    // entry to pop.
    return "";
}

// Walks s, calling onText for plain runs and onTag(name, value, closing) for tags.
template <class Text, class Tag>
void WalkMarkup(std::string_view s, Text onText, Tag onTag) {
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t end = s.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view inner = s.substr(i + 1, end - i - 1);
                bool closing = !inner.empty() && inner.front() == '/';
                if (closing) inner.remove_prefix(1);
                std::string_view name = inner.substr(0, inner.find('='));
                std::string_view value = inner.find('=') == std::string_view::npos ? std::string_view{}
                                                                                   : inner.substr(inner.find('=') + 1);
                // Other bracketed text stays as plain text. In "1 < 2 <b>" the first < pairs with
                // the final >, fails this test and is emitted as "< 2 ", after which <b> is
                // recognised.
                if (name == "color" || name == "b" || name == "i" || name == "size" || name == "u") {
                    onTag(name, value, closing);
                    i = end + 1;
                    continue;
                }
            }
        }
        // Searching from i + 1 guarantees progress when s[i] is itself a < that was not a tag.
        size_t next = s.find('<', i + 1);
        if (next == std::string_view::npos) next = s.size();
        onText(s.substr(i, next - i));
        i = next;
    }
}
}  // namespace

std::string Log::StripMarkup(std::string_view s) {
    std::string out;
    WalkMarkup(s, [&](std::string_view t) { out.append(t); }, [](std::string_view, std::string_view, bool) {});
    return out;
}

std::string Log::ToAnsi(std::string_view s) {
    std::string out;
    // Codes of the colours still open, innermost last.
    std::vector<std::string> stack;
    WalkMarkup(
        s, [&](std::string_view t) { out.append(t); },
        [&](std::string_view name, std::string_view value, bool closing) {
            if (name == "color") {
                if (closing) {
                    if (!stack.empty()) stack.pop_back();
                    // ANSI has no "previous colour", so closing resets and then sends the
                    // enclosing colour again. Red a, blue b, then c after one closing tag gives
                    // red a, blue b, reset, red c.
                    out += "\x1b[0m";
                    if (!stack.empty()) out += stack.back();
                } else {
                    stack.push_back(AnsiFor(value));
                    out += stack.back();
                }
            } else if (name == "b") {
                // Code 22 ends bold without touching the colour. The i, size and u tags produce no
                // output.
                out += closing ? "\x1b[22m" : "\x1b[1m";
            }
        });
    // An unclosed colour tag must not tint what the terminal prints next.
    if (!stack.empty()) out += "\x1b[0m";
    return out;
}

void Log::Write(LogLevel level, std::string_view s) {
    auto& st = S();
    std::lock_guard<std::mutex> lock(st.mutex);
    // Capture comes before the level test, so tests also see lines that are not printed.
    if (st.capturing) st.captured.push_back(LogLine{level, std::string(s)});
    if (level < st.level) return;
    // Decided at the first printed line and then kept; SetColour can still override it.
    if (st.colour < 0) st.colour = isatty(fileno(stderr)) ? 1 : 0;
    // Indexed by LogLevel, so the order must follow Debug, Info, Warning, Error.
    static const char* kPrefix[] = {"[debug] ", "", "[warning] ", "[error] "};
    std::string text = st.colour ? ToAnsi(s) : StripMarkup(s);
    std::fprintf(stderr, "%s%s\n", kPrefix[static_cast<int>(level)], text.c_str());
}

void Log::SetLevel(LogLevel l) { S().level = l; }
LogLevel Log::level() { return S().level; }
void Log::SetColour(bool on) { S().colour = on ? 1 : 0; }

void Log::StartCapture() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().capturing = true;
    // Drops lines left from an earlier capture, so each one starts empty.
    S().captured.clear();
}
std::vector<LogLine> Log::StopCapture() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().capturing = false;
    // Moves the lines out instead of copying them; a second call without a new capture should not
    // be relied on for them.
    return std::move(S().captured);
}
// Gives the live list, not a copy, so starting or stopping a capture changes what the caller sees.
const std::vector<LogLine>& Log::Captured() { return S().captured; }
bool Log::CapturedContains(std::string_view needle) {
    std::lock_guard<std::mutex> lock(S().mutex);
    for (auto& l : S().captured)
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace orin
