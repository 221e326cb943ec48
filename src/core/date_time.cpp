/*
 * Converts between calendar fields, "yyyy-MM-dd HH:mm:ss" text and one count of microseconds since
 * 0001-01-01. Fields become a count through FromCivil, which checks the ranges before any day
 * arithmetic; Parse and the local clock reading go through it too. The way back is Split, which
 * ToText and the field getters share. The day helpers count from 1970, so kDaysTo1970 is added on
 * the way in and subtracted on the way out.
 */
#include "core/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/engine/time.h"

namespace orin {

namespace {
constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is taken to begin in March, which puts the leap day last: January and February
    // belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0, 1 January gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    // Inverse of DaysFromCivil. Day 0 becomes 719468: era 4, day 135080 of it, year 369 of it, day
    // 306 of that year, hence 1 January, and the last line moves 1969 on to 1970.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Works out to 719162.
const int64_t kDaysTo1970 = -DaysFromCivil(1, 1, 1);  // days from 0001-01-01 to 1970-01-01

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must be 1 to 12, since it indexes the table; FromCivil tests it before calling.
int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

struct Civil {
    int y, mo, d, h, mi, s;
};
Civil Split(int64_t micros) {
    int64_t days = micros / kMicrosPerDay;
    int64_t rest = micros % kMicrosPerDay;
    // A negative remainder borrows a day so the time of day stays within 0 to 24 h: -1 microsecond
    // becomes day -1 at 23:59:59.
    if (rest < 0) {
        rest += kMicrosPerDay;
        --days;
    }
    Civil c{};
    CivilFromDays(days - kDaysTo1970, c.y, c.mo, c.d);
    int64_t secs = rest / kMicrosPerSecond;
    c.h = static_cast<int>(secs / 3600);
    c.mi = static_cast<int>(secs / 60 % 60);
    c.s = static_cast<int>(secs % 60);
    return c;
}

int64_t MicrosOfEpoch(std::chrono::system_clock::time_point tp) {
    return std::chrono::duration_cast<std::chrono::microseconds>(tp.time_since_epoch()).count();
}
}  // namespace

// Dereferencing is fine because this date passes the checks in FromCivil. The value has no
// fraction of a second.
DateTime DateTime::MaxValue() { return *FromCivil(9999, 12, 31, 23, 59, 59); }

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    // The order matters: the month is known to be valid by the time DaysInMonth runs.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    return DateTime{days * kMicrosPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kMicrosPerSecond};
}

DateTime DateTime::UtcNow() {
    return DateTime{kDaysTo1970 * kMicrosPerDay + MicrosOfEpoch(Time::Now())};
}

DateTime DateTime::Now() {
    auto tp = Time::Now();
    std::time_t tt = std::chrono::system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&tt, &local);
    // tm counts years from 1900 and months from 0. A leap second (60) is held at 59, because
    // FromCivil would reject it.
    auto whole = FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           std::min(local.tm_sec, 59));
    // tm has no fraction, so it comes from the clock reading itself; before 1970 the remainder is
    // negative and is moved up into 0 to 999999.
    int64_t frac = MicrosOfEpoch(tp) % kMicrosPerSecond;
    if (frac < 0) frac += kMicrosPerSecond;
    return DateTime{(whole ? whole->micros : 0) + frac};
}

// Drops the microseconds, so a value that goes through text and Parse comes back cut to the whole
// second.
std::string DateTime::ToText() const {
    Civil c = Split(micros);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.y, c.mo, c.d, c.h, c.mi, c.s);
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view t) {
    // yyyy-MM-dd HH:mm:ss
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || (t[10] != ' ' && t[10] != 'T') || t[13] != ':' ||
        t[16] != ':')
        return std::nullopt;
    // Accepts digits only, so a sign or a space inside a field fails the parse. The length test
    // above keeps each index in range.
    auto num = [&](size_t at, size_t len, int& out) {
        out = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, s;
    if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) || !num(17, 2, s))
        return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s);
}

DateTime DateTime::AddSeconds(double s) const {
    // Rounds to the nearest microsecond, where a plain cast would lose one whenever the product
    // lands just under a whole number.
    return DateTime{micros + static_cast<int64_t>(std::llround(s * 1e6))};
}

int DateTime::Year() const { return Split(micros).y; }
int DateTime::Month() const { return Split(micros).mo; }
int DateTime::Day() const { return Split(micros).d; }
int DateTime::Hour() const { return Split(micros).h; }
int DateTime::Minute() const { return Split(micros).mi; }
int DateTime::Second() const { return Split(micros).s; }

}  // namespace orin
