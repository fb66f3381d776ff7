#pragma once
// Today's date on the UTC calendar, for the once-a-day offers. A test (or a replay) can pin the
// date so that "tomorrow" is one call away instead of one day away.
namespace platform {

struct CivilDate {
    int year = 0;
    int month = 0; // 1-12
    int day = 0;   // 1-31
};

class Clock {
public:
    // The pinned date if one is set, else the system clock's date in UTC.
    static CivilDate TodayUtc();
    static void SetTodayUtc(CivilDate date);
    // Back to the system clock.
    static void UseSystemClock();
    // The UTC date of a point in time, seconds since 1970-01-01 (negative is before).
    static CivilDate FromUnixSeconds(long long seconds);
};

} // namespace platform
