#pragma once
// Which colliders are inside which trigger areas, kept up to date frame by frame.
//
// The engine pushes every collider's world shape each frame, yet from one frame to the next almost
// nothing changes: towers stand still and enemies creep a few hundredths of a unit. So each proxy
// remembers a safe zone from where it was last examined: the ground it may cover before any of its
// contacts could change. The zone is a capsule along the proxy's recent heading (a unit walking a
// road keeps inside until it nears the next area outline) or a disc when the heading is no help.
// SetShape only tests the new centre against that zone; the few proxies that left it are examined
// again in Step, against the areas near them. When an area itself moves, the zones of the proxies
// near it shrink by the distance it moved; a changed outline, a new area or a re-enabled one makes
// its neighbours look again.
//
// Memory is flat arrays indexed by ProxyId; after warm-up a Step allocates nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/physics/AreaIndex.h"
#include "platform/physics/CellHashGrid.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/PreparedShape.h"
#include "platform/physics/Shape.h"

namespace platform {

class TriggerSolver {
public:
    // `cellSize` in map units; about the diameter of the commonest area works well.
    explicit TriggerSolver(float cellSize = 2.0f);

    // Processors with eight float lanes take them for long lists of areas; the others and the
    // browser build take four. Turning the wide lanes off lets a test show on such a processor
    // that the four-lane code gives the same events. Process-wide; not for use while stepping.
    static void AllowWideLanes(bool allowed);

    // A trigger area sees every other enabled proxy (trigger or not) whose layerBits share a bit
    // with its areaMask and whose ownerKey differs from its own. Non-triggers see nothing. The new
    // proxy is enabled; its contacts start on the next Step. Ids are reused after Remove, most
    // recently freed first.
    ProxyId Add(const Shape& shape, bool isTrigger, uint32_t layerBits, uint32_t areaMask, uint32_t ownerKey);

    // Called for every collider every frame, so the common cases (unchanged, or moved within the
    // safe zone) stay inline and touch one cache line.
    void SetShape(ProxyId id, const Shape& shape) {
        if (!hot_[id].SameOutline(shape)) return Reshape(id, shape);
        MoveTo(id, shape.center.x, shape.center.y);
    }
    // Asks for the line SetShape and MoveTo read, for a caller pushing many shapes in a row.
    void Prefetch(ProxyId id) const { __builtin_prefetch(&hot_[id]); }
    // SetShape for a caller that knows the outline is the one it gave last.
    void MoveTo(ProxyId id, float x, float y) {
        Hot& h = hot_[id];
        if (x == h.cx && y == h.cy) return;
        const float fromX = h.cx, fromY = h.cy;
        h.cx = x;
        h.cy = y;
        if ((h.flags & (kEnabled | kTrigger | kDirty)) != kEnabled) return Moved(id, fromX, fromY);
        if (!h.zone.Holds(h.cx, h.cy)) MarkDirty(id, fromX, fromY);
    }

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
    enum Flag : uint16_t {
        kLive = 1 << 0,
        kEnabled = 1 << 1,
        kTrigger = 1 << 2,
        kDirty = 1 << 3,       // in dirty_, to be examined by the next Step
        kExamined = 1 << 4,    // has a valid safe zone and sits on the target grid
        kWideTarget = 1 << 5,  // ... in wideTargets_ instead
        kAreaQueued = 1 << 6,  // in areaQueue_
        kAreaFresh = 1 << 7,   // just added or enabled
        kAreaReshaped = 1 << 8,
        kAreaRegistered = 1 << 9, // in areas_
    };

    struct Box {
        float x0, y0, x1, y1;
    };

    static constexpr uint32_t kOverflowMin = 32;
    static constexpr size_t kOverflowClasses = 24;
    static constexpr uint8_t kNoBlock = 0xFF;
    static constexpr uint32_t kNoFree = UINT32_MAX;

    // Every point within `radius` of the segment from (x, y) along (ux, uy) for `length`; with no
    // heading (length 0) a disc.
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

    // What SetShape needs, in one cache line: the centre, the zone, the outline as last given;
    // with the filter keys, all an examination of a round proxy needs of it too.
    struct alignas(64) Hot {
        float cx = 0, cy = 0;
        SafeZone zone;
        float radius = 0, hx = 0, hy = 0, rotationDeg = 0;
        uint32_t layer = 0, owner = 0;
        Shape::Kind kind = Shape::Kind::Circle;
        uint16_t flags = 0;
        bool SameOutline(const Shape& s) const {
            return s.kind == kind && s.radius == radius && s.halfExtents.x == hx && s.halfExtents.y == hy &&
                   s.rotationDeg == rotationDeg;
        }
    };

    // The rest of what an examination touches: the areas the proxy is inside and its place on the
    // target grid. In a crowded field a walker sits inside dozens of ranges and nearly every look
    // changes one of them, so when all of them come from the round run of the table cell it was
    // looked at from, they are kept as bits over that run, all in the first line: the next look
    // from the same cell compares bits and never reads or writes a list of ids. The ids (up to
    // kInline in the second line, more in overflow_) are written out only when something asks
    // for them, and are stale meanwhile.
    struct alignas(64) Seen {
        static constexpr uint32_t kInline = 16;
        static constexpr uint32_t kRunBits = 256;
        int32_t cellX = 0, cellY = 0;
        uint32_t wideSlot = 0; // index in wideTargets_
        uint32_t count = 0;
        uint32_t runCell = AreaIndex::kNoCell; // the bits hold for this cell's run ...
        uint32_t runBuild = 0;                 // ... of this build of the table
        uint64_t runBits[kRunBits / 64] = {};
        uint32_t overflowAt = 0;         // its block in overflowStore_ ...
        uint8_t overflowClass = kNoBlock; // ... of kOverflowMin << class ids, if it has one
        bool listStale = false;  // the ids were not written since the bits last changed
        bool staleQueued = false; // in staleIds_
        ProxyId inside[kInline] = {};
    };
    static_assert(offsetof(Seen, inside) == 64, "what a look from the same cell reads is one line");

    // The areas the current examination looks at, with what ReachAlong needs of each, in
    // parallel arrays: for a round pair the proxy's centre relative to the area's and their
    // summed radii, else rs < 0; the pair's clearance (infinite for an area that does not see the
    // proxy).
    struct NearList {
        std::vector<float> ox, oy, rs, clearance;
        size_t count = 0;
        void Reserve(size_t n) {
            if (ox.size() >= n) return;
            ox.resize(n);
            oy.resize(n);
            rs.resize(n);
            clearance.resize(n);
        }
        void Append(float x, float y, float r, float c) {
            ox[count] = x;
            oy[count] = y;
            rs[count] = r;
            clearance[count++] = c;
        }
    };

    static Box BoundsOf(const PreparedShape& s, float grow = 0);
    // The written-out ids; callers bring them up to date first (WriteOutInside).
    const ProxyId* InsideBegin(ProxyId id) const {
        return seen_[id].count <= Seen::kInline ? seen_[id].inside : overflowStore_.data() + seen_[id].overflowAt;
    }
    const ProxyId* InsideEnd(ProxyId id) const { return InsideBegin(id) + seen_[id].count; }
    // Spells out `bits` over `run` as ids, in run order, into `out`; returns how many.
    static size_t IdsOfBits(const AreaIndex::RoundRun& run, const uint64_t* bits, ProxyId* out);
    // The areas the proxy is inside, as ids: its written list, or spelled out into `scratch`.
    const ProxyId* InsideIds(ProxyId id, std::vector<ProxyId>& scratch) const;
    void WriteOutInside(ProxyId id);
    void WriteOutAllStale();
    // The proxy's contacts are now exactly the bits `bits` over `run`.
    void KeepAsBits(ProxyId id, const AreaIndex::RoundRun& run, const uint64_t* bits, uint32_t count);
    void SetInside(ProxyId id, const ProxyId* areas, size_t count);
    // Room for `count` ids in the shared overflow store (the old content is not kept).
    ProxyId* OverflowFor(ProxyId id, size_t count);
    void ReleaseOverflow(ProxyId id);
    bool DropInside(ProxyId id, ProxyId area);
    void Reshape(ProxyId id, const Shape& shape);
    void Moved(ProxyId id, float fromX, float fromY);
    static constexpr float kNoStep = std::numeric_limits<float>::quiet_NaN();
    void MarkDirty(ProxyId id, float fromX = kNoStep, float fromY = kNoStep);
    void QueueArea(ProxyId id);
    uint32_t NextVisit();
    uint32_t NextMark();

    void UpdateArea(ProxyId id);
    void Examine(ProxyId id, float fromX, float fromY);
    // The round areas of a cell against a round proxy: appends to near_, sets the bits of the
    // entries overlapped in `foundBits` (zeroed by the caller), returns the least clearance.
    template <bool kClose>
    float ProbeRoundRun(const AreaIndex::RoundRun& run, ProxyId t, const PreparedShape& s, uint32_t layer,
                        uint32_t owner, float clearance, uint64_t* foundBits);
    static float RoomAlong(const AreaIndex::Ground& within, const PreparedShape& s, const SafeZone& z);
    float ReachAlong(const SafeZone& z, float room, float slack, float disc) const;
    static bool Walk(const NearList& n, const SafeZone& z, float slack, float start, float disc, float& reach,
                     bool& stuck);
    void RegisterTarget(ProxyId id, const PreparedShape& s);
    void UnregisterTarget(ProxyId id);
    void DropContactsOf(ProxyId area);
    template <class F>
    void ForTargetsNear(const Box& b, F&& f);

    float cellSize_, invCellSize_;
    float pad_;           // areas farther than this from a proxy are not looked at...
    float maxReach_;      // ... so no zone reaches farther than this from its start
    float gridExtent_;    // proxies wider than this (half size) are kept off the target grid
    float capsuleRadius_; // a narrow capsule reaches further and stops nearer an outline; walkers go straight
    float closeClearance_; // with many near areas, pairs nearer than this are walked along first

    // Per proxy, indexed by ProxyId.
    std::vector<Hot> hot_;
    std::vector<Seen> seen_;
    // Longer inside lists live in blocks of one shared store, handed back when a list shrinks to
    // the inline size (or is kept as bits), so units crowding into ranges reuse each other's room
    // instead of each growing a list of its own.
    std::vector<ProxyId> overflowStore_;
    uint32_t overflowFree_[kOverflowClasses]; // the first free block of each class, kNoFree: none
    std::vector<PreparedShape> shape_; // outline; its centre is brought up to date when used
    std::vector<uint32_t> areaMask_;
    std::vector<uint32_t> areaSlot_;               // slot in areas_
    std::vector<uint32_t> areaContacts_;           // how many proxies are inside it
    std::vector<uint32_t> visit_, mark_;
    uint32_t visitStamp_ = 0, markStamp_ = 0;

    AreaIndex areas_;         // enabled areas as of the last Step
    CellHashGrid targetGrid_; // examined proxies, in the cell of their zone's start
    std::vector<ProxyId> wideTargets_;

    // To be examined, with where each was before the move that took it out of its zone (NaN if
    // it did not leave by moving): the last step is the best guess at where it is heading.
    struct DirtyEntry {
        ProxyId id;
        float fromX, fromY;
    };
    std::vector<DirtyEntry> dirty_;
    std::vector<ProxyId> freeIds_, areaQueue_, found_, extras_, oldScratch_;
    std::vector<uint64_t> foundBits_;
    // Proxies whose ids may be stale, to be written out before the area table is rebuilt (which
    // renumbers the runs their bits refer to).
    std::vector<ProxyId> staleIds_;
    // The areas the current examination looks at.
    NearList near_;
    static constexpr size_t kCloseFirstAt = 24;
    NearList close_;         // those of near_ with a clearance below closeClearance_ ...
    bool closeFirst_ = false; // ... kept when there are more than kCloseFirstAt
    std::vector<uint32_t> candidates_;
    std::vector<ContactEvent> enters_, leaves_;
    size_t lastExamined_ = 0;
};

} // namespace platform
