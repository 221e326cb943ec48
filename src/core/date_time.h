#pragma once
// A date and time of day with microsecond resolution, from 0001-01-01 to 9999-12-31, read from
// the engine's clock so tests can move it. Local date-times (daily rewards, countdowns) and
// UTC ones (the app-open gap) use the same type; never mix the two in one difference.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orin {

struct DateTime {
    int64_t micros = 0;  // since 0001-01-01 00:00:00

    static DateTime MinValue() { return {}; }
    static DateTime MaxValue();
    static DateTime Now();     // local wall time of the engine's clock
    static DateTime UtcNow();  // UTC of the engine's clock
    // nullopt for a date that does not exist or a time outside the day.
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);

    // "yyyy-MM-dd HH:mm:ss", the form stored in the save file.
    std::string ToText() const;
    // Reads ToText's form (a 'T' between date and time is accepted too); nullopt otherwise.
    static std::optional<DateTime> Parse(std::string_view text);

    double SecondsSince(const DateTime& earlier) const { return static_cast<double>(micros - earlier.micros) / 1e6; }
    DateTime AddSeconds(double s) const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    auto operator<=>(const DateTime&) const = default;
};

}  // namespace orin
