#include "platform/physics/ContactEvent.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

uint64_t KeyOf(const ContactEvent& e) { return uint64_t{e.area} << 32 | e.other; }

// Below this a comparison sort beats counting passes over 256 buckets.
constexpr size_t kRadixFrom = 64;

// Trigger areas are few (the towers' ranges), and their ids are small when they were made before
// the crowd: then one counting pass by area, and a short sort of each area's events by the other
// proxy, beat the byte passes. The counts live on the stack, so areas up to here qualify.
constexpr uint32_t kAreaCounts = 4096;
// Above this many events of one area its group is sorted by a comparison sort.
constexpr size_t kInsertionUpTo = 16;

void SortByOther(ContactEvent* first, ContactEvent* last) {
    if (static_cast<size_t>(last - first) > kInsertionUpTo) {
        std::sort(first, last, [](const ContactEvent& a, const ContactEvent& b) { return a.other < b.other; });
        return;
    }
    for (ContactEvent* i = first + 1; i < last; ++i) {
        const ContactEvent e = *i;
        ContactEvent* j = i;
        for (; j > first && j[-1].other > e.other; --j) *j = j[-1];
        *j = e;
    }
}

} // namespace

void AppendByAreaThenOther(std::vector<ContactEvent>& events, std::vector<ContactEvent>& out) {
    const size_t n = events.size();
    // A small battle's steps mostly change nothing: twice a step, that is the common call.
    if (n == 0) return;
    const size_t base = out.size();
    out.resize(base + n);
    ContactEvent* const into = out.data() + base;
    if (n < kRadixFrom) {
        std::sort(events.begin(), events.end(),
                  [](const ContactEvent& a, const ContactEvent& b) { return KeyOf(a) < KeyOf(b); });
        std::copy(events.begin(), events.end(), into);
        return;
    }
    uint64_t any = 0;
    uint32_t lastArea = 0;
    for (const ContactEvent& e : events) {
        any |= KeyOf(e);
        lastArea = std::max(lastArea, e.area);
    }
    // Counting the areas costs a pass over all ids up to the largest, so only when those are not
    // many more than the events.
    if (lastArea < kAreaCounts && lastArea < 4 * n) {
        uint32_t start[kAreaCounts];
        std::fill(start, start + lastArea + 1, 0u);
        for (const ContactEvent& e : events) ++start[e.area];
        uint32_t at = 0;
        for (uint32_t a = 0; a <= lastArea; ++a) {
            const uint32_t count = start[a];
            start[a] = at;
            at += count;
        }
        for (const ContactEvent& e : events) into[start[e.area]++] = e;
        // Each area's events now end where the next area's start.
        uint32_t from = 0;
        for (uint32_t a = 0; a <= lastArea; ++a) {
            if (start[a] - from > 1) SortByOther(into + from, into + start[a]);
            from = start[a];
        }
        return;
    }
    // Least significant byte first, each pass stable, skipping the bytes no event sets: ids are
    // small, so a step sorts in three or four passes.
    ContactEvent* from = events.data();
    ContactEvent* to = into;
    for (unsigned shift = 0; shift < 64; shift += 8) {
        if (((any >> shift) & 0xFF) == 0) continue;
        size_t start[256] = {};
        for (size_t i = 0; i < n; ++i) ++start[(KeyOf(from[i]) >> shift) & 0xFF];
        size_t at = 0;
        for (size_t& s : start) {
            const size_t count = s;
            s = at;
            at += count;
        }
        for (size_t i = 0; i < n; ++i) to[start[(KeyOf(from[i]) >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != into) std::copy(from, from + n, into);
}

} // namespace platform
