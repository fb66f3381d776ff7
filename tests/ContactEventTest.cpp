// The order a step's events are handed on in: by area, then by the proxy seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/physics/ContactEvent.h"

using namespace platform;

// Against a plain comparison sort, for lists below and above where the byte passes take over,
// with ids small and large (so passes are skipped or not), few areas with small ids among many
// others (counted by area, with groups of one, a few, and more than a short sort takes), areas
// just inside and outside what counting takes, repeats, and events already in `out` that must
// stay where they are.
TEST(ContactEvents, AppendedInAreaThenOtherOrder) {
    std::mt19937 rng(5);
    struct Case {
        size_t count;
        uint32_t maxArea, maxOther;
    };
    const Case cases[] = {{0, 10, 10},       {1, 10, 10},       {63, 300, 300},   {64, 300, 300},
                          {65, 3, 3},        {700, 6000, 6000}, {300, 1, 1},      {2000, 0xFFFFFFFFu, 0xFFFFFFFFu},
                          {700, 400, 6000},  {500, 2, 9000},    {80, 319, 70000}, {80, 320, 70000},
                          {2000, 4095, 300}, {2000, 4096, 300}};
    for (const Case& c : cases) {
        std::uniform_int_distribution<uint32_t> area(0, c.maxArea), other(0, c.maxOther);
        std::vector<ContactEvent> events, out = {{7, 7, true}, {1, 2, false}};
        // One list holds entries or leaves only, as a step's lists do.
        for (size_t i = 0; i < c.count; ++i) events.push_back({area(rng), other(rng), c.count % 2 == 0});
        if (c.count > 0) events[0].area = c.maxArea; // the largest area id present
        for (size_t i = 0; i + 10 < c.count; i += 10) events[i + 5] = events[i]; // the same pair twice
        std::vector<ContactEvent> expected = out, sorted = events;
        std::sort(sorted.begin(), sorted.end(), [](const ContactEvent& a, const ContactEvent& b) {
            return a.area != b.area ? a.area < b.area : a.other < b.other;
        });
        expected.insert(expected.end(), sorted.begin(), sorted.end());
        AppendByAreaThenOther(events, out);
        EXPECT_EQ(out, expected) << c.count << " events, areas up to " << c.maxArea << ", others up to " << c.maxOther;
    }
}
