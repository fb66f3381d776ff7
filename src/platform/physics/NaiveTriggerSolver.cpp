/*
 * Keeps parallel arrays indexed by proxy id, plus one row per area of the proxies it held at the
 * last step. Step recomputes each enabled area's row and reports only the differences. The other
 * calls report nothing: a new shape shows its effect at the next Step, and switching off or
 * removing a proxy drops its contacts silently. InContact reads the stored rows, while HitTest
 * tests the current shapes.
 */
#include "platform/physics/NaiveTriggerSolver.h"

#include <cassert>

namespace platform {

ProxyId NaiveTriggerSolver::Add(const Shape& shape, bool isTrigger, uint32_t layerBits, uint32_t areaMask,
                                uint32_t ownerKey) {
    ProxyId id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<ProxyId>(shape_.size());
        shape_.emplace_back();
        live_.push_back(0);
        enabled_.push_back(0);
        trigger_.push_back(0);
        layer_.push_back(0);
        areaMask_.push_back(0);
        owner_.push_back(0);
        inside_.emplace_back();
    }
    shape_[id] = PreparedShape::From(shape);
    live_[id] = 1;
    enabled_[id] = 1;
    trigger_[id] = isTrigger;
    layer_[id] = layerBits;
    // A zero mask shares no layer with anything, so a plain proxy sees nothing.
    areaMask_[id] = isTrigger ? areaMask : 0;
    owner_[id] = ownerKey;
    ForgetContactsOf(id);
    return id;
}

void NaiveTriggerSolver::SetShape(ProxyId id, const Shape& shape) {
    assert(id < live_.size() && live_[id]);
    shape_[id] = PreparedShape::From(shape);
}

void NaiveTriggerSolver::SetEnabled(ProxyId id, bool enabled) {
    assert(id < live_.size() && live_[id]);
    // With the contacts already cleared, the next Step finds no change for this proxy and reports
    // no leave.
    if (!enabled) ForgetContactsOf(id);
    enabled_[id] = enabled;
}

void NaiveTriggerSolver::Remove(ProxyId id) {
    SetEnabled(id, false);
    live_[id] = 0;
    trigger_[id] = 0;
    freeIds_.push_back(id);
}

void NaiveTriggerSolver::ForgetContactsOf(ProxyId id) {
    std::fill(inside_[id].begin(), inside_[id].end(), uint8_t(0));
    // Step sizes the rows, so a short one has no entry for this id yet.
    for (std::vector<uint8_t>& row : inside_)
        if (id < row.size()) row[id] = 0;
}

void NaiveTriggerSolver::Step(std::vector<ContactEvent>& out) {
    enters_.clear();
    const size_t n = shape_.size();
    // Areas and others both ascend, so each list comes out sorted by (area, other).
    for (ProxyId a = 0; a < n; ++a) {
        // A disabled area's row was cleared when it was switched off, so skipping it loses no
        // leave.
        if (!trigger_[a] || !enabled_[a]) continue;
        std::vector<uint8_t>& row = inside_[a];
        if (row.size() < n) row.resize(n, 0);
        const PreparedShape& as = shape_[a];
        const uint32_t mask = areaMask_[a], owner = owner_[a];
        for (ProxyId o = 0; o < n; ++o) {
            // The cheap tests run before the overlap test. Proxies with the same owner key are
            // never in contact.
            const bool now = o != a && enabled_[o] && (layer_[o] & mask) != 0 && owner_[o] != owner &&
                             ShapesOverlap(as, shape_[o]);
            if (now == bool(row[o])) continue;
            row[o] = now;
            if (now)
                enters_.push_back({a, o, true});
            else
                out.push_back({a, o, false});
        }
    }
    // Leaves precede enters across the whole step: if area 2 loses proxy 5 and gains 3, out gets
    // (2, 5) and then (2, 3).
    out.insert(out.end(), enters_.begin(), enters_.end());
}

void NaiveTriggerSolver::HitTest(Vec2 point, uint32_t layerMask, std::vector<ProxyId>& out) const {
    for (ProxyId id = 0; id < shape_.size(); ++id)
        if (enabled_[id] && !trigger_[id] && (layer_[id] & layerMask) && ShapeContains(shape_[id], point))
            out.push_back(id);
}

bool NaiveTriggerSolver::InContact(ProxyId area, ProxyId other) const {
    // A pair that no Step has covered yet may have no entry, which counts as no contact.
    return area < inside_.size() && other < inside_[area].size() && inside_[area][other];
}

} // namespace platform
