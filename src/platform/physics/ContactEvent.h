#pragma once
// What a trigger solver reports: a proxy came into, or went out of, a trigger area.
#include <cstdint>
#include <vector>

namespace platform {

// Names one collider inside a trigger solver. It stays the same while the proxy lives; after
// Remove the number is free again and the next Add takes the most recently freed one first.
using ProxyId = uint32_t;

struct ContactEvent {
    ProxyId area = 0;  // the trigger that sees
    ProxyId other = 0; // the proxy it sees
    bool entered = false; // false: `other` left `area`

    constexpr bool operator==(const ContactEvent&) const = default;
};

// Appends `events` to `out` sorted by (area, other), using the room after out's end to sort in,
// so a step that fits the reserved room allocates nothing; `events` is left in any order. Events
// with the same pair are equal in every field, so the result is the same as any other sort's.
void AppendByAreaThenOther(std::vector<ContactEvent>& events, std::vector<ContactEvent>& out);

} // namespace platform
