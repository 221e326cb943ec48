/*
 * Turns outside text into nlohmann JSON values without parse exceptions, and supplies the wording
 * and logging for bad values. Both public parse functions go through Parse, which lets Prepare
 * scan the raw text and then hands the library either the original or a rewritten copy. Text that
 * fails the scan or the parse comes back as a discarded value. No state is kept between calls.
 */
#include "platform/engine/json_read.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/log.h"

namespace orin::json_read {

namespace {
// One pass over the text outside strings: refuses nesting deeper than kMaxDepth and rewrites
// numbers that overflow a double as "null" (same length or shorter; the text is copied only
// when one is found). False when the nesting is too deep.
bool Prepare(std::string_view text, std::string& rewritten, bool& changed, int& overflowed) {
    int depth = 0;
    bool inString = false, escape = false;
    // Text before this index is already in rewritten; it moves only when a number is replaced.
    size_t copiedUpTo = 0;
    changed = false;
    overflowed = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped whatever it is, so \" does not end the
            // string and brackets inside strings are not counted.
            if (escape) escape = false;
            else if (c == '\\') escape = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 128 open levels pass and the 129th is refused. Bracket kinds are not matched here;
            // the parser does that.
            if (++depth > kMaxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i + 1;
            // Takes in a generous run of number characters without checking the grammar, which is
            // left to the parser.
            while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                         text[end] == 'e' || text[end] == 'E' || text[end] == '+' || text[end] == '-'))
                ++end;
            bool exponent = false;
            for (size_t k = i; k < end; ++k) exponent |= text[k] == 'e' || text[k] == 'E';
            // Only numbers with an exponent or very many digits can overflow a double.
            if (exponent || end - i > 300) {
                // strtod needs a terminated string, which a view into the text cannot promise.
                std::string token(text.substr(i, end - i));
                double d = std::strtod(token.c_str(), nullptr);
                if (std::isinf(d)) {
                    if (!changed) rewritten.reserve(text.size());
                    changed = true;
                    ++overflowed;
                    // For [1,1e400] this appends "[1," and then null; the closing bracket follows
                    // from the tail copy after the loop.
                    rewritten.append(text.substr(copiedUpTo, i - copiedUpTo));
                    rewritten.append("null");
                    copiedUpTo = end;
                }
            }
            // The loop's ++i then lands on the first character after the number.
            i = end - 1;
        }
    }
    if (changed) rewritten.append(text.substr(copiedUpTo));
    return true;
}

template <class J>
J Parse(std::string_view text, int* overflowed) {
    std::string rewritten;
    bool changed = false;
    int count = 0;
    // This early return leaves *overflowed as the caller set it.
    if (!Prepare(text, rewritten, changed, count)) return J(J::value_t::discarded);
    if (overflowed) *overflowed = count;
    // The false argument turns exceptions off, so a syntax error gives a discarded value.
    if (changed) return J::parse(rewritten, nullptr, false);
    return J::parse(text, nullptr, false);
}
}  // namespace

nlohmann::json ParseLenient(std::string_view text, int* overflowed) { return Parse<nlohmann::json>(text, overflowed); }
// Keeps object members in the order of the text, where nlohmann::json sorts them by key.
nlohmann::ordered_json ParseLenientOrdered(std::string_view text, int* overflowed) {
    return Parse<nlohmann::ordered_json>(text, overflowed);
}

const char* KindOf(nlohmann::json::value_t t) {
    using V = nlohmann::json::value_t;
    switch (t) {
        case V::null: return "null";
        case V::object: return "an object";
        case V::array: return "an array";
        case V::string: return "a string";
        case V::boolean: return "true or false";
        // The parser stores negative whole numbers as integer and the others as unsigned; messages
        // treat both alike.
        case V::number_integer:
        case V::number_unsigned: return "a whole number";
        case V::number_float: return "a number";
        case V::binary: return "binary data";
        case V::discarded: return "nothing";
    }
    return "something else";
}

void Report(const Where& where, const std::string& problem) { Log::Warning(where.Text() + ": " + problem); }

}  // namespace orin::json_read
