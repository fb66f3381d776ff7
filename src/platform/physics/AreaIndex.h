#pragma once
// The trigger areas, laid out for the question asked thousands of times a frame: which areas
// lie near this proxy? Areas hardly ever change, so they sit in a dense table of map cells, each
// cell listing in one contiguous run every area within `pad` of it. A proxy no wider than the
// pad, whose centre lies in a cell, finds all its candidates in that one run. Areas that appeared
// or changed cells since the table was built wait in a short list every query also reads, until
// there are enough of them to rebuild the table.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/CellHashGrid.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/PreparedShape.h"

namespace platform {

class AreaIndex {
public:
    // Per slot, in flat arrays: what filtering and the round-against-round test read, densely.
    struct Keys {
        float x, y, radius; // radius: of the bounding circle, exact for round areas
        uint32_t mask, owner;
        ProxyId id;
        bool round;
    };

    AreaIndex(float cellSize, float pad);

    // Returns the area's slot, stable until Erase.
    uint32_t Insert(ProxyId id, const PreparedShape& shape, uint32_t mask, uint32_t owner);
    void Move(uint32_t slot, const PreparedShape& shape); // any change of outline or place
    void Erase(uint32_t slot);
    const PreparedShape& Shape(uint32_t slot) const { return shapes_[slot]; }
    const Keys& KeysOf(uint32_t slot) const { return keys_[slot]; }

    // Rebuilds the table when the waiting list or the dead entries have grown too long, or when
    // areas have waited through a while of calls without another coming. Called once a step.
    void Maintain();

    // The round areas of one table cell by value, in parallel arrays, so the commonest test reads
    // a few dense runs instead of hopping through slots. Entries of areas that left the table
    // since it was built stay, with mask 0. A run's length is a multiple of kRoundGroup, filled
    // up with entries of mask 0 and slot kNoSlot.
    static constexpr uint32_t kRoundGroup = 4;
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
    struct RoundRun {
        const float* x = nullptr;
        const float* y = nullptr;
        const float* radius = nullptr;
        const uint32_t* mask = nullptr;
        const uint32_t* owner = nullptr;
        const ProxyId* id = nullptr;
        const uint32_t* slot = nullptr;
        uint32_t count = 0;
        uint32_t cell = kNoCell; // which table cell, or kNoCell
    };
    static constexpr uint32_t kNoCell = 0xFFFFFFFFu;
    // Counts the table's rebuilds: a cell index and a position in its run keep naming the same
    // entry until the next one.
    uint32_t Build() const { return build_; }
    // The round run of a cell that Gather returned during the current build.
    RoundRun RunOf(uint32_t cell) const;
    // Asks for the lines of the round run that Gather would answer a small box centred at
    // (cx, cy) with, for a caller that knows where its next few looks are.
    void PrefetchRunAt(float cx, float cy) const;
    // Whether the next Maintain rebuilds the table.
    bool RebuildDue() const;

    // Lists every area whose bounds come within `pad` of the box (and maybe a few more), each
    // once, and returns how far the box may move, in any direction, before it could touch an
    // area not listed: the pad, or more for a box small enough to be answered from the cell its
    // centre is in. Then that cell's round areas come back as `run`, the rest as slots appended
    // to `out`; otherwise `run` is empty.
    // `within` receives the ground the box may cover, all of it, with what was listed still
    // complete: the cell grown by the pad, or the returned distance around the box.
    struct Ground {
        float x0, y0, x1, y1;
    };
    float Gather(float cx, float cy, float ex, float ey, RoundRun& run, std::vector<uint32_t>& out, Ground& within);

private:
    enum class Where : uint8_t { Free, Table, Loose, Wide };
    struct CellRange {
        int32_t x0, y0, x1, y1;
        int64_t Count() const { return (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1); }
        bool operator==(const CellRange&) const = default;
    };

    // Cells within the pad of the area's bounds.
    CellRange RangeOf(const PreparedShape& s, float invCell) const;
    static float KeyRadius(const PreparedShape& s);
    bool IsWide(const PreparedShape& s) const;
    void Place(uint32_t slot, Where where);
    void Unplace(uint32_t slot);
    void Rebuild();
    // Whether the box is answered from one table cell, and which (may lie outside the table).
    bool OwnCell(float cx, float cy, float ex, float ey, int32_t& ix, int32_t& iy, float& reach, Ground& within) const;
    void GatherWide(float cx, float cy, float ex, float ey, std::vector<uint32_t>& out);
    // Visits the round entries the table holds for `slot` (in every cell of its range).
    template <class F>
    void ForRoundEntries(uint32_t slot, F&& f);

    float cellSize_, pad_;
    std::vector<PreparedShape> shapes_;
    std::vector<Keys> keys_;
    std::vector<Where> where_;
    std::vector<CellRange> tableRange_; // per slot, for areas in the table
    std::vector<uint32_t> listAt_;      // per slot, index in loose_ or wide_
    std::vector<uint32_t> visit_;
    uint32_t stamp_ = 0;
    std::vector<uint32_t> freeSlots_, loose_, wide_;
    size_t live_ = 0, deadInTable_ = 0;
    uint32_t build_ = 0;
    uint32_t quiet_ = 0; // Maintain calls since an area last joined the waiting list

    // The table: cells [tx0_, tx0_ + tw_) x [ty0_, ty0_ + th_), row-major.
    float tableInvCell_ = 1, tableCell_ = 1;
    int32_t tx0_ = 0, ty0_ = 0, tw_ = 0, th_ = 0;
    // Per cell, the areas that are not round, as slots, and the round ones by value. A look
    // reads one cell's run whole, so each cell keeps its run's values in one block and its keys
    // in another (each a few lines, side by side) rather than a line in each of seven arrays.
    struct CellStart {
        uint32_t areas;  // offset into cellAreas_
        uint32_t rounds; // entries before this cell's run
    };
    std::vector<CellStart> start_; // tw_ * th_ + 1, both offsets side by side: one line a look
    std::vector<uint32_t> cellAreas_;
    static constexpr size_t kRoundValues = 3, kRoundKeys = 4;
    // A cell whose run of n entries comes after r entries of the cells before it keeps n x's,
    // then n y's, then n radii from kRoundValues * r in the values, and n masks, owners, ids and
    // slots from kRoundKeys * r in the keys.
    std::vector<float> roundValues_;
    std::vector<uint32_t> roundKeys_;
    struct RoundCell {
        float *x, *y, *radius;
        uint32_t *mask, *owner, *id, *slot;
        uint32_t count;
    };
    RoundCell CellOfRound(uint32_t c);
    std::vector<uint8_t> tableRound_; // per slot: in the round arrays rather than cellAreas_
    std::vector<uint32_t> tableSlots_; // every slot the table was built with
    std::vector<uint32_t> fill_, roundFill_;
};

// Inline: every examination asks, and for a walker the answer is a few loads and sums.
inline bool AreaIndex::OwnCell(float cx, float cy, float ex, float ey, int32_t& ix, int32_t& iy, float& reach,
                               Ground& within) const {
    reach = pad_;
    if (tw_ <= 0 || ex > pad_ || ey > pad_) return false;
    // Both terms lie within +-2^28, so their difference cannot overflow.
    auto cell = [&](float v, int32_t lo, int32_t n) {
        return std::min(std::max(CellHashGrid::FloorClamped(v * tableInvCell_) - lo, -1), n);
    };
    // The room left between the box and the edge of its cell grown by the pad.
    ix = cell(cx, tx0_, tw_);
    iy = cell(cy, ty0_, th_);
    const float size = tableCell_;
    const float x0 = float(ix + tx0_) * size - pad_, y0 = float(iy + ty0_) * size - pad_;
    const float room = std::min(std::min(cx - ex - x0, x0 + size + 2 * pad_ - (cx + ex)),
                                std::min(cy - ey - y0, y0 + size + 2 * pad_ - (cy + ey)));
    if (room <= 0) return false;
    reach = room;
    within = {x0, y0, x0 + size + 2 * pad_, y0 + size + 2 * pad_};
    return true;
}

inline AreaIndex::RoundRun AreaIndex::RunOf(uint32_t c) const {
    const uint32_t r0 = start_[c].rounds, n = start_[c + 1].rounds - r0;
    const float* const v = roundValues_.data() + size_t(kRoundValues) * r0;
    const uint32_t* const k = roundKeys_.data() + size_t(kRoundKeys) * r0;
    return {v, v + n, v + 2 * n, k, k + n, k + 2 * n, k + 3 * n, n, c};
}

inline void AreaIndex::PrefetchRunAt(float cx, float cy) const {
    const uint32_t ix = uint32_t(CellHashGrid::FloorClamped(cx * tableInvCell_) - tx0_);
    const uint32_t iy = uint32_t(CellHashGrid::FloorClamped(cy * tableInvCell_) - ty0_);
    if (ix >= uint32_t(tw_) || iy >= uint32_t(th_)) return; // outside the table (or none): no run
    const size_t c = size_t(iy) * size_t(tw_) + ix;
    const uint32_t r0 = start_[c].rounds, n = start_[c + 1].rounds - r0;
    // The values and the first three rows of keys (mask, owner, id) are each 12 bytes an entry.
    const char* const values = reinterpret_cast<const char*>(roundValues_.data() + kRoundValues * r0);
    const char* const keys = reinterpret_cast<const char*>(roundKeys_.data() + kRoundKeys * r0);
    for (size_t at = 0; at < 12 * size_t(n); at += 64) {
        __builtin_prefetch(values + at);
        __builtin_prefetch(keys + at);
    }
}

inline float AreaIndex::Gather(float cx, float cy, float ex, float ey, RoundRun& run, std::vector<uint32_t>& out,
                                Ground& within) {
    run = RoundRun{};
    int32_t ix = 0, iy = 0;
    float reach = pad_;
    if (OwnCell(cx, cy, ex, ey, ix, iy, reach, within)) {
        // That cell's runs hold every area within the pad of the cell, so of the box too; a cell
        // outside the table has none.
        if (ix >= 0 && ix < tw_ && iy >= 0 && iy < th_) {
            const size_t c = size_t(iy) * size_t(tw_) + size_t(ix);
            for (uint32_t k = start_[c].areas, end = start_[c + 1].areas; k < end; ++k) {
                const uint32_t slot = cellAreas_[k];
                if (where_[slot] == Where::Table) out.push_back(slot);
            }
            run = RunOf(uint32_t(c));
        }
    } else {
        GatherWide(cx, cy, ex, ey, out);
        within = {cx - ex - reach, cy - ey - reach, cx + ex + reach, cy + ey + reach};
    }
    // Both are nearly always empty, and this runs once per look.
    if (!loose_.empty()) out.insert(out.end(), loose_.begin(), loose_.end());
    if (!wide_.empty()) out.insert(out.end(), wide_.begin(), wide_.end());
    return reach;
}

} // namespace platform
