#include "platform/physics/ContactEvent.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

uint64_t KeyOf(const ContactEvent& e) { return uint64_t{e.area} << 32 | e.other; }

// Below this a comparison sort beats counting passes over 256 buckets.
constexpr size_t kRadixFrom = 64;

} // namespace

void AppendByAreaThenOther(std::vector<ContactEvent>& events, std::vector<ContactEvent>& out) {
    const size_t n = events.size();
    const size_t base = out.size();
    out.resize(base + n);
    ContactEvent* const into = out.data() + base;
    if (n < kRadixFrom) {
        std::sort(events.begin(), events.end(),
                  [](const ContactEvent& a, const ContactEvent& b) { return KeyOf(a) < KeyOf(b); });
        std::copy(events.begin(), events.end(), into);
        return;
    }
    // Least significant byte first, each pass stable, skipping the bytes no event sets: ids are
    // small, so a step sorts in three or four passes.
    uint64_t any = 0;
    for (const ContactEvent& e : events) any |= KeyOf(e);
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
