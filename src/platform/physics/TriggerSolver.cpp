#include "platform/physics/TriggerSolver.h"

#include <cassert>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight lanes at a time where the processor has them, chosen when the game runs. Only the
// instructions of the four-lane code are used, wider (no fused multiply-add), so the results are
// the same bit for bit.
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#define SIEGELINE_TRIGGER_WIDE 1
#include <immintrin.h>
#endif

namespace platform {

namespace {

// Beyond this many cells a target-grid query walks every proxy instead.
constexpr int64_t kMaxCells = 256;

// Zones are measured in floats and the overlap test later runs in floats too; holding back a
// little more than their rounding error keeps a "safe" drift from ever flipping a verdict.
constexpr float kSlackAbs = 1e-6f;
constexpr float kSlackRel = 4e-6f;

bool wideLanesAllowed = true;

#if SIEGELINE_TRIGGER_WIDE
bool HasWideLanes() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return has && wideLanesAllowed;
}

// The least of eight lanes folded onto four, and a lane-wise choice (macros, so they take the
// wide lanes' target without passing wide values between functions).
#define SIEGELINE_FOLD8(v) _mm_min_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1))
#define SIEGELINE_SELECT8(m, a, b) _mm256_or_ps(_mm256_and_ps(m, a), _mm256_andnot_ps(m, b))

// For each set of eight lanes, the set ones in order, four bits each: what packs them to the front.
struct LaneOrder {
    uint32_t packed[256];
};
constexpr LaneOrder MakeLaneOrder() {
    LaneOrder t{};
    for (uint32_t m = 0; m < 256; ++m)
        for (uint32_t b = 0, n = 0; b < 8; ++b)
            if (m >> b & 1) t.packed[m] |= b << (4 * n++);
    return t;
}
constexpr LaneOrder kLaneOrder = MakeLaneOrder();

// ProbeRoundRun's four-lane loop, eight lanes at a time, over whole groups of eight from the
// start; returns how many lanes it did. `close` is null when the close pairs are not kept; else
// the close lanes are packed onto its ends in order, each list with room for eight past its end.
// Each group's verdicts are one byte of the found bits (lanes in order, low bit first). Only an
// area can meet itself in a run, so the others skip comparing ids (`kSelf` false).
template <bool kSelf>
__attribute__((target("avx2,popcnt"))) uint32_t ProbeEight(const AreaIndex::RoundRun& run, float px, float py, float pr,
                                                    uint32_t layer, uint32_t owner, ProxyId t, float closeAt,
                                                    float* nx, float* ny, float* nr, float* nc, uint8_t* foundBytes,
                                                    float* const* close, size_t* closeCount, __m128& least) {
    const __m256 vx = _mm256_set1_ps(px), vy = _mm256_set1_ps(py), vr = _mm256_set1_ps(pr);
    const __m256 inf = _mm256_set1_ps(std::numeric_limits<float>::infinity());
    const __m256 sign = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256i vlayer = _mm256_set1_epi32(int32_t(layer)), vowner = _mm256_set1_epi32(int32_t(owner));
    const __m256i vid = _mm256_set1_epi32(int32_t(t)), zero = _mm256_setzero_si256();
    const __m256 closeV = _mm256_set1_ps(closeAt);
    const __m256i shifts = _mm256_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28), nibble = _mm256_set1_epi32(15);
    __m256 least8 = _mm256_set1_ps(std::numeric_limits<float>::infinity());
    // Held in locals: the found bytes are written through a byte pointer, which may alias
    // anything, and would make every pass reload the run's arrays and the close lists.
    const float *const rx = run.x, *const ry = run.y, *const rr = run.radius;
    const uint32_t *const rmask = run.mask, *const rowner = run.owner;
    const ProxyId* const rid = run.id;
    const uint32_t count = run.count;
    float* const c0 = close ? close[0] : nullptr;
    float* const c1 = close ? close[1] : nullptr;
    float* const c2 = close ? close[2] : nullptr;
    float* const c3 = close ? close[3] : nullptr;
    size_t at = *closeCount;
    uint32_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256 dx = _mm256_sub_ps(vx, _mm256_loadu_ps(rx + k));
        const __m256 dy = _mm256_sub_ps(vy, _mm256_loadu_ps(ry + k));
        const __m256 rs = _mm256_add_ps(_mm256_loadu_ps(rr + k), vr);
        const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
        const __m256 overlap = _mm256_cmp_ps(d2, _mm256_mul_ps(rs, rs), _CMP_LE_OQ);
        const __m256 c = _mm256_and_ps(_mm256_sub_ps(_mm256_sqrt_ps(d2), rs), sign);
        __m256i unseen = _mm256_or_si256(
            _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rmask + k)), vlayer), zero),
            _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rowner + k)), vowner));
        if constexpr (kSelf)
            unseen = _mm256_or_si256(unseen, _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rid + k)), vid));
        const __m256 skip = _mm256_castsi256_ps(unseen);
        const __m256 cs = _mm256_or_ps(_mm256_andnot_ps(skip, c), _mm256_and_ps(skip, inf));
        least8 = _mm256_min_ps(cs, least8);
        _mm256_storeu_ps(nx + k, dx);
        _mm256_storeu_ps(ny + k, dy);
        _mm256_storeu_ps(nr + k, rs);
        _mm256_storeu_ps(nc + k, cs);
        foundBytes[k >> 3] = uint8_t(_mm256_movemask_ps(_mm256_andnot_ps(skip, overlap)));
        if (c0) {
            const unsigned m = unsigned(_mm256_movemask_ps(_mm256_cmp_ps(cs, closeV, _CMP_LT_OQ)));
            const __m256i order =
                _mm256_and_si256(_mm256_srlv_epi32(_mm256_set1_epi32(int32_t(kLaneOrder.packed[m])), shifts), nibble);
            _mm256_storeu_ps(c0 + at, _mm256_permutevar8x32_ps(dx, order));
            _mm256_storeu_ps(c1 + at, _mm256_permutevar8x32_ps(dy, order));
            _mm256_storeu_ps(c2 + at, _mm256_permutevar8x32_ps(rs, order));
            _mm256_storeu_ps(c3 + at, _mm256_permutevar8x32_ps(cs, order));
            at += unsigned(__builtin_popcount(m));
        }
    }
    *closeCount = at;
    least = _mm_min_ps(SIEGELINE_FOLD8(least8), least);
    return k;
}

// Walk's four-lane loop, eight lanes at a time, to the end of the list: the lanes of the last
// group past `count` (there must be room for them) are taken as pairs that never bind, so the
// least found, and where the walk may stop early, come out as with single lanes. Returns false,
// with `reach` set, where Walk would.
__attribute__((target("avx2"))) bool WalkEight(const float* oxs, const float* oys, const float* rss,
                                               const float* clears, size_t count, float zrad, float zux, float zuy,
                                               float slack, float start, float disc, __m128& least,
                                               __m128& stuckLanes, size_t& i, float& reach) {
    const __m256 zr = _mm256_set1_ps(zrad), sl = _mm256_set1_ps(slack), st = _mm256_set1_ps(start);
    const __m256 ux = _mm256_set1_ps(zux), uy = _mm256_set1_ps(zuy), zero = _mm256_setzero_ps();
    const __m256 inf = _mm256_set1_ps(std::numeric_limits<float>::infinity());
    const __m256 neg = _mm256_castsi256_ps(_mm256_set1_epi32(int32_t(0x80000000u)));
    const __m256 abs = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    __m256 least8 = _mm256_set1_ps(std::numeric_limits<float>::infinity()), stuck8 = zero;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (; i < count; i += 8) {
        if (i & 8) {
            const __m128 l = _mm_min_ps(SIEGELINE_FOLD8(least8), least);
            alignas(16) float lanes[4];
            _mm_store_ps(lanes, l);
            const float sofar = std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3])) - slack;
            if (!(sofar + zrad > disc)) {
                reach = sofar;
                return false;
            }
        }
        const __m256 ox = _mm256_loadu_ps(oxs + i), oy = _mm256_loadu_ps(oys + i);
        const __m256 rs = _mm256_loadu_ps(rss + i);
        __m256 clear = _mm256_sub_ps(_mm256_sub_ps(_mm256_loadu_ps(clears + i), zr), sl);
        if (i + 8 > count) {
            const __m256 real = _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(int32_t(count - i)), lanes));
            clear = SIEGELINE_SELECT8(real, clear, inf);
        }
        const __m256 binds = _mm256_cmp_ps(clear, st, _CMP_LT_OQ);
        const __m256 box = _mm256_cmp_ps(rs, zero, _CMP_LT_OQ);
        const __m256 b = _mm256_xor_ps(_mm256_add_ps(_mm256_mul_ps(ox, ux), _mm256_mul_ps(oy, uy)), neg);
        const __m256 c2 = _mm256_add_ps(_mm256_mul_ps(ox, ox), _mm256_mul_ps(oy, oy));
        const __m256 inside = _mm256_cmp_ps(c2, _mm256_mul_ps(rs, rs), _CMP_LE_OQ);
        const __m256 r = SIEGELINE_SELECT8(inside, _mm256_sub_ps(_mm256_sub_ps(rs, zr), sl), _mm256_add_ps(_mm256_add_ps(rs, zr), sl));
        const __m256 k = _mm256_sub_ps(_mm256_mul_ps(r, r), c2);
        const __m256 on = SIEGELINE_SELECT8(inside, _mm256_or_ps(_mm256_cmp_ps(r, zero, _CMP_LE_OQ), _mm256_cmp_ps(k, zero, _CMP_LE_OQ)),
                                 _mm256_cmp_ps(k, zero, _CMP_GE_OQ));
        const __m256 d = _mm256_add_ps(_mm256_mul_ps(b, b), k);
        const __m256 past = _mm256_andnot_ps(inside, _mm256_or_ps(_mm256_cmp_ps(b, zero, _CMP_LE_OQ), _mm256_cmp_ps(d, zero, _CMP_LT_OQ)));
        const __m256 root = _mm256_sqrt_ps(_mm256_max_ps(d, zero));
        const __m256 exit = _mm256_add_ps(b, root);
        const __m256 meet = _mm256_div_ps(_mm256_and_ps(k, abs), _mm256_add_ps(root, _mm256_and_ps(b, abs)));
        const __m256 ray = SIEGELINE_SELECT8(_mm256_or_ps(on, past), inf,
                                  SIEGELINE_SELECT8(_mm256_and_ps(inside, _mm256_cmp_ps(b, zero, _CMP_GT_OQ)), exit, meet));
        least8 = _mm256_min_ps(SIEGELINE_SELECT8(binds, SIEGELINE_SELECT8(box, clear, ray), inf), least8);
        stuck8 = _mm256_or_ps(stuck8, _mm256_and_ps(binds, _mm256_andnot_ps(box, on)));
    }
    least = _mm_min_ps(SIEGELINE_FOLD8(least8), least);
    stuckLanes = _mm_or_ps(stuckLanes, _mm_or_ps(_mm256_castps256_ps128(stuck8), _mm256_extractf128_ps(stuck8, 1)));
    return true;
}

struct WalkList {
    const float *ox, *oy, *rs, *clearance;
    size_t count;
};

// Walk on the wide lanes: WalkEight finishes the list, so all that is left of Walk is the fold
// of the least and of the stuck lanes.
__attribute__((target("avx2"))) inline bool WalkWide(const WalkList& n, float zrad, float zux, float zuy, float slack,
                                                     float start, float disc, float& reach, bool& stuck) {
    size_t i = 0;
    __m128 least = _mm_set1_ps(reach), stuckLanes = _mm_setzero_ps();
    if (n.count > 0 && !WalkEight(n.ox, n.oy, n.rs, n.clearance, n.count, zrad, zux, zuy, slack, start, disc, least,
                                  stuckLanes, i, reach))
        return false;
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, least);
    reach = std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
    stuck = stuck || _mm_movemask_ps(stuckLanes) != 0;
    return true;
}

// ReachAlong past its first test, both walks in one call: a walker's near list is short, and
// the calls and set-up of two functions per walk cost more than the walk itself.
__attribute__((target("avx2"))) float ReachAlongWide(const WalkList& close, const WalkList& near, bool closeFirst,
                                                     float closeClearance, float zrad, float zux, float zuy,
                                                     float start, float slack, float disc) {
    float reach = start;
    bool stuck = false;
    if (closeFirst) {
        if (!WalkWide(close, zrad, zux, zuy, slack, start, disc, reach, stuck)) return reach;
        if (!(reach > closeClearance - zrad - slack)) return stuck ? std::min(reach - slack, 0.0f) : reach - slack;
    }
    if (!WalkWide(near, zrad, zux, zuy, slack, start, disc, reach, stuck)) return reach;
    return stuck ? std::min(reach - slack, 0.0f) : reach - slack;
}
#endif

} // namespace

void TriggerSolver::AllowWideLanes(bool allowed) { wideLanesAllowed = allowed; }

TriggerSolver::TriggerSolver(float cellSize)
    : cellSize_(cellSize > 0 ? cellSize : 1.0f), invCellSize_(1.0f / cellSize_), pad_(0.5f * cellSize_),
      maxReach_(pad_ + cellSize_), gridExtent_(0.5f * cellSize_), capsuleRadius_(0.001f * cellSize_),
      closeClearance_(0.125f * cellSize_), areas_(cellSize_, pad_), oldScratch_(Seen::kRunBits),
      foundBits_(Seen::kRunBits / 64) {
    std::fill(std::begin(overflowFree_), std::end(overflowFree_), kNoFree);
}

TriggerSolver::Box TriggerSolver::BoundsOf(const PreparedShape& s, float grow) {
    return {s.cx - s.ex - grow, s.cy - s.ey - grow, s.cx + s.ex + grow, s.cy + s.ey + grow};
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

void TriggerSolver::MarkDirty(ProxyId id, float fromX, float fromY) {
    uint16_t& f = hot_[id].flags;
    if ((f & (kDirty | kEnabled)) != kEnabled) return;
    f |= kDirty;
    dirty_.push_back({id, fromX, fromY});
}

void TriggerSolver::QueueArea(ProxyId id) {
    uint16_t& f = hot_[id].flags;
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
        id = static_cast<ProxyId>(hot_.size());
        hot_.emplace_back();
        seen_.emplace_back();
        shape_.emplace_back();
        areaMask_.push_back(0);
        areaSlot_.push_back(0);
        areaContacts_.push_back(0);
        visit_.push_back(0);
        mark_.push_back(0);
        // Room for a step in which every proxy moves or changes contacts, grown with the proxies'
        // own arrays (geometrically), so steps do not allocate as a crowd builds up.
        dirty_.reserve(hot_.capacity());
        areaQueue_.reserve(hot_.capacity());
        enters_.reserve(hot_.capacity());
        leaves_.reserve(hot_.capacity());
        staleIds_.reserve(hot_.capacity());
    }
    hot_[id] = Hot{};
    hot_[id].flags = kLive | (isTrigger ? kTrigger : 0);
    hot_[id].layer = layerBits;
    hot_[id].owner = ownerKey;
    areaMask_[id] = isTrigger ? areaMask : 0;
    seen_[id].count = 0;
    seen_[id].runCell = AreaIndex::kNoCell;
    seen_[id].listStale = false;
    areaContacts_[id] = 0;
    Reshape(id, shape);
    SetEnabled(id, true);
    return id;
}

void TriggerSolver::Reshape(ProxyId id, const Shape& shape) {
    assert(id < hot_.size() && (hot_[id].flags & kLive));
    Hot& h = hot_[id];
    shape_[id] = PreparedShape::From(shape);
    h.cx = shape.center.x;
    h.cy = shape.center.y;
    h.radius = shape.radius;
    h.hx = shape.halfExtents.x;
    h.hy = shape.halfExtents.y;
    h.rotationDeg = shape.rotationDeg;
    h.kind = shape.kind;
    if (!(h.flags & kEnabled)) return;
    h.zone.radius = -1;
    MarkDirty(id);
    if (h.flags & kTrigger) {
        h.flags |= kAreaReshaped;
        QueueArea(id);
    }
}

void TriggerSolver::Moved(ProxyId id, float fromX, float fromY) {
    const Hot& h = hot_[id];
    if (!(h.flags & kEnabled)) return;
    if (h.flags & kTrigger) QueueArea(id);
    if (!(h.flags & kDirty) && !h.zone.Holds(h.cx, h.cy)) MarkDirty(id, fromX, fromY);
}

void TriggerSolver::SetEnabled(ProxyId id, bool enabled) {
    assert(id < hot_.size() && (hot_[id].flags & kLive));
    uint16_t& f = hot_[id].flags;
    if (enabled == bool(f & kEnabled)) return;
    if (enabled) {
        f |= kEnabled;
        hot_[id].zone.radius = -1;
        MarkDirty(id);
        if (f & kTrigger) {
            f |= kAreaFresh;
            QueueArea(id);
        }
        return;
    }
    if (f & kTrigger) DropContactsOf(id);
    const ProxyId* inside = InsideIds(id, oldScratch_);
    for (uint32_t i = 0; i < seen_[id].count; ++i) --areaContacts_[inside[i]];
    Seen& seen = seen_[id];
    seen.count = 0;
    seen.runCell = AreaIndex::kNoCell;
    seen.listStale = false;
    ReleaseOverflow(id);
    UnregisterTarget(id);
    // Stale entries in dirty_ and areaQueue_ are skipped by their cleared flags.
    f &= ~(kEnabled | kDirty | kAreaFresh | kAreaReshaped);
}

void TriggerSolver::Remove(ProxyId id) {
    SetEnabled(id, false);
    hot_[id].flags = 0;
    freeIds_.push_back(id);
}

ProxyId* TriggerSolver::OverflowFor(ProxyId id, size_t count) {
    Seen& seen = seen_[id];
    if (seen.overflowClass == kNoBlock || (size_t{kOverflowMin} << seen.overflowClass) < count) {
        ReleaseOverflow(id);
        uint8_t cls = 0;
        while ((size_t{kOverflowMin} << cls) < count) ++cls;
        uint32_t& free = overflowFree_[cls];
        seen.overflowClass = cls;
        if (free != kNoFree) {
            seen.overflowAt = free;
            free = overflowStore_[seen.overflowAt];
        } else {
            seen.overflowAt = static_cast<uint32_t>(overflowStore_.size());
            overflowStore_.resize(overflowStore_.size() + (size_t{kOverflowMin} << cls));
        }
    }
    return overflowStore_.data() + seen.overflowAt;
}

void TriggerSolver::ReleaseOverflow(ProxyId id) {
    Seen& seen = seen_[id];
    if (seen.overflowClass == kNoBlock) return;
    // Chained through the block's first word: handing a block back never allocates.
    overflowStore_[seen.overflowAt] = overflowFree_[seen.overflowClass];
    overflowFree_[seen.overflowClass] = seen.overflowAt;
    seen.overflowClass = kNoBlock;
}

size_t TriggerSolver::IdsOfBits(const AreaIndex::RoundRun& run, const uint64_t* bits, ProxyId* out) {
    size_t n = 0;
    for (uint32_t w = 0, words = (run.count + 63) / 64; w < words; ++w)
        for (uint64_t b = bits[w]; b; b &= b - 1) out[n++] = run.id[64 * w + uint32_t(__builtin_ctzll(b))];
    return n;
}

const ProxyId* TriggerSolver::InsideIds(ProxyId id, std::vector<ProxyId>& scratch) const {
    const Seen& seen = seen_[id];
    if (!seen.listStale) return InsideBegin(id);
    if (scratch.size() < seen.count) scratch.resize(Seen::kRunBits);
    IdsOfBits(areas_.RunOf(seen.runCell), seen.runBits, scratch.data());
    return scratch.data();
}

void TriggerSolver::WriteOutInside(ProxyId id) {
    Seen& seen = seen_[id];
    if (!seen.listStale) return;
    seen.listStale = false;
    ProxyId* to = seen.count <= Seen::kInline ? seen.inside : OverflowFor(id, seen.count);
    IdsOfBits(areas_.RunOf(seen.runCell), seen.runBits, to);
    if (seen.count <= Seen::kInline) ReleaseOverflow(id);
}

void TriggerSolver::WriteOutAllStale() {
    for (ProxyId id : staleIds_) {
        seen_[id].staleQueued = false;
        WriteOutInside(id);
    }
    staleIds_.clear();
}

void TriggerSolver::KeepAsBits(ProxyId id, const AreaIndex::RoundRun& run, const uint64_t* bits, uint32_t count) {
    Seen& seen = seen_[id];
    seen.runCell = run.cell;
    seen.runBuild = areas_.Build();
    std::copy(bits, bits + (run.count + 63) / 64, seen.runBits);
    seen.count = count;
    seen.listStale = true;
    ReleaseOverflow(id);
    if (!seen.staleQueued) {
        seen.staleQueued = true;
        staleIds_.push_back(id);
    }
}

void TriggerSolver::SetInside(ProxyId id, const ProxyId* areas, size_t count) {
    Seen& seen = seen_[id];
    seen.count = static_cast<uint32_t>(count);
    seen.runCell = AreaIndex::kNoCell;
    seen.listStale = false;
    if (count <= Seen::kInline) {
        std::copy(areas, areas + count, seen.inside);
        ReleaseOverflow(id);
    } else {
        std::copy(areas, areas + count, OverflowFor(id, count));
    }
}

bool TriggerSolver::DropInside(ProxyId id, ProxyId area) {
    WriteOutInside(id);
    Seen& seen = seen_[id];
    seen.runCell = AreaIndex::kNoCell; // the list alone is kept up to date from here
    if (seen.count <= Seen::kInline) {
        ProxyId* end = seen.inside + seen.count;
        ProxyId* it = std::find(seen.inside, end, area);
        if (it == end) return false;
        *it = end[-1];
        --seen.count;
        return true;
    }
    ProxyId* begin = overflowStore_.data() + seen.overflowAt;
    ProxyId* end = begin + seen.count;
    ProxyId* it = std::find(begin, end, area);
    if (it == end) return false;
    *it = end[-1];
    if (--seen.count <= Seen::kInline) {
        std::copy(begin, begin + seen.count, seen.inside);
        ReleaseOverflow(id);
    }
    return true;
}

void TriggerSolver::RegisterTarget(ProxyId id, const PreparedShape& s) {
    uint16_t& f = hot_[id].flags;
    Seen& seen = seen_[id];
    const bool wide = s.ex > gridExtent_ || s.ey > gridExtent_;
    const int32_t ix = CellHashGrid::CellOf(s.cx, invCellSize_), iy = CellHashGrid::CellOf(s.cy, invCellSize_);
    if (f & kExamined) {
        if (wide && (f & kWideTarget)) return;
        if (!wide && !(f & kWideTarget) && ix == seen.cellX && iy == seen.cellY) return;
        UnregisterTarget(id);
    }
    f |= kExamined;
    if (wide) {
        f |= kWideTarget;
        seen.wideSlot = static_cast<uint32_t>(wideTargets_.size());
        wideTargets_.push_back(id);
    } else {
        targetGrid_.Insert(ix, iy, id);
        seen.cellX = ix;
        seen.cellY = iy;
    }
}

void TriggerSolver::UnregisterTarget(ProxyId id) {
    uint16_t& f = hot_[id].flags;
    if (!(f & kExamined)) return;
    if (f & kWideTarget) {
        const ProxyId last = wideTargets_.back();
        wideTargets_[seen_[id].wideSlot] = last;
        seen_[last].wideSlot = seen_[id].wideSlot;
        wideTargets_.pop_back();
    } else {
        targetGrid_.Erase(id);
    }
    f &= ~(kExamined | kWideTarget);
}

// Calls f for every examined proxy whose zone might reach into `b`: the target grid holds zone
// starts, and a grid proxy reaches at most its half size plus maxReach_ plus a capsule's radius
// from there.
template <class F>
void TriggerSolver::ForTargetsNear(const Box& b, F&& f) {
    const float pad = gridExtent_ + maxReach_ + capsuleRadius_ + 0.01f * cellSize_ +
                      kSlackRel * (std::fabs(b.x0) + std::fabs(b.y0) + std::fabs(b.x1) + std::fabs(b.y1));
    const int32_t x0 = CellHashGrid::CellOf(b.x0 - pad, invCellSize_), y0 = CellHashGrid::CellOf(b.y0 - pad, invCellSize_);
    const int32_t x1 = CellHashGrid::CellOf(b.x1 + pad, invCellSize_), y1 = CellHashGrid::CellOf(b.y1 + pad, invCellSize_);
    if ((int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1) > kMaxCells) {
        for (ProxyId t = 0; t < hot_.size(); ++t)
            if (hot_[t].flags & kExamined) f(t);
        return;
    }
    for (int32_t iy = y0; iy <= y1; ++iy)
        for (int32_t ix = x0; ix <= x1; ++ix) targetGrid_.ForEachInCell(ix, iy, f);
    for (ProxyId t : wideTargets_) f(t);
}

void TriggerSolver::DropContactsOf(ProxyId area) {
    uint16_t& f = hot_[area].flags;
    if (!(f & kAreaRegistered)) return;
    if (areaContacts_[area] > 0) {
        ForTargetsNear(BoundsOf(areas_.Shape(areaSlot_[area])), [&](ProxyId t) {
            if (DropInside(t, area)) --areaContacts_[area];
        });
        assert(areaContacts_[area] == 0);
    }
    areas_.Erase(areaSlot_[area]);
    f &= ~kAreaRegistered;
}

// Phase one of a Step: an area that appeared, changed outline or moved breaks the zones of the
// proxies around it (at its old place and its new one).
void TriggerSolver::UpdateArea(ProxyId a) {
    uint16_t& f = hot_[a].flags;
    if (!(f & kAreaQueued)) return;
    f &= ~kAreaQueued;
    if ((f & (kEnabled | kTrigger)) != (kEnabled | kTrigger)) return;
    PreparedShape& s = shape_[a];
    s.cx = hot_[a].cx;
    s.cy = hot_[a].cy;
    const bool fresh = f & kAreaFresh;
    const Box nb = BoundsOf(s);
    const PreparedShape old = fresh ? s : areas_.Shape(areaSlot_[a]);
    const Box ob = BoundsOf(old);
    float shrink = -1; // < 0: look again outright
    if (!(f & (kAreaFresh | kAreaReshaped))) {
        const float dx = s.cx - old.cx, dy = s.cy - old.cy;
        if (dx == 0 && dy == 0) return;
        shrink = std::sqrt(dx * dx + dy * dy) * (1 + kSlackRel) + kSlackAbs;
    }
    f &= ~(kAreaFresh | kAreaReshaped);
    if (fresh) {
        areaSlot_[a] = areas_.Insert(a, s, areaMask_[a], hot_[a].owner);
        f |= kAreaRegistered;
    } else {
        areas_.Move(areaSlot_[a], s);
    }
    const uint32_t layerMask = areaMask_[a], owner = hot_[a].owner;
    auto reaches = [&](const SafeZone& z, const PreparedShape& t, const Box& b) {
        const float gx = t.ex + z.length + z.radius, gy = t.ey + z.length + z.radius;
        return z.x - gx <= b.x1 && z.x + gx >= b.x0 && z.y - gy <= b.y1 && z.y + gy >= b.y0;
    };
    const uint32_t v = NextVisit();
    auto touch = [&](ProxyId t) {
        if (visit_[t] == v) return;
        visit_[t] = v;
        Hot& h = hot_[t];
        if (t == a || (h.flags & kDirty) || (h.layer & layerMask) == 0 || h.owner == owner) return;
        if (!reaches(h.zone, shape_[t], ob) && !reaches(h.zone, shape_[t], nb)) return;
        // Every point of the thinner capsule keeps `shrink` of room inside the old one.
        h.zone.radius = shrink < 0 ? -1 : h.zone.radius - shrink;
        if (!h.zone.Holds(h.cx, h.cy)) MarkDirty(t);
    };
    ForTargetsNear(ob, touch);
    if (!(nb.x0 == ob.x0 && nb.y0 == ob.y0 && nb.x1 == ob.x1 && nb.y1 == ob.y1)) ForTargetsNear(nb, touch);
}

// Phase two: a proxy that left its zone is tested against every area near it.
void TriggerSolver::Examine(ProxyId t, float fromX, float fromY) {
    Hot& h = hot_[t];
    PreparedShape s;
    if (h.kind == Shape::Kind::Circle) {
        s.radius = s.ex = s.ey = h.radius; // all a round proxy needs, without touching shape_
    } else {
        s = shape_[t];
    }
    s.cx = h.cx;
    s.cy = h.cy;
    const uint32_t layer = h.layer, owner = h.owner;
    const bool round = s.kind == Shape::Kind::Circle;
    const Box q = BoundsOf(s, maxReach_);
    float clearance = maxReach_, widest = 0;
    candidates_.clear();
    AreaIndex::RoundRun run;
    AreaIndex::Ground within;
    const float room = areas_.Gather(s.cx, s.cy, s.ex, s.ey, run, candidates_, within);
    const size_t most = candidates_.size() + run.count;
    // Written by index and counted without branching on the verdict, which is a coin toss.
    if (found_.size() < most) {
        found_.resize(most);
        extras_.resize(most);
    }
    const size_t words = (run.count + 63) / 64;
    if (foundBits_.size() < words) foundBits_.resize(words);
    uint64_t* foundBits = foundBits_.data();
    std::fill(foundBits, foundBits + words, uint64_t{0});
    near_.Reserve(most + 8); // the round run is written four at a time, and walked eight
    // Among many near areas, the walk along the heading looks at the close ones first.
    closeFirst_ = most > kCloseFirstAt;
    if (closeFirst_) close_.Reserve(most + 8); // packed eight lanes at a time
    close_.count = 0;
    // Areas found outside the round run, in the order met.
    ProxyId* extras = extras_.data();
    size_t extraCount = 0;
    near_.count = 0;
    if (round)
        clearance = closeFirst_ ? ProbeRoundRun<true>(run, t, s, layer, owner, clearance, foundBits)
                                : ProbeRoundRun<false>(run, t, s, layer, owner, clearance, foundBits);
    // A walker in a table cell usually has no other areas to look at: the probe of one area at a
    // time is only set up when there are.
    if (!round || !candidates_.empty()) {
        auto probe = [&](uint32_t slot) {
            const AreaIndex::Keys& k = areas_.KeysOf(slot);
            if (k.id == t || (k.mask & layer) == 0 || k.owner == owner) return;
            ShapeProbe p;
            float ox = 0, oy = 0, rs = -1;
            if (round && k.round) {
                // ProbeShapes' circle case, spelled out so this loop stays tight.
                const float dx = s.cx - k.x, dy = s.cy - k.y;
                rs = k.radius + s.radius;
                const float d2 = dx * dx + dy * dy;
                p = {d2 <= rs * rs, std::fabs(std::sqrt(d2) - rs)};
                ox = dx;
                oy = dy;
            } else {
                const PreparedShape& as = areas_.Shape(slot);
                // Beyond any zone's reach: it cannot matter before the next look.
                if (as.cx + as.ex < q.x0 || as.cx - as.ex > q.x1 || as.cy + as.ey < q.y0 || as.cy - as.ey > q.y1) return;
                p = ProbeShapes(as, s);
                widest = std::max(widest, as.ex + as.ey);
            }
            clearance = std::min(clearance, p.clearance);
            extras[extraCount] = k.id;
            extraCount += p.overlap;
            near_.Append(ox, oy, rs, p.clearance);
            if (closeFirst_ && p.clearance < closeClearance_) close_.Append(ox, oy, rs, p.clearance);
        };
        if (!round)
            for (uint32_t k = 0; k < run.count; ++k)
                if (run.mask[k] != 0) probe(run.slot[k]);
        for (const uint32_t slot : candidates_) probe(slot);
    }
    clearance = std::min(clearance, room);
    widest = std::max(widest, s.ex + s.ey + 2 * maxReach_);

    Seen& seen = seen_[t];
    const bool byRun = round && run.cell != AreaIndex::kNoCell && run.count <= Seen::kRunBits && extraCount == 0;
    if (byRun && seen.runCell == run.cell && seen.runBuild == areas_.Build()) {
        // Looked at again from the same cell: what changed is the difference of the bits.
        uint32_t count = seen.count;
        bool changed = false;
        for (size_t w = 0; w < words; ++w) {
            const uint64_t now = foundBits[w], was = seen.runBits[w];
            if (now == was) continue;
            changed = true;
            const ProxyId* ids = run.id + 64 * w;
            for (uint64_t b = now & ~was; b; b &= b - 1) {
                const ProxyId a = ids[__builtin_ctzll(b)];
                enters_.push_back({a, t, true});
                ++areaContacts_[a];
                ++count;
            }
            for (uint64_t b = was & ~now; b; b &= b - 1) {
                const ProxyId a = ids[__builtin_ctzll(b)];
                leaves_.push_back({a, t, false});
                --areaContacts_[a];
                --count;
            }
            seen.runBits[w] = now;
        }
        // Bits kept since they were last written out already name this run, and the loop above
        // has brought them up to date.
        if (changed && seen.listStale)
            seen.count = count;
        else if (changed)
            KeepAsBits(t, run, foundBits, count);
    } else {
        ProxyId* found = found_.data();
        size_t foundCount = round ? IdsOfBits(run, foundBits, found) : 0;
        std::copy(extras, extras + extraCount, found + foundCount);
        foundCount += extraCount;
        const ProxyId* was = InsideIds(t, oldScratch_);
        const ProxyId* wasEnd = was + seen.count;
        // Looked at again from the same cell, a proxy meets its areas in the same order, so an
        // unchanged list is spotted without the general comparison.
        const bool same = foundCount == seen.count && std::equal(found, found + foundCount, was);
        if (!same) {
            const uint32_t m = NextMark();
            for (const ProxyId* a = was; a != wasEnd; ++a) mark_[*a] = m;
            for (size_t i = 0; i < foundCount; ++i) {
                const ProxyId a = found[i];
                if (mark_[a] == m) {
                    mark_[a] = 0; // still inside
                } else {
                    enters_.push_back({a, t, true});
                    ++areaContacts_[a];
                }
            }
            for (const ProxyId* a = was; a != wasEnd; ++a) {
                if (mark_[*a] == m) {
                    leaves_.push_back({*a, t, false});
                    --areaContacts_[*a];
                }
            }
        }
        if (byRun)
            KeepAsBits(t, run, foundBits, uint32_t(foundCount));
        else if (!same || seen.listStale)
            SetInside(t, found, foundCount);
    }

    const float slack = kSlackAbs + kSlackRel * (std::fabs(s.cx) + std::fabs(s.cy) + widest);
    SafeZone& z = h.zone;
    // A heading is worth trying unless the last one failed: the proxy left its capsule sideways
    // or backwards rather than past the far end. Then the step that took it out is the better
    // guess (it has just turned a corner, say).
    float hx = s.cx - z.x, hy = s.cy - z.y;
    float drift = std::sqrt(hx * hx + hy * hy);
    bool tryHeading = (h.flags & kExamined) && drift > slack && (z.length == 0 || hx * z.ux + hy * z.uy > z.length);
    if (!tryHeading) {
        const float sx = s.cx - fromX, sy = s.cy - fromY, step = std::sqrt(sx * sx + sy * sy);
        if (step > slack) { // false without a step (NaN)
            tryHeading = true;
            hx = sx;
            hy = sy;
            drift = step;
        }
    }
    const float disc = std::max(clearance - slack, 0.0f);
    z = SafeZone{s.cx, s.cy, 0, 0, 0, disc};
    if (tryHeading && disc > 0) {
        // Narrower than the disc, so the capsule can stretch towards the nearest outline too.
        const float inv = 1.0f / drift;
        SafeZone capsule{s.cx, s.cy, hx * inv, hy * inv, 0, std::min(0.5f * disc, capsuleRadius_)};
        const float along = std::max(room, RoomAlong(within, s, capsule));
        capsule.length = ReachAlong(capsule, std::min(along, maxReach_), slack, disc);
        if (capsule.length + capsule.radius > disc) z = capsule;
    }
    RegisterTarget(t, s);
}

// The verdict is the same expression as ProbeShapes' circle case, lane by lane, so it agrees
// with the reference bit for bit. Every entry of the run goes to near_, one that does not see the
// proxy (or left the table) with an infinite clearance, which nothing downstream acts on.
template <bool kClose>
float TriggerSolver::ProbeRoundRun(const AreaIndex::RoundRun& run, ProxyId t, const PreparedShape& s,
                                   uint32_t layer, uint32_t owner, float clearance, uint64_t* foundBits) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float px = s.cx, py = s.cy, pr = s.radius;
    float* nx = near_.ox.data() + near_.count;
    float* ny = near_.oy.data() + near_.count;
    float* nr = near_.rs.data() + near_.count;
    float* nc = near_.clearance.data() + near_.count;
    uint32_t k = 0;
#if defined(__SSE2__)
    const __m128 vx = _mm_set1_ps(px), vy = _mm_set1_ps(py), vr = _mm_set1_ps(pr), inf = _mm_set1_ps(kInf);
    const __m128 sign = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128i vlayer = _mm_set1_epi32(int32_t(layer)), vowner = _mm_set1_epi32(int32_t(owner));
    const __m128i vid = _mm_set1_epi32(int32_t(t)), zero = _mm_setzero_si128();
    __m128 least = _mm_set1_ps(clearance);
    const __m128 close = _mm_set1_ps(closeClearance_);
#if SIEGELINE_TRIGGER_WIDE
    if (run.count >= 8 && HasWideLanes()) {
        float* const closeLists[4] = {close_.ox.data(), close_.oy.data(), close_.rs.data(), close_.clearance.data()};
        auto* probe = (hot_[t].flags & kTrigger) ? ProbeEight<true> : ProbeEight<false>;
        k = probe(run, px, py, pr, layer, owner, t, closeClearance_, nx, ny, nr, nc, reinterpret_cast<uint8_t*>(foundBits),
                  kClose ? closeLists : nullptr, &close_.count, least);
    }
#endif
    for (; k + 4 <= run.count; k += 4) {
        const __m128 dx = _mm_sub_ps(vx, _mm_loadu_ps(run.x + k));
        const __m128 dy = _mm_sub_ps(vy, _mm_loadu_ps(run.y + k));
        const __m128 rs = _mm_add_ps(_mm_loadu_ps(run.radius + k), vr);
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        const __m128 overlap = _mm_cmple_ps(d2, _mm_mul_ps(rs, rs));
        const __m128 c = _mm_and_ps(_mm_sub_ps(_mm_sqrt_ps(d2), rs), sign);
        const __m128i unseen =
            _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(run.mask + k)), vlayer), zero),
                         _mm_or_si128(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(run.owner + k)), vowner),
                                      _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(run.id + k)), vid)));
        const __m128 skip = _mm_castsi128_ps(unseen);
        const __m128 cs = _mm_or_ps(_mm_andnot_ps(skip, c), _mm_and_ps(skip, inf));
        least = _mm_min_ps(cs, least); // (c < least) ? c : least, as std::min(least, c)
        _mm_storeu_ps(nx + k, dx);
        _mm_storeu_ps(ny + k, dy);
        _mm_storeu_ps(nr + k, rs);
        _mm_storeu_ps(nc + k, cs);
        foundBits[k >> 6] |= uint64_t(unsigned(_mm_movemask_ps(_mm_andnot_ps(skip, overlap)))) << (k & 63);
        if constexpr (kClose) {
            for (int bits = _mm_movemask_ps(_mm_cmplt_ps(cs, close)); bits; bits &= bits - 1) {
                const uint32_t j = k + uint32_t(__builtin_ctz(unsigned(bits)));
                close_.Append(nx[j], ny[j], nr[j], nc[j]);
            }
        }
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, least);
    clearance = std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
#endif
    for (; k < run.count; ++k) {
        const float dx = px - run.x[k], dy = py - run.y[k], rs = run.radius[k] + pr;
        const float d2 = dx * dx + dy * dy;
        const bool seen = (run.mask[k] & layer) != 0 && run.owner[k] != owner && run.id[k] != t;
        const float c = seen ? std::fabs(std::sqrt(d2) - rs) : kInf;
        clearance = std::min(clearance, c);
        nx[k] = dx;
        ny[k] = dy;
        nr[k] = rs;
        nc[k] = c;
        if (kClose && c < closeClearance_) close_.Append(dx, dy, rs, c);
        foundBits[k >> 6] |= uint64_t(seen && d2 <= rs * rs) << (k & 63);
    }
    near_.count += run.count;
    return clearance;
}

// How far a capsule may run, its radius included, while the proxy's box stays on the ground
// whose areas were all listed. The radial room holds in every direction; this one is often longer
// towards the far side of the cell.
float TriggerSolver::RoomAlong(const AreaIndex::Ground& within, const PreparedShape& s, const SafeZone& z) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
#if defined(__SSE2__)
    // Which sides of the ground a heading runs to is a coin toss from one walker to the next, so
    // both axes go side by side and are chosen by mask, not by branch; the same operations on
    // the same values as below, so the same floats.
    const __m128 u = _mm_setr_ps(z.ux, z.uy, 1, 1), zr = _mm_set1_ps(z.radius), zero = _mm_setzero_ps();
    const __m128 c = _mm_setr_ps(s.cx, s.cy, 0, 0), e = _mm_setr_ps(s.ex, s.ey, 0, 0);
    const __m128 up = _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(_mm_setr_ps(within.x1, within.y1, 0, 0), e), zr), c);
    const __m128 down = _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_setr_ps(within.x0, within.y0, 0, 0), e), zr), c);
    const __m128 pos = _mm_cmpgt_ps(u, zero), moving = _mm_or_ps(pos, _mm_cmplt_ps(u, zero));
    const __m128 l = _mm_div_ps(_mm_or_ps(_mm_and_ps(pos, up), _mm_andnot_ps(pos, down)), u);
    const __m128 lim = _mm_or_ps(_mm_and_ps(moving, l), _mm_andnot_ps(moving, _mm_set1_ps(kInf)));
    const float lx = _mm_cvtss_f32(lim), ly = _mm_cvtss_f32(_mm_shuffle_ps(lim, lim, 1));
#else
    float lx = kInf, ly = kInf;
    if (z.ux > 0) lx = (within.x1 - s.ex - z.radius - s.cx) / z.ux;
    if (z.ux < 0) lx = (within.x0 + s.ex + z.radius - s.cx) / z.ux;
    if (z.uy > 0) ly = (within.y1 - s.ey - z.radius - s.cy) / z.uy;
    if (z.uy < 0) ly = (within.y0 + s.ey + z.radius - s.cy) / z.uy;
#endif
    return std::min(lx, ly) + z.radius;
}

// How far along its heading a proxy just examined may go, keeping its zone's radius around it,
// before some near area could see it differently. Circle pairs get the exact ray distance;
// anything with a box falls back to the pair's clearance. The zone stays within `room`, since
// areas beyond it were never looked at. Each pair's limit is worked out on its own and the least
// kept, so the pairs go four at a time; a pair already on its outline stops the walk. The walk
// only matters if it beats the disc of radius `disc`: once it cannot (the least so far fails,
// and more pairs only lower it), that least is the answer.
float TriggerSolver::ReachAlong(const SafeZone& z, float room, float slack, float disc) const {
    const float start = room - z.radius;
    if (!(start > 0)) return start - slack;
#if SIEGELINE_TRIGGER_WIDE
    if (HasWideLanes())
        return ReachAlongWide({close_.ox.data(), close_.oy.data(), close_.rs.data(), close_.clearance.data(), close_.count},
                              {near_.ox.data(), near_.oy.data(), near_.rs.data(), near_.clearance.data(), near_.count},
                              closeFirst_, closeClearance_, z.radius, z.ux, z.uy, start, slack, disc);
#endif
    float reach = start;
    bool stuck = false;
    if (closeFirst_) {
        // A pair further out than the close clearance cannot stop the walk short of that, so if
        // the close ones already stop it there, the rest need not be looked at. A pair on its
        // outline is always a close one.
        if (!Walk(close_, z, slack, start, disc, reach, stuck)) return reach;
        if (!(reach > closeClearance_ - z.radius - slack)) return stuck ? std::min(reach - slack, 0.0f) : reach - slack;
    }
    if (!Walk(near_, z, slack, start, disc, reach, stuck)) return reach;
    return stuck ? std::min(reach - slack, 0.0f) : reach - slack;
}

// Lowers `reach` to the least limit of the listed pairs that bind within `start`; sets `stuck`
// for a pair already on its outline. Returns false, with `reach` set to the answer, as soon as the
// walk can no longer beat the disc.
bool TriggerSolver::Walk(const NearList& n, const SafeZone& z, float slack, float start, float disc, float& reach,
                         bool& stuck) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 zr = _mm_set1_ps(z.radius), sl = _mm_set1_ps(slack), st = _mm_set1_ps(start);
    const __m128 ux = _mm_set1_ps(z.ux), uy = _mm_set1_ps(z.uy), zero = _mm_setzero_ps(), inf = _mm_set1_ps(kInf);
    const __m128 neg = _mm_castsi128_ps(_mm_set1_epi32(int32_t(0x80000000u)));
    const __m128 abs = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    auto select = [](__m128 m, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); };
    __m128 least = _mm_set1_ps(reach), stuckLanes = zero;
    auto lowest = [](__m128 v) {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v);
        return std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
    };
#if SIEGELINE_TRIGGER_WIDE
    if (n.count > 0 && HasWideLanes() &&
        !WalkEight(n.ox.data(), n.oy.data(), n.rs.data(), n.clearance.data(), n.count, z.radius, z.ux, z.uy, slack,
                   start, disc, least, stuckLanes, i, reach))
        return false;
#endif
    for (; i + 4 <= n.count; i += 4) {
        if ((i & 12) == 12) {
            const float sofar = lowest(least) - slack;
            if (!(sofar + z.radius > disc)) {
                reach = sofar;
                return false;
            }
        }
        const __m128 ox = _mm_loadu_ps(n.ox.data() + i), oy = _mm_loadu_ps(n.oy.data() + i);
        const __m128 rs = _mm_loadu_ps(n.rs.data() + i);
        const __m128 clear = _mm_sub_ps(_mm_sub_ps(_mm_loadu_ps(n.clearance.data() + i), zr), sl);
        const __m128 binds = _mm_cmplt_ps(clear, st);
        const __m128 box = _mm_cmplt_ps(rs, zero);
        const __m128 b = _mm_xor_ps(_mm_add_ps(_mm_mul_ps(ox, ux), _mm_mul_ps(oy, uy)), neg);
        const __m128 c2 = _mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy));
        const __m128 inside = _mm_cmple_ps(c2, _mm_mul_ps(rs, rs));
        const __m128 r = select(inside, _mm_sub_ps(_mm_sub_ps(rs, zr), sl), _mm_add_ps(_mm_add_ps(rs, zr), sl));
        const __m128 k = _mm_sub_ps(_mm_mul_ps(r, r), c2);
        const __m128 on = select(inside, _mm_or_ps(_mm_cmple_ps(r, zero), _mm_cmple_ps(k, zero)), _mm_cmpge_ps(k, zero));
        const __m128 d = _mm_add_ps(_mm_mul_ps(b, b), k);
        const __m128 past = _mm_andnot_ps(inside, _mm_or_ps(_mm_cmple_ps(b, zero), _mm_cmplt_ps(d, zero)));
        const __m128 root = _mm_sqrt_ps(_mm_max_ps(d, zero));
        const __m128 exit = _mm_add_ps(b, root);
        const __m128 meet = _mm_div_ps(_mm_and_ps(k, abs), _mm_add_ps(root, _mm_and_ps(b, abs)));
        const __m128 ray = select(_mm_or_ps(on, past), inf, select(_mm_and_ps(inside, _mm_cmpgt_ps(b, zero)), exit, meet));
        least = _mm_min_ps(select(binds, select(box, clear, ray), inf), least);
        stuckLanes = _mm_or_ps(stuckLanes, _mm_and_ps(binds, _mm_andnot_ps(box, on)));
    }
    reach = lowest(least);
    stuck = stuck || _mm_movemask_ps(stuckLanes) != 0;
#endif
    for (; i < n.count; ++i) {
        // Every outline of this pair is at least its clearance away: it cannot cut the walk shorter.
        const float clear = n.clearance[i] - z.radius - slack;
        if (!(clear < start)) continue;
        const float ox = n.ox[i], oy = n.oy[i], rs = n.rs[i];
        if (rs < 0) {
            reach = std::min(reach, clear); // a pair with a box: its clearance is all there is
            continue;
        }
        // The walk may not come within the radius of the outline: inside, it must stay within the
        // outline shrunk by the radius; outside, it must not reach the outline grown by it. Both
        // are where the ray meets a circle of radius r around the area, at t with
        // t^2 - 2bt - k = 0, k = r^2 - c2, so they share one square root.
        const float b = -(ox * z.ux + oy * z.uy), c2 = ox * ox + oy * oy;
        const bool inside = c2 <= rs * rs;
        const float r = inside ? rs - z.radius - slack : rs + z.radius + slack;
        const float k = r * r - c2; // > 0 inside, < 0 outside, unless already on it
        if (inside ? (r <= 0 || k <= 0) : k >= 0) {
            stuck = true;
            continue;
        }
        const float d = b * b + k;
        if (!inside && (b <= 0 || d < 0)) continue; // heading away, or passing by
        const float root = std::sqrt(d);
        // Inside the exit b + root, outside the first meeting b - root, in forms without
        // cancellation.
        reach = std::min(reach, inside && b > 0 ? b + root : std::fabs(k) / (root + std::fabs(b)));
    }
    return true;
}

void TriggerSolver::Step(std::vector<ContactEvent>& out) {
    enters_.clear();
    leaves_.clear();
    for (ProxyId a : areaQueue_) UpdateArea(a);
    areaQueue_.clear();
    if (areas_.RebuildDue()) WriteOutAllStale(); // while the runs the bits refer to still exist
    areas_.Maintain();
    lastExamined_ = 0;
    // The proxies to examine are scattered over the arrays, and in a big crowd their lines have
    // left the cache since the shapes were pushed; they are asked for a few examinations ahead,
    // so the misses overlap instead of queueing.
    constexpr size_t kAhead = 4;
    auto ask = [&](ProxyId n) {
        __builtin_prefetch(&hot_[n]);
        __builtin_prefetch(&seen_[n]);
    };
    for (size_t i = 0; i < std::min(kAhead, dirty_.size()); ++i) ask(dirty_[i].id);
    for (size_t i = 0; i < dirty_.size(); ++i) {
        const ProxyId t = dirty_[i].id;
        if (i + kAhead < dirty_.size()) ask(dirty_[i + kAhead].id);
        if (i + kAhead / 2 < dirty_.size()) {
            // Its first line has had time to arrive: now what it says the look will read.
            const ProxyId n = dirty_[i + kAhead / 2].id;
            // (Bits are read from the first line; a list, only if it is up to date.)
            const Seen& next = seen_[n];
            if (!next.listStale && next.count <= Seen::kInline) {
                __builtin_prefetch(next.inside);
            } else if (!next.listStale) {
                const ProxyId* list = overflowStore_.data() + next.overflowAt;
                for (uint32_t at = 0; at < next.count; at += 64 / sizeof(ProxyId)) __builtin_prefetch(list + at);
            }
            // And the run of areas it will be tested against, from where it is now.
            areas_.PrefetchRunAt(hot_[n].cx, hot_[n].cy);
        }
        uint16_t& f = hot_[t].flags;
        if (!(f & kDirty)) continue;
        f &= ~kDirty;
        if (!(f & kEnabled)) continue;
        Examine(t, dirty_[i].fromX, dirty_[i].fromY);
        ++lastExamined_;
    }
    dirty_.clear();
    AppendByAreaThenOther(leaves_, out);
    AppendByAreaThenOther(enters_, out);
}

void TriggerSolver::HitTest(Vec2 point, uint32_t layerMask, std::vector<ProxyId>& out) const {
    for (ProxyId id = 0; id < hot_.size(); ++id) {
        const Hot& h = hot_[id];
        if ((h.flags & (kEnabled | kTrigger)) != kEnabled || (h.layer & layerMask) == 0) continue;
        PreparedShape s = shape_[id];
        s.cx = h.cx;
        s.cy = h.cy;
        if (ShapeContains(s, point)) out.push_back(id);
    }
}

bool TriggerSolver::InContact(ProxyId area, ProxyId other) const {
    if (other >= seen_.size()) return false;
    if (const Seen& seen = seen_[other]; seen.listStale) {
        const AreaIndex::RoundRun run = areas_.RunOf(seen.runCell);
        for (uint32_t w = 0, words = (run.count + 63) / 64; w < words; ++w)
            for (uint64_t b = seen.runBits[w]; b; b &= b - 1)
                if (run.id[64 * w + uint32_t(__builtin_ctzll(b))] == area) return true;
        return false;
    }
    return std::find(InsideBegin(other), InsideEnd(other), area) != InsideEnd(other);
}

} // namespace platform

