#pragma once
// Value names of the game's enumerations as text, both ways. Screens store some choices as text
// (race type, difficulty) and load scenes by the names of `Scenes` values, so the names must be
// exactly the value names.
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orin {

// Specialise with `static constexpr std::array<std::pair<E, std::string_view>, N> items`.
template <class E> struct EnumNames;

// The value's name; a value without a name is written as its number.
template <class E>
std::string ToString(E value) {
    for (const auto& [v, n] : EnumNames<E>::items)
        if (v == value) return std::string(n);
    return std::to_string(static_cast<int>(value));
}

// Exact (case-sensitive) value name, or the decimal number of a named value.
template <class E>
std::optional<E> TryParseEnum(std::string_view text) {
    for (const auto& [v, n] : EnumNames<E>::items)
        if (n == text) return v;
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty())
        for (const auto& [v, n] : EnumNames<E>::items)
            if (static_cast<int>(v) == number) return v;
    return std::nullopt;
}

template <class E>
E ParseEnum(std::string_view text, E fallback) {
    auto v = TryParseEnum<E>(text);
    return v ? *v : fallback;
}

}  // namespace orin
