/*
 * Splits a text once into tag tokens and single visible characters, then builds any prefix by
 * walking those tokens. Tags are copied without being counted, and those still open at the cut are
 * closed in reverse order. For example, two characters of "a<b>bc</b>d" give "a<b>b</b>".
 */
#include "platform/tween/rich_text_typing.h"

#include <algorithm>
#include <cctype>

namespace orin {

namespace {
size_t Utf8Length(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;  // stray continuation byte: one character of its own
}
}  // namespace

bool RichTextTyper::MatchTag(std::string_view s, size_t pos, size_t& len, std::string& name, bool& closing) {
    if (pos >= s.size() || s[pos] != '<') return false;
    size_t end = s.find('>', pos + 1);
    // Limits how far apart the brackets may be, so a lone '<' in ordinary text does not pair with
    // a distant '>'.
    if (end == std::string_view::npos || end - pos > 64) return false;
    std::string_view body = s.substr(pos + 1, end - pos - 1);
    closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    size_t eq = body.find('=');
    std::string_view n = body.substr(0, eq);
    std::string lower;
    for (char c : n) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    bool known = lower == "color" || lower == "b" || lower == "i" || lower == "size";
    if (!known) return false;
    bool hasValue = eq != std::string_view::npos && eq + 1 < body.size();
    // Openers of color and size need a value; b and i take none; closers take none.
    if (closing ? eq != std::string_view::npos : ((lower == "color" || lower == "size") != hasValue)) return false;
    len = end - pos + 1;
    name = lower;
    return true;
}

RichTextTyper::RichTextTyper(std::string text, bool richText) : text_(std::move(text)) {
    size_t i = 0;
    while (i < text_.size()) {
        size_t len = 0;
        std::string name;
        bool closing = false;
        // A '<' that starts no known tag falls through and is typed as a visible character.
        if (richText && MatchTag(text_, i, len, name, closing)) {
            tokens_.push_back({text_.substr(i, len), true, closing, name});
            i += len;
            continue;
        }
        // A multi-byte character cut off at the end of the text is limited to the bytes that
        // remain.
        size_t cl = std::min(Utf8Length(static_cast<unsigned char>(text_[i])), text_.size() - i);
        tokens_.push_back({text_.substr(i, cl), false, false, {}});
        i += cl;
        ++visible_;
    }
}

std::string RichTextTyper::Prefix(int n) const {
    // The full text is returned unchanged, so tags left open in the source are not closed here.
    if (n >= visible_) return text_;
    std::string out;
    std::vector<std::string> open;
    int shown = 0;
    for (const Token& t : tokens_) {
        if (t.tag) {
            // Closers right after the last shown character belong to it; openers wait for one.
            if (t.closing) {
                // Searches from the innermost open tag outwards. A closer without a matching
                // opener is still copied but leaves the list alone.
                auto it = std::find(open.rbegin(), open.rend(), t.name);
                if (it != open.rend()) open.erase(std::next(it).base());
                out += t.text;
            } else {
                if (shown >= n) break;
                open.push_back(t.name);
                out += t.text;
            }
            continue;
        }
        if (shown >= n) break;
        out += t.text;
        ++shown;
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it) out += "</" + *it + ">";
    return out;
}

}  // namespace orin
