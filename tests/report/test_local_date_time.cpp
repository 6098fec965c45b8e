// Parsing of the log's date-times and the week arithmetic behind the weekly totals.
#include <gtest/gtest.h>

#include "report/local_date_time.h"

namespace karubin::report {
namespace {

TEST(LocalDateTime, ParsesTheLoggersForm) {
    auto parsed = parse_local_date_time("2024-02-29T23:59:07");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->date, (CalendarDate{2024, 2, 29}));
    EXPECT_EQ(parsed->hour, 23);
    EXPECT_EQ(parsed->minute, 59);
    EXPECT_EQ(parsed->second, 7);
}

TEST(LocalDateTime, RefusesEverythingElse) {
    for (const char* text : {"", "2025-05-01", "2025-05-01 10:00:00", "2025-05-01t10:00:00",
                             "2025-05-01T10:00:00Z", "2025-05-01T10:00:00.5", "2025-5-01T10:00:00",
                             "2025-13-01T10:00:00", "2025-00-10T10:00:00", "2025-02-29T10:00:00",
                             "2025-04-31T10:00:00", "2025-05-01T24:00:00", "2025-05-01T10:60:00",
                             "2025-05-01T10:00:60", "2025-05-01T1a:00:00", "+025-05-01T10:00:00"}) {
        EXPECT_FALSE(parse_local_date_time(text)) << text;
    }
}

TEST(LocalDateTime, DayNumbersRoundTripAndWeeksStartOnMonday) {
    EXPECT_EQ(days_since_epoch({1970, 1, 1}), 0);
    EXPECT_EQ(days_since_epoch({2000, 3, 1}) - days_since_epoch({2000, 2, 28}), 2);  // leap year
    for (long day = -800; day < 800; day += 7) {
        CalendarDate date = date_from_days(day * 13);
        EXPECT_EQ(days_since_epoch(date), day * 13);
        CalendarDate monday = week_start(date);
        EXPECT_EQ(weekday_index(monday), 0);
        long gap = days_since_epoch(date) - days_since_epoch(monday);
        EXPECT_GE(gap, 0);
        EXPECT_LT(gap, 7);
    }
    // 1 May 2025 was a Thursday; its week began on Monday 28 April.
    EXPECT_EQ(korean_weekday({2025, 5, 1}), "목");
    EXPECT_EQ(week_start({2025, 5, 1}), (CalendarDate{2025, 4, 28}));
    EXPECT_EQ(week_start({2025, 1, 1}), (CalendarDate{2024, 12, 30}));  // across a year end
}

TEST(LocalDateTime, FormatsForThePage) {
    EXPECT_EQ(iso_date({2025, 5, 1}), "2025-05-01");
    EXPECT_EQ(short_date({2025, 5, 1}), "5/1");
    EXPECT_EQ(hour_minute({{2025, 5, 1}, 9, 5, 59}), "09:05");
}

}  // namespace
}  // namespace karubin::report
