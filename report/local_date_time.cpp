// Parsing and calendar arithmetic for the session log's local date-times.
#include "report/local_date_time.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace karubin::report {

namespace {

// Reads `count` ASCII digits at `pos`; nothing when any of them is not a digit.
std::optional<int> read_digits(std::string_view text, std::size_t pos, std::size_t count) {
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::chrono::year_month_day to_ymd(const CalendarDate& date) {
    return std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
           std::chrono::day{static_cast<unsigned>(date.day)};
}

}  // namespace

std::optional<LocalDateTime> parse_local_date_time(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    auto year = read_digits(text, 0, 4);
    auto month = read_digits(text, 5, 2);
    auto day = read_digits(text, 8, 2);
    auto hour = read_digits(text, 11, 2);
    auto minute = read_digits(text, 14, 2);
    auto second = read_digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    LocalDateTime result{{*year, *month, *day}, *hour, *minute, *second};
    if (*month < 1 || *month > 12 || !to_ymd(result.date).ok()) return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return result;
}

long days_since_epoch(const CalendarDate& date) {
    return std::chrono::sys_days{to_ymd(date)}.time_since_epoch().count();
}

CalendarDate date_from_days(long days) {
    std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int weekday_index(const CalendarDate& date) {
    // iso_encoding: Monday 1 ... Sunday 7.
    return static_cast<int>(
               std::chrono::weekday{std::chrono::sys_days{to_ymd(date)}}.iso_encoding()) -
           1;
}

CalendarDate week_start(const CalendarDate& date) {
    return date_from_days(days_since_epoch(date) - weekday_index(date));
}

std::string iso_date(const CalendarDate& date) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

std::string short_date(const CalendarDate& date) {
    return std::to_string(date.month) + "/" + std::to_string(date.day);
}

std::string hour_minute(const LocalDateTime& time) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", time.hour, time.minute);
    return buffer;
}

std::string korean_weekday(const CalendarDate& date) {
    static const std::array<const char*, 7> NAMES = {"월", "화", "수", "목", "금", "토", "일"};
    return NAMES[static_cast<std::size_t>(weekday_index(date))];
}

}  // namespace karubin::report
