#pragma once
// Typing out text with mark-up: the first n visible characters, with every tag that opened
// before them and closing tags for the ones still open, so a tag is never split or shown.
// Knows the tags the UI text understands: <color=...>, <b>, <i>, <size=...> and their closers.
#include <string>
#include <string_view>
#include <vector>

namespace orin {

class RichTextTyper {
public:
    explicit RichTextTyper(std::string text, bool richText = true);
    int visibleCount() const { return visible_; }
    // Text showing the first n visible characters (UTF-8 aware). Prefix(visibleCount())
    // is the whole text.
    std::string Prefix(int n) const;
    const std::string& text() const { return text_; }

    // True when s at pos starts one of the known tags; len receives its length.
    static bool MatchTag(std::string_view s, size_t pos, size_t& len, std::string& name, bool& closing);

private:
    struct Token {
        std::string text;
        bool tag = false;
        bool closing = false;
        std::string name;  // tag name ("color", "b", ...)
    };
    std::string text_;
    std::vector<Token> tokens_;
    int visible_ = 0;
};

}  // namespace orin
