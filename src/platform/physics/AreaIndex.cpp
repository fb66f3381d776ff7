/*
 * Keeps each live area in one of three places, recorded in where_: the cell table, the waiting
 * list loose_ or the list wide_. Insert and Move put new or displaced areas on a list, where
 * Gather finds them at once; Maintain later has Rebuild fold the waiting ones into a fresh table.
 * Between rebuilds the table's layout is fixed, so an area leaving it is not cut out: where_ stops
 * naming the table for that slot and its round copies get mask 0. Slots index all the per-slot
 * arrays alike, and freed ones are reused.
 */
#include "platform/physics/AreaIndex.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/CellHashGrid.h"

namespace platform {

namespace {

// An area spanning more cells than this is checked by every query instead of filling the table.
constexpr int64_t kMaxCellsPerArea = 256;
// Waiting areas every query reads; past this the table is rebuilt. Fewer are taken in once no
// more have come for a while: a waiting range that a walker is inside makes its every look take
// the slow path, and in a long battle that adds up to far more than one rebuild.
constexpr size_t kLooseLimit = 8;
constexpr uint32_t kQuietCalls = 30;
// The table never holds more cells than this or eight per entry, whichever is more; areas
// spread far apart get coarser cells instead.
constexpr int64_t kMinCellBudget = int64_t(1) << 16;

} // namespace

// `cellSize` must be above zero: it is divided by, and Rebuild finds coarser cells by doubling it.
AreaIndex::AreaIndex(float cellSize, float pad) : cellSize_(cellSize), pad_(pad) {}

// For anything but a circle this is half the diagonal of the bounds: half extents 3 and 4 give 5.
float AreaIndex::KeyRadius(const PreparedShape& s) {
    return s.kind == Shape::Kind::Circle ? s.radius : std::sqrt(s.ex * s.ex + s.ey * s.ey);
}

// Answers a box that no single cell can. The box is not grown by the pad here, because RangeOf
// already entered each area in every cell within the pad of it.
void AreaIndex::GatherWide(float cx, float cy, float ex, float ey, std::vector<uint32_t>& out) {
    if (tw_ <= 0) return;
    // Clamps to one cell beyond the table on either side, so a box wholly to the left gets cx0 = 0
    // and cx1 = -1 and is dropped as empty below, not snapped onto the edge column.
    auto cell = [&](float v, int32_t lo, int32_t n) {
        const int64_t c = int64_t(CellHashGrid::FloorClamped(v * tableInvCell_)) - lo;
        return int32_t(std::min<int64_t>(std::max<int64_t>(c, -1), n));
    };
    // An area lies in several cells, and the stamp marks those already seen in this call without
    // clearing visit_ each time. When the counter wraps to 0, old marks could match again, so they
    // are wiped and counting restarts at 1.
    if (++stamp_ == 0) {
        std::fill(visit_.begin(), visit_.end(), 0u);
        stamp_ = 1;
    }
    const int32_t cx0 = std::max(cell(cx - ex, tx0_, tw_), 0), cx1 = std::min(cell(cx + ex, tx0_, tw_), tw_ - 1);
    const int32_t cy0 = std::max(cell(cy - ey, ty0_, th_), 0), cy1 = std::min(cell(cy + ey, ty0_, th_), th_ - 1);
    if (cx0 > cx1 || cy0 > cy1) return;
    // With more cells to visit than slots in the table, reading the slots is shorter. Each appears
    // once in tableSlots_, so no stamps are needed.
    if (int64_t(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > int64_t(tableSlots_.size())) {
        for (uint32_t slot : tableSlots_)
            if (where_[slot] == Where::Table) out.push_back(slot);
        return;
    }
    auto take = [&](uint32_t slot) {
        if (visit_[slot] == stamp_) return;
        visit_[slot] = stamp_;
        // Slots that left the table since the build still have entries here. If such a slot now
        // waits in loose_ or wide_, Gather appends it from there, and listing it here too would
        // give it twice.
        if (where_[slot] == Where::Table) out.push_back(slot);
    };
    for (int32_t y = cy0; y <= cy1; ++y) {
        const size_t row = size_t(y) * size_t(tw_);
        // Runs of neighbouring cells in a row are contiguous in cellAreas_, so one loop covers
        // them all. The round runs are split into arrays per cell and must be taken cell by cell.
        for (uint32_t k = start_[row + cx0].areas, end = start_[row + cx1 + 1].areas; k < end; ++k) take(cellAreas_[k]);
        for (size_t c = row + cx0; c <= row + cx1; ++c) {
            const RoundRun run = RunOf(uint32_t(c));
            for (uint32_t k = 0; k < run.count; ++k)
                if (run.slot[k] != kNoSlot) take(run.slot[k]);
        }
    }
}

// Writable counterpart of RunOf. For r0 = 8 and n = 4 the x's start at value 24, the y's at 28 and
// the radii at 32, while the masks start at key 32.
AreaIndex::RoundCell AreaIndex::CellOfRound(uint32_t c) {
    const uint32_t r0 = start_[c].rounds, n = start_[c + 1].rounds - r0;
    float* const v = roundValues_.data() + size_t(kRoundValues) * r0;
    uint32_t* const k = roundKeys_.data() + size_t(kRoundKeys) * r0;
    return {v, v + n, v + 2 * n, k, k + n, k + 2 * n, k + 3 * n, n};
}

// Relies on tableRange_ still holding the range the table was built with, which is why Move leaves
// it alone.
template <class F>
void AreaIndex::ForRoundEntries(uint32_t slot, F&& f) {
    const CellRange& r = tableRange_[slot];
    for (int32_t y = r.y0; y <= r.y1; ++y)
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            const RoundCell cell = CellOfRound(uint32_t(size_t(y - ty0_) * size_t(tw_) + size_t(x - tx0_)));
            for (uint32_t k = 0; k < cell.count; ++k)
                if (cell.slot[k] == slot) f(cell, k);
        }
}

AreaIndex::CellRange AreaIndex::RangeOf(const PreparedShape& s, float invCell) const {
    const float gx = s.ex + pad_, gy = s.ey + pad_;
    return {CellHashGrid::CellOf(s.cx - gx, invCell), CellHashGrid::CellOf(s.cy - gy, invCell),
            CellHashGrid::CellOf(s.cx + gx, invCell), CellHashGrid::CellOf(s.cy + gy, invCell)};
}

// Measured with the base cell size, not the table's, so the answer does not change when Rebuild
// picks coarser cells.
bool AreaIndex::IsWide(const PreparedShape& s) const { return RangeOf(s, 1.0f / cellSize_).Count() > kMaxCellsPerArea; }

// The slot must not be on a list already, since listAt_ remembers a single position.
void AreaIndex::Place(uint32_t slot, Where where) {
    where_[slot] = where;
    std::vector<uint32_t>& list = where == Where::Wide ? wide_ : loose_;
    listAt_[slot] = uint32_t(list.size());
    list.push_back(slot);
    if (where == Where::Loose) quiet_ = 0;
}

// Readers of slots check where_, but readers of a round run see just the copied values, so those
// copies must be silenced through their mask.
void AreaIndex::Unplace(uint32_t slot) {
    const Where w = where_[slot];
    if (w == Where::Table) {
        ++deadInTable_;
        if (tableRound_[slot]) ForRoundEntries(slot, [&](const RoundCell& c, uint32_t k) { c.mask[k] = 0; });
    } else if (w == Where::Loose || w == Where::Wide) {
        std::vector<uint32_t>& list = w == Where::Wide ? wide_ : loose_;
        // Swap with the last entry: taking 5 out of {5, 9, 7} leaves {7, 9} with listAt_[7] = 0.
        // It also holds when the slot is itself the last.
        const uint32_t last = list.back();
        list[listAt_[slot]] = last;
        listAt_[last] = listAt_[slot];
        list.pop_back();
    }
    where_[slot] = Where::Free;
}

// The per-slot arrays grow together so that one index fits them all. A reused slot may still have
// dead entries in the table; they stay ignored because where_ says Loose or Wide until the next
// build.
uint32_t AreaIndex::Insert(ProxyId id, const PreparedShape& shape, uint32_t mask, uint32_t owner) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(shapes_.size());
        shapes_.emplace_back();
        keys_.emplace_back();
        where_.push_back(Where::Free);
        tableRange_.push_back({});
        listAt_.push_back(0);
        visit_.push_back(0);
        tableRound_.push_back(0);
    }
    shapes_[slot] = shape;
    keys_[slot] = {shape.cx, shape.cy, KeyRadius(shape), mask, owner, id, shape.kind == Shape::Kind::Circle};
    Place(slot, IsWide(shape) ? Where::Wide : Where::Loose);
    ++live_;
    return slot;
}

// Mask, owner and id stay as Insert set them.
void AreaIndex::Move(uint32_t slot, const PreparedShape& shape) {
    shapes_[slot] = shape;
    Keys& k = keys_[slot];
    k.x = shape.cx;
    k.y = shape.cy;
    k.radius = KeyRadius(shape);
    k.round = shape.kind == Shape::Kind::Circle;
    const bool wide = IsWide(shape);
    switch (where_[slot]) {
    case Where::Table:
        // The kind must match too: an area entered as round has its entries in the round runs, so
        // one that turns into a box has to be entered anew even if its cells are the same.
        if (!wide && RangeOf(shape, tableInvCell_) == tableRange_[slot] && bool(tableRound_[slot]) == k.round) {
            // Same cells: done, once the copies the round runs keep are brought along.
            if (k.round)
                ForRoundEntries(slot, [&](const RoundCell& c, uint32_t e) {
                    c.x[e] = k.x;
                    c.y[e] = k.y;
                    c.radius[e] = k.radius;
                });
            return;
        }
        Unplace(slot);
        Place(slot, wide ? Where::Wide : Where::Loose);
        return;
    // Already read by every query through its slot, so the new shape is enough. Staying put does
    // not reset quiet_, so a waiting area that keeps moving does not hold off the rebuild.
    case Where::Loose:
        if (wide) {
            Unplace(slot);
            Place(slot, Where::Wide);
        }
        return;
    case Where::Wide:
        if (!wide) {
            Unplace(slot);
            Place(slot, Where::Loose);
        }
        return;
    case Where::Free:
        return;
    }
}

// Call once per live slot: a second call would put it in freeSlots_ twice, and two areas would
// then share it.
void AreaIndex::Erase(uint32_t slot) {
    Unplace(slot);
    freeSlots_.push_back(slot);
    --live_;
}

// With 200 live areas 50 dead ones are tolerated and the 51st makes a rebuild due; below 68 live
// the floor of 16 applies.
bool AreaIndex::RebuildDue() const {
    return loose_.size() > kLooseLimit || deadInTable_ > std::max<size_t>(16, live_ / 4) ||
           (!loose_.empty() && quiet_ >= kQuietCalls);
}

void AreaIndex::Maintain() {
    if (RebuildDue())
        Rebuild();
    else if (!loose_.empty())
        ++quiet_;
}

void AreaIndex::Rebuild() {
    // Everything in the table or waiting goes into the new table; slot order keeps it repeatable.
    ++build_;
    quiet_ = 0;
    tableSlots_.clear();
    // Wide areas stay on their own list, and free slots drop out here.
    for (uint32_t slot = 0; slot < where_.size(); ++slot)
        if (where_[slot] == Where::Table || where_[slot] == Where::Loose) tableSlots_.push_back(slot);
    loose_.clear();
    deadInTable_ = 0;
    tw_ = th_ = 0;
    start_.clear();
    cellAreas_.clear();
    for (uint32_t slot : tableSlots_) where_[slot] = Where::Table;
    // With tw_ left at 0, queries skip the table.
    if (tableSlots_.empty()) return;

    int64_t entries = 0;
    // Each pass recomputes every range, so tableRange_ ends up matching the cell size that is
    // kept. 10000 entries allow 80000 cells; up to 8192 entries the fixed budget decides. The size
    // limit ends the loop whatever the count.
    for (float cell = cellSize_;; cell *= 2) {
        tableInvCell_ = 1.0f / cell;
        tableCell_ = 1.0f / tableInvCell_;
        CellRange all = RangeOf(shapes_[tableSlots_[0]], tableInvCell_);
        entries = 0;
        for (uint32_t slot : tableSlots_) {
            const CellRange r = RangeOf(shapes_[slot], tableInvCell_);
            tableRange_[slot] = r;
            entries += r.Count();
            all = {std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1), std::max(all.y1, r.y1)};
        }
        if (all.Count() <= std::max(kMinCellBudget, 8 * entries) || cell > 1e30f) {
            tx0_ = all.x0;
            ty0_ = all.y0;
            tw_ = all.x1 - all.x0 + 1;
            th_ = all.y1 - all.y0 + 1;
            break;
        }
    }

    const size_t cells = size_t(tw_) * size_t(th_);
    // Counts go one place ahead of their cell, so that after the sums start_[c] is where cell c
    // begins and start_[c + 1] where it ends.
    start_.assign(cells + 1, CellStart{0, 0});
    for (uint32_t slot : tableSlots_) {
        tableRound_[slot] = keys_[slot].round;
        const CellRange& r = tableRange_[slot];
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x) {
                CellStart& s = start_[size_t(y - ty0_) * size_t(tw_) + size_t(x - tx0_) + 1];
                ++(tableRound_[slot] ? s.rounds : s.areas);
            }
    }
    // Round counts of 5, 0 and 3 become the offsets 0, 8, 8, 12.
    for (size_t i = 1; i <= cells; ++i) {
        start_[i].areas += start_[i - 1].areas;
        // Whole groups of four, so the round test never needs a tail of single lanes; the spare
        // entries see nothing (mask 0) and belong to no slot.
        start_[i].rounds = start_[i - 1].rounds + ((start_[i].rounds + (kRoundGroup - 1)) & ~(kRoundGroup - 1));
    }
    cellAreas_.resize(start_[cells].areas);
    const size_t rounds = start_[cells].rounds;
    roundValues_.assign(kRoundValues * rounds, 0.0f);
    roundKeys_.assign(kRoundKeys * rounds, 0u);
    // Write cursors: fill_ holds absolute positions in cellAreas_, roundFill_ positions within the
    // cell's own run.
    fill_.assign(cells, 0);
    roundFill_.assign(cells, 0);
    for (size_t c = 0; c < cells; ++c) {
        fill_[c] = start_[c].areas;
        const RoundCell cell = CellOfRound(uint32_t(c));
        // The keys were zeroed, but 0 is a real slot, so spare entries need the explicit marker.
        std::fill(cell.slot, cell.slot + cell.count, kNoSlot);
        std::fill(cell.id, cell.id + cell.count, kNoSlot);
    }
    // From here on the round entries are copies of keys_, and Move and Unplace must keep them in
    // step.
    for (uint32_t slot : tableSlots_) {
        const CellRange& r = tableRange_[slot];
        const Keys& k = keys_[slot];
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x) {
                const size_t c = size_t(y - ty0_) * size_t(tw_) + size_t(x - tx0_);
                if (!tableRound_[slot]) {
                    cellAreas_[fill_[c]++] = slot;
                    continue;
                }
                const RoundCell cell = CellOfRound(uint32_t(c));
                const uint32_t e = roundFill_[c]++;
                cell.x[e] = k.x;
                cell.y[e] = k.y;
                cell.radius[e] = k.radius;
                cell.mask[e] = k.mask;
                cell.owner[e] = k.owner;
                cell.slot[e] = slot;
                cell.id[e] = k.id;
            }
    }
}

} // namespace platform
