/*
 * Gives today's date from the pinned value when there is one, else by turning the system clock's
 * seconds into a calendar date.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <optional>

#include "platform/core/StaticState.h"

namespace platform {
namespace {
std::optional<CivilDate> pinned;
const StaticState::Registration reset([] { pinned.reset(); });
} // namespace

CivilDate Clock::TodayUtc() {
    if (pinned) return *pinned;
    const auto now = std::chrono::system_clock::now();
    return FromUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

void Clock::SetTodayUtc(CivilDate date) { pinned = date; }
void Clock::UseSystemClock() { pinned.reset(); }

// Worked at the edge: -1 gives -((1 + 86399) / 86400) = -1, which is 1969-12-31, while 0 gives day
// 0, 1970-01-01.
CivilDate Clock::FromUnixSeconds(long long seconds) {
    using namespace std::chrono;
    // Floor division, so that a second before midnight belongs to the day before.
    const long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

} // namespace platform
