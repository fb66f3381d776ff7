#pragma once
// Which colliders are inside which trigger areas, kept up to date frame by frame.
//
// The engine pushes every collider's world shape each frame, yet from one frame to the next almost
// nothing changes: towers stand still and enemies creep a few hundredths of a unit. So each proxy
// remembers where it was last examined and a clearance: how far it may drift from there before any
// contact of it could change (its distance to the nearest area outline, capped by a look-ahead).
// SetShape compares the drift against that clearance and only proxies that outran it are examined
// again in Step, against the areas of the few grid cells around them. When an area itself moves,
// the clearances of the proxies near it shrink by the distance it moved; a changed outline, a new
// area or a re-enabled one makes its neighbours look again.
//
// Memory is flat arrays indexed by ProxyId; after warm-up a Step allocates nothing.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/CellHashGrid.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/PreparedShape.h"
#include "platform/physics/Shape.h"

namespace platform {

class TriggerSolver {
public:
    // `cellSize` in map units; about the diameter of the commonest area works well.
    explicit TriggerSolver(float cellSize = 2.0f);

    // A trigger area sees every other enabled proxy (trigger or not) whose layerBits share a bit
    // with its areaMask and whose ownerKey differs from its own. Non-triggers see nothing. The new
    // proxy is enabled; its contacts start on the next Step. Ids are reused after Remove, most
    // recently freed first.
    ProxyId Add(const Shape& shape, bool isTrigger, uint32_t layerBits, uint32_t areaMask, uint32_t ownerKey);
    // Cheap when the shape is unchanged or only moved a little.
    void SetShape(ProxyId id, const Shape& shape);
    // Disabling drops every contact of the proxy without events, on both sides. Enabling starts
    // afresh: overlaps are reported as entries on the next Step.
    void SetEnabled(ProxyId id, bool enabled);
    // Silent, like disabling; the id may be handed out again by a later Add.
    void Remove(ProxyId id);

    // Brings contacts up to the current shapes and appends what changed: all leaves, then all
    // entries, each sorted by (area, other), so equal inputs give equal output.
    void Step(std::vector<ContactEvent>& out);

    // Appends, in id order, every enabled non-trigger proxy on `layerMask` whose shape contains the
    // point (outline included). Uses the latest shapes, stepped or not.
    void HitTest(Vec2 point, uint32_t layerMask, std::vector<ProxyId>& out) const;

    bool InContact(ProxyId area, ProxyId other) const;

    // How many proxies the last Step examined again (for tuning).
    size_t LastExamined() const { return lastExamined_; }

private:
    struct Box {
        float x0, y0, x1, y1;
    };
    // Where a proxy may roam without any of its contacts changing: every point within `radius`
    // of the segment from its examined position along its heading. The heading is its last
    // drift, so a unit walking a road stays inside until it nears the next area outline; without
    // a heading (length 0) the zone is a disc.
    struct SafeZone {
        float x = 0, y = 0;
        float ux = 0, uy = 0;
        float length = 0;
        float radius = -1; // < 0: look again
        bool Holds(float px, float py) const {
            const float dx = px - x, dy = py - y;
            const float t = std::min(std::max(dx * ux + dy * uy, 0.0f), length);
            const float ox = dx - ux * t, oy = dy - uy * t;
            return radius >= 0 && ox * ox + oy * oy <= radius * radius;
        }
    };
    struct CellRange {
        int32_t x0, y0, x1, y1;
        int64_t Count() const { return (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1); }
        bool operator==(const CellRange&) const = default;
    };

    static Box BoundsOf(const PreparedShape& s, float grow = 0);
    CellRange CellsOf(const Box& b) const;
    void MarkDirty(ProxyId id);
    void QueueArea(ProxyId id);
    uint32_t NextVisit();
    uint32_t NextMark();

    void Examine(ProxyId id);
    float ReachAlong(const PreparedShape& s, const SafeZone& z, float slack) const;
    void UpdateArea(ProxyId id);
    void RegisterTarget(ProxyId id);
    void UnregisterTarget(ProxyId id);
    void RegisterArea(ProxyId id);
    void UnregisterArea(ProxyId id);
    void DropContactsOf(ProxyId id);
    template <class F>
    void ForTargetsNear(const Box& b, F&& f);

    float cellSize_, invCellSize_;
    float lookAhead_;  // cap on any clearance, so a proxy looks only this far around itself
    float gridExtent_; // proxies wider than this (half size) are kept off the target grid
    float capsuleRadius_; // a narrow capsule reaches further, a wide one forgives a turn

    // Per proxy, indexed by ProxyId.
    std::vector<PreparedShape> shape_;
    std::vector<uint16_t> flags_;
    std::vector<uint32_t> layer_, areaMask_, owner_;
    // As a seen proxy.
    std::vector<SafeZone> zone_;
    std::vector<int32_t> targetCellX_, targetCellY_;
    std::vector<uint32_t> targetSlot_;             // index in wideTargets_
    std::vector<std::vector<ProxyId>> containing_; // areas this proxy is inside
    // As an area: its bounds and cells as of the last Step.
    std::vector<Box> areaBox_;
    std::vector<CellRange> areaCells_;
    std::vector<float> areaX_, areaY_;   // its centre then
    std::vector<uint32_t> areaSlot_;     // index in wideAreas_
    std::vector<uint32_t> areaContacts_; // how many proxies are inside it
    std::vector<uint32_t> visit_, mark_;
    uint32_t visitStamp_ = 0, markStamp_ = 0;

    CellHashGrid areaGrid_;   // areas, in every cell their bounds touch
    CellHashGrid targetGrid_; // enabled examined proxies, in the cell of their examined centre
    std::vector<ProxyId> wideAreas_, wideTargets_; // too big for the grids, looked at always

    std::vector<ProxyId> freeIds_, dirty_, areaQueue_, found_, near_;
    std::vector<float> nearClearance_;
    std::vector<ContactEvent> enters_, leaves_;
    size_t lastExamined_ = 0;
};

} // namespace platform
