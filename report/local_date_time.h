// Local wall-clock date-times as the session log writes them (YYYY-MM-DDTHH:MM:SS, no zone),
// and the calendar arithmetic the report needs: day numbers, weekdays and week starts.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace karubin::report {

struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;

    auto operator<=>(const CalendarDate&) const = default;
};

struct LocalDateTime {
    CalendarDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const LocalDateTime&) const = default;
};

// Accepts exactly the logger's form: 19 characters, a capital T, a real calendar date and a
// time from 00:00:00 to 23:59:59. Anything else (a zone, a fraction, a space) is refused.
std::optional<LocalDateTime> parse_local_date_time(std::string_view text);

// Days since 1970-01-01 in the proleptic Gregorian calendar, and back.
long days_since_epoch(const CalendarDate& date);
CalendarDate date_from_days(long days);

// 0 for Monday through 6 for Sunday.
int weekday_index(const CalendarDate& date);

// The Monday on or before the date: weeks in the report run Monday to Sunday.
CalendarDate week_start(const CalendarDate& date);

std::string iso_date(const CalendarDate& date);        // 2025-05-01
std::string short_date(const CalendarDate& date);      // 5/1
std::string hour_minute(const LocalDateTime& time);    // 09:05
std::string korean_weekday(const CalendarDate& date);  // 월 ... 일

}  // namespace karubin::report
