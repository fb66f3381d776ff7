#include "platform/physics/TriggerSolver.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace platform {
long gNoTry=0,gNoDisc=0,gWorse=0,gFresh=0,gSmallDrift=0; long gBehind=0,gBeyond=0,gLateral=0,gDisc=0,gZero=0,gEx=0; double gLen=0,gRad=0;
namespace {

constexpr uint16_t kLive = 1 << 0;
constexpr uint16_t kEnabled = 1 << 1;
constexpr uint16_t kTrigger = 1 << 2;
constexpr uint16_t kDirty = 1 << 3;       // in dirty_, to be examined by the next Step
constexpr uint16_t kExamined = 1 << 4;    // has a valid check point and sits on the target grid
constexpr uint16_t kWideTarget = 1 << 5;  // ... in wideTargets_ instead
constexpr uint16_t kAreaQueued = 1 << 6;  // in areaQueue_
constexpr uint16_t kAreaFresh = 1 << 7;   // just added or enabled
constexpr uint16_t kAreaReshaped = 1 << 8;
constexpr uint16_t kAreaRegistered = 1 << 9;
constexpr uint16_t kWideArea = 1 << 10;

// Beyond this many cells a query walks every proxy instead (huge areas, or huge seen proxies).
constexpr int64_t kMaxCells = 256;

// Clearances are measured in floats and the overlap test later runs in floats too; holding back
// a little more than their rounding error keeps a "safe" drift from ever flipping a verdict.
constexpr float kSlackAbs = 1e-6f;
constexpr float kSlackRel = 4e-6f;

bool ByAreaThenOther(const ContactEvent& a, const ContactEvent& b) {
    return a.area != b.area ? a.area < b.area : a.other < b.other;
}

} // namespace

TriggerSolver::TriggerSolver(float cellSize)
    : cellSize_(cellSize > 0 ? cellSize : 1.0f), invCellSize_(1.0f / cellSize_),
      lookAhead_(0.5f * cellSize_), gridExtent_(0.5f * cellSize_),
      capsuleRadius_(0.05f * cellSize_) {}

TriggerSolver::Box TriggerSolver::BoundsOf(const PreparedShape& s, float grow) {
    return {s.cx - s.ex - grow, s.cy - s.ey - grow, s.cx + s.ex + grow, s.cy + s.ey + grow};
}

TriggerSolver::CellRange TriggerSolver::CellsOf(const Box& b) const {
    return {CellHashGrid::CellOf(b.x0, invCellSize_), CellHashGrid::CellOf(b.y0, invCellSize_),
            CellHashGrid::CellOf(b.x1, invCellSize_), CellHashGrid::CellOf(b.y1, invCellSize_)};
}

uint32_t TriggerSolver::NextVisit() {
    if (++visitStamp_ == 0) {
        std::fill(visit_.begin(), visit_.end(), 0u);
        visitStamp_ = 1;
    }
    return visitStamp_;
}

uint32_t TriggerSolver::NextMark() {
    if (++markStamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0u);
        markStamp_ = 1;
    }
    return markStamp_;
}

void TriggerSolver::MarkDirty(ProxyId id) {
    uint16_t& f = flags_[id];
    if ((f & (kDirty | kEnabled)) != kEnabled) return;
    f |= kDirty;
    dirty_.push_back(id);
}

void TriggerSolver::QueueArea(ProxyId id) {
    uint16_t& f = flags_[id];
    if (f & kAreaQueued) return;
    f |= kAreaQueued;
    areaQueue_.push_back(id);
}

ProxyId TriggerSolver::Add(const Shape& shape, bool isTrigger, uint32_t layerBits, uint32_t areaMask,
                           uint32_t ownerKey) {
    ProxyId id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<ProxyId>(flags_.size());
        shape_.emplace_back();
        flags_.push_back(0);
        layer_.push_back(0);
        areaMask_.push_back(0);
        owner_.push_back(0);
        zone_.emplace_back();
        targetCellX_.push_back(0);
        targetCellY_.push_back(0);
        targetSlot_.push_back(0);
        containing_.emplace_back();
        areaBox_.push_back({});
        areaCells_.push_back({});
        areaX_.push_back(0);
        areaY_.push_back(0);
        areaSlot_.push_back(0);
        areaContacts_.push_back(0);
        visit_.push_back(0);
        mark_.push_back(0);
        dirty_.reserve(flags_.size());
        areaQueue_.reserve(flags_.size());
    }
    shape_[id] = PreparedShape::From(shape);
    flags_[id] = kLive | (isTrigger ? kTrigger : 0);
    layer_[id] = layerBits;
    areaMask_[id] = isTrigger ? areaMask : 0;
    owner_[id] = ownerKey;
    containing_[id].clear();
    areaContacts_[id] = 0;
    SetEnabled(id, true);
    return id;
}

void TriggerSolver::SetShape(ProxyId id, const Shape& shape) {
    assert(id < flags_.size() && (flags_[id] & kLive));
    PreparedShape& p = shape_[id];
    const uint16_t f = flags_[id];
    if (!p.SameOutline(shape)) {
        p = PreparedShape::From(shape);
        if (!(f & kEnabled)) return;
        zone_[id].radius = -1;
        MarkDirty(id);
        if (f & kTrigger) {
            flags_[id] |= kAreaReshaped;
            QueueArea(id);
        }
        return;
    }
    if (shape.center.x == p.cx && shape.center.y == p.cy) return;
    p.cx = shape.center.x;
    p.cy = shape.center.y;
    if (!(f & kEnabled)) return;
    if (f & kTrigger) QueueArea(id);
    if (f & kDirty) return;
    if (!zone_[id].Holds(p.cx, p.cy)) { const SafeZone& z = zone_[id];
        float dx = p.cx - z.x, dy = p.cy - z.y; float t = dx*z.ux+dy*z.uy;
        if (z.length == 0) ++gDisc; else if (t < 0) ++gBehind; else if (t > z.length) ++gBeyond; else ++gLateral;
        MarkDirty(id); }
}

void TriggerSolver::SetEnabled(ProxyId id, bool enabled) {
    assert(id < flags_.size() && (flags_[id] & kLive));
    uint16_t& f = flags_[id];
    if (enabled == bool(f & kEnabled)) return;
    if (enabled) {
        f |= kEnabled;
        zone_[id].radius = -1;
        MarkDirty(id);
        if (f & kTrigger) {
            f |= kAreaFresh;
            QueueArea(id);
        }
        return;
    }
    if (f & kTrigger) DropContactsOf(id);
    for (ProxyId a : containing_[id]) --areaContacts_[a];
    containing_[id].clear();
    UnregisterTarget(id);
    // Stale entries in dirty_ and areaQueue_ are skipped by their cleared flags.
    f &= ~(kEnabled | kDirty | kAreaFresh | kAreaReshaped);
}

void TriggerSolver::Remove(ProxyId id) {
    SetEnabled(id, false);
    flags_[id] = 0;
    freeIds_.push_back(id);
}

void TriggerSolver::RegisterTarget(ProxyId id) {
    const PreparedShape& s = shape_[id];
    uint16_t& f = flags_[id];
    const bool wide = s.ex > gridExtent_ || s.ey > gridExtent_;
    const int32_t ix = CellHashGrid::CellOf(s.cx, invCellSize_), iy = CellHashGrid::CellOf(s.cy, invCellSize_);
    if (f & kExamined) {
        if (wide && (f & kWideTarget)) return;
        if (!wide && !(f & kWideTarget) && ix == targetCellX_[id] && iy == targetCellY_[id]) return;
        UnregisterTarget(id);
    }
    f |= kExamined;
    if (wide) {
        f |= kWideTarget;
        targetSlot_[id] = static_cast<uint32_t>(wideTargets_.size());
        wideTargets_.push_back(id);
    } else {
        targetGrid_.Insert(ix, iy, id);
        targetCellX_[id] = ix;
        targetCellY_[id] = iy;
    }
}

void TriggerSolver::UnregisterTarget(ProxyId id) {
    uint16_t& f = flags_[id];
    if (!(f & kExamined)) return;
    if (f & kWideTarget) {
        const ProxyId last = wideTargets_.back();
        wideTargets_[targetSlot_[id]] = last;
        targetSlot_[last] = targetSlot_[id];
        wideTargets_.pop_back();
    } else {
        targetGrid_.Erase(targetCellX_[id], targetCellY_[id], id);
    }
    f &= ~(kExamined | kWideTarget);
}

void TriggerSolver::RegisterArea(ProxyId id) {
    const PreparedShape& s = shape_[id];
    uint16_t& f = flags_[id];
    const Box b = BoundsOf(s);
    const CellRange r = CellsOf(b);
    const bool wide = r.Count() > kMaxCells;
    if (f & kAreaRegistered) {
        if (!wide && !(f & kWideArea) && r == areaCells_[id]) {
            areaBox_[id] = b;
            areaX_[id] = s.cx;
            areaY_[id] = s.cy;
            return;
        }
        UnregisterArea(id);
    }
    f |= kAreaRegistered;
    if (wide) {
        f |= kWideArea;
        areaSlot_[id] = static_cast<uint32_t>(wideAreas_.size());
        wideAreas_.push_back(id);
    } else {
        for (int32_t iy = r.y0; iy <= r.y1; ++iy)
            for (int32_t ix = r.x0; ix <= r.x1; ++ix) areaGrid_.Insert(ix, iy, id);
    }
    areaBox_[id] = b;
    areaCells_[id] = r;
    areaX_[id] = s.cx;
    areaY_[id] = s.cy;
}

void TriggerSolver::UnregisterArea(ProxyId id) {
    uint16_t& f = flags_[id];
    if (!(f & kAreaRegistered)) return;
    if (f & kWideArea) {
        const ProxyId last = wideAreas_.back();
        wideAreas_[areaSlot_[id]] = last;
        areaSlot_[last] = areaSlot_[id];
        wideAreas_.pop_back();
    } else {
        const CellRange& r = areaCells_[id];
        for (int32_t iy = r.y0; iy <= r.y1; ++iy)
            for (int32_t ix = r.x0; ix <= r.x1; ++ix) areaGrid_.Erase(ix, iy, id);
    }
    f &= ~(kAreaRegistered | kWideArea);
}

// Calls f for every examined proxy that might reach into `b`: the target grid holds examined
// centres, and a grid proxy reaches at most its half size plus its clearance from there.
template <class F>
void TriggerSolver::ForTargetsNear(const Box& b, F&& f) {
    const float pad = gridExtent_ + lookAhead_ + 0.01f * cellSize_ +
                      kSlackRel * (std::fabs(b.x0) + std::fabs(b.y0) + std::fabs(b.x1) + std::fabs(b.y1));
    const CellRange r = CellsOf({b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad});
    if (r.Count() > kMaxCells) {
        for (ProxyId t = 0; t < flags_.size(); ++t)
            if (flags_[t] & kExamined) f(t);
        return;
    }
    for (int32_t iy = r.y0; iy <= r.y1; ++iy)
        for (int32_t ix = r.x0; ix <= r.x1; ++ix) targetGrid_.ForEachInCell(ix, iy, f);
    for (ProxyId t : wideTargets_) f(t);
}

void TriggerSolver::DropContactsOf(ProxyId area) {
    if (!(flags_[area] & kAreaRegistered)) return;
    if (areaContacts_[area] > 0) {
        ForTargetsNear(areaBox_[area], [&](ProxyId t) {
            std::vector<ProxyId>& in = containing_[t];
            auto it = std::find(in.begin(), in.end(), area);
            if (it == in.end()) return;
            *it = in.back();
            in.pop_back();
            --areaContacts_[area];
        });
        assert(areaContacts_[area] == 0);
    }
    UnregisterArea(area);
}

// Phase one of a Step: an area that appeared, changed outline or moved breaks the clearances of
// the proxies around it (at its old place and its new one).
void TriggerSolver::UpdateArea(ProxyId a) {
    uint16_t& f = flags_[a];
    if (!(f & kAreaQueued)) return;
    f &= ~kAreaQueued;
    if ((f & (kEnabled | kTrigger)) != (kEnabled | kTrigger)) return;
    const PreparedShape& s = shape_[a];
    const Box nb = BoundsOf(s);
    const Box ob = (f & kAreaFresh) ? nb : areaBox_[a];
    const uint32_t layerMask = areaMask_[a], owner = owner_[a];
    auto reaches = [&](ProxyId t, const Box& b) {
        const SafeZone& z = zone_[t];
        const float gx = shape_[t].ex + z.length + z.radius, gy = shape_[t].ey + z.length + z.radius;
        return z.x - gx <= b.x1 && z.x + gx >= b.x0 && z.y - gy <= b.y1 && z.y + gy >= b.y0;
    };
    float shrink = -1; // < 0: look again outright
    if (!(f & (kAreaFresh | kAreaReshaped))) {
        const float dx = s.cx - areaX_[a], dy = s.cy - areaY_[a];
        if (dx == 0 && dy == 0) return;
        shrink = std::sqrt(dx * dx + dy * dy) * (1 + kSlackRel) + kSlackAbs;
    }
    f &= ~(kAreaFresh | kAreaReshaped);
    const uint32_t v = NextVisit();
    auto touch = [&](ProxyId t) {
        if (visit_[t] == v) return;
        visit_[t] = v;
        if (t == a || (flags_[t] & kDirty) || (layer_[t] & layerMask) == 0 || owner_[t] == owner) return;
        if (!reaches(t, ob) && !reaches(t, nb)) return;
        SafeZone& z = zone_[t];
        z.radius = shrink < 0 ? -1 : z.radius - shrink;
        if (!z.Holds(shape_[t].cx, shape_[t].cy)) MarkDirty(t);
    };
    ForTargetsNear(ob, touch);
    if (!(nb.x0 == ob.x0 && nb.y0 == ob.y0 && nb.x1 == ob.x1 && nb.y1 == ob.y1)) ForTargetsNear(nb, touch);
    RegisterArea(a);
}

// Phase two: a proxy that outran its clearance is tested against every area near it.
void TriggerSolver::Examine(ProxyId t) {
    const PreparedShape s = shape_[t];
    const Box q = BoundsOf(s, lookAhead_);
    const uint32_t layer = layer_[t], owner = owner_[t];
    const uint32_t v = NextVisit();
    float clearance = lookAhead_, widest = 0;
    found_.clear();
    near_.clear();
    nearClearance_.clear();
    auto consider = [&](ProxyId a) {
        if (visit_[a] == v) return;
        visit_[a] = v;
        if (a == t || (areaMask_[a] & layer) == 0 || owner_[a] == owner) return;
        const PreparedShape& as = shape_[a];
        // Bounds apart by more than the look-ahead: the area cannot matter before the next look.
        if (as.cx + as.ex < q.x0 || as.cx - as.ex > q.x1 || as.cy + as.ey < q.y0 || as.cy - as.ey > q.y1) return;
        const ShapeProbe p = ProbeShapes(as, s);
        clearance = std::min(clearance, p.clearance);
        widest = std::max(widest, as.ex + as.ey);
        if (p.overlap) found_.push_back(a);
        near_.push_back(a);
        nearClearance_.push_back(p.clearance);
    };
    const CellRange r = CellsOf(q);
    if (r.Count() <= kMaxCells) {
        for (int32_t iy = r.y0; iy <= r.y1; ++iy)
            for (int32_t ix = r.x0; ix <= r.x1; ++ix) areaGrid_.ForEachInCell(ix, iy, consider);
        for (ProxyId a : wideAreas_) consider(a);
    } else {
        for (ProxyId a = 0; a < flags_.size(); ++a)
            if (flags_[a] & kAreaRegistered) consider(a);
    }

    std::vector<ProxyId>& in = containing_[t];
    const uint32_t m = NextMark();
    for (ProxyId a : in) mark_[a] = m;
    for (ProxyId a : found_) {
        if (mark_[a] == m) {
            mark_[a] = 0; // still inside
        } else {
            enters_.push_back({a, t, true});
            ++areaContacts_[a];
        }
    }
    for (ProxyId a : in) {
        if (mark_[a] == m) {
            leaves_.push_back({a, t, false});
            --areaContacts_[a];
        }
    }
    in.assign(found_.begin(), found_.end());

    const float slack =
        kSlackAbs + kSlackRel * (std::fabs(s.cx) + std::fabs(s.cy) + s.ex + s.ey + widest + lookAhead_);
    SafeZone& z = zone_[t];
    const float hx = s.cx - z.x, hy = s.cy - z.y;
    const float drift = std::sqrt(hx * hx + hy * hy);
    // A heading is worth trying unless the last one failed: the proxy left its capsule sideways
    // or backwards rather than past the far end.
    const bool tryHeading = (flags_[t] & kExamined) && drift > slack &&
                            (z.length == 0 || hx * z.ux + hy * z.uy > z.length);
    const float disc = std::max(clearance - slack, 0.0f);
    if (!(flags_[t] & kExamined)) ++gFresh; else if (!(drift > slack)) ++gSmallDrift; else if (!tryHeading) ++gNoTry; else if (!(disc > 0)) ++gNoDisc;
    z = SafeZone{s.cx, s.cy, 0, 0, 0, disc};
    if (tryHeading && disc > 0) {
        SafeZone capsule{s.cx, s.cy, hx / drift, hy / drift, 0, std::min(0.5f * disc, capsuleRadius_)};
        capsule.length = ReachAlong(s, capsule, slack);
        if (capsule.length + capsule.radius > disc) z = capsule; else { ++gWorse;
          }
    }
    ++gEx; gLen += z.length; gRad += z.radius; if (z.radius == 0) ++gZero;
    RegisterTarget(t);
}

// How far along its heading a proxy just examined may go, its zone's radius around it, before
// some near area could see it differently. Circle pairs get the exact ray distance; anything with
// a box falls back to the pair's clearance. The zone stays within the look-ahead, since areas
// beyond it were never looked at.
float TriggerSolver::ReachAlong(const PreparedShape& s, const SafeZone& z, float slack) const {
    float reach = lookAhead_ - z.radius;
    for (size_t i = 0; i < near_.size() && reach > 0; ++i) {
        const PreparedShape& a = shape_[near_[i]];
        if (a.kind != Shape::Kind::Circle || s.kind != Shape::Kind::Circle) {
            reach = std::min(reach, nearClearance_[i] - z.radius - slack);
            continue;
        }
        const float rs = a.radius + s.radius;
        const float ox = s.cx - a.cx, oy = s.cy - a.cy;
        const float b = ox * z.ux + oy * z.uy, c2 = ox * ox + oy * oy;
        if (c2 <= rs * rs) {
            // Inside: the walk must stay within the outline shrunk by the radius.
            const float inner = rs - z.radius - slack;
            if (inner <= 0) return 0;
            const float k = inner * inner - c2;
            if (k <= 0) return 0;
            const float root = std::sqrt(b * b + k);
            reach = std::min(reach, b >= 0 ? k / (b + root) : root - b);
        } else {
            // Outside: the walk must not reach the outline grown by the radius.
            if (b >= 0) continue; // heading away
            const float outer = rs + z.radius + slack;
            const float k = c2 - outer * outer;
            if (k <= 0) return 0;
            const float disc = b * b - k;
            if (disc < 0) continue; // passes by
            reach = std::min(reach, k / (-b + std::sqrt(disc)));
        }
    }
    return reach - slack;
}

void TriggerSolver::Step(std::vector<ContactEvent>& out) {
    enters_.clear();
    leaves_.clear();
    for (ProxyId a : areaQueue_) UpdateArea(a);
    areaQueue_.clear();
    lastExamined_ = 0;
    for (ProxyId t : dirty_) {
        uint16_t& f = flags_[t];
        if (!(f & kDirty)) continue;
        f &= ~kDirty;
        if (!(f & kEnabled)) continue;
        Examine(t);
        ++lastExamined_;
    }
    dirty_.clear();
    std::sort(leaves_.begin(), leaves_.end(), ByAreaThenOther);
    std::sort(enters_.begin(), enters_.end(), ByAreaThenOther);
    out.insert(out.end(), leaves_.begin(), leaves_.end());
    out.insert(out.end(), enters_.begin(), enters_.end());
}

void TriggerSolver::HitTest(Vec2 point, uint32_t layerMask, std::vector<ProxyId>& out) const {
    for (ProxyId id = 0; id < flags_.size(); ++id) {
        if ((flags_[id] & (kEnabled | kTrigger)) != kEnabled || (layer_[id] & layerMask) == 0) continue;
        if (ShapeContains(shape_[id], point)) out.push_back(id);
    }
}

bool TriggerSolver::InContact(ProxyId area, ProxyId other) const {
    if (other >= containing_.size()) return false;
    const std::vector<ProxyId>& in = containing_[other];
    return std::find(in.begin(), in.end(), area) != in.end();
}

} // namespace platform
