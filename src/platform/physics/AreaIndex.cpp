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

AreaIndex::AreaIndex(float cellSize, float pad) : cellSize_(cellSize), pad_(pad) {}

float AreaIndex::KeyRadius(const PreparedShape& s) {
    return s.kind == Shape::Kind::Circle ? s.radius : std::sqrt(s.ex * s.ex + s.ey * s.ey);
}

bool AreaIndex::OwnCell(float cx, float cy, float ex, float ey, int32_t& ix, int32_t& iy, float& reach,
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

void AreaIndex::GatherWide(float cx, float cy, float ex, float ey, std::vector<uint32_t>& out) {
    if (tw_ <= 0) return;
    auto cell = [&](float v, int32_t lo, int32_t n) {
        const int64_t c = int64_t(CellHashGrid::FloorClamped(v * tableInvCell_)) - lo;
        return int32_t(std::min<int64_t>(std::max<int64_t>(c, -1), n));
    };
    if (++stamp_ == 0) {
        std::fill(visit_.begin(), visit_.end(), 0u);
        stamp_ = 1;
    }
    const int32_t cx0 = std::max(cell(cx - ex, tx0_, tw_), 0), cx1 = std::min(cell(cx + ex, tx0_, tw_), tw_ - 1);
    const int32_t cy0 = std::max(cell(cy - ey, ty0_, th_), 0), cy1 = std::min(cell(cy + ey, ty0_, th_), th_ - 1);
    if (cx0 > cx1 || cy0 > cy1) return;
    if (int64_t(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > int64_t(tableSlots_.size())) {
        for (uint32_t slot : tableSlots_)
            if (where_[slot] == Where::Table) out.push_back(slot);
        return;
    }
    auto take = [&](uint32_t slot) {
        if (visit_[slot] == stamp_) return;
        visit_[slot] = stamp_;
        if (where_[slot] == Where::Table) out.push_back(slot);
    };
    for (int32_t y = cy0; y <= cy1; ++y) {
        const size_t row = size_t(y) * size_t(tw_);
        for (uint32_t k = cellStart_[row + cx0], end = cellStart_[row + cx1 + 1]; k < end; ++k) take(cellAreas_[k]);
        for (uint32_t k = roundStart_[row + cx0], end = roundStart_[row + cx1 + 1]; k < end; ++k)
            if (roundSlot_[k] != kNoSlot) take(roundSlot_[k]);
    }
}

float AreaIndex::Gather(float cx, float cy, float ex, float ey, RoundRun& run, std::vector<uint32_t>& out,
                         Ground& within) {
    run = RoundRun{};
    int32_t ix = 0, iy = 0;
    float reach = pad_;
    if (OwnCell(cx, cy, ex, ey, ix, iy, reach, within)) {
        // That cell's runs hold every area within the pad of the cell, so of the box too; a cell
        // outside the table has none.
        if (ix >= 0 && ix < tw_ && iy >= 0 && iy < th_) {
            const size_t c = size_t(iy) * size_t(tw_) + size_t(ix);
            for (uint32_t k = cellStart_[c], end = cellStart_[c + 1]; k < end; ++k) {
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

AreaIndex::RoundRun AreaIndex::RunOf(uint32_t c) const {
    const uint32_t r0 = roundStart_[c];
    return {roundX_.data() + r0,    roundY_.data() + r0,  roundR_.data() + r0,    roundMask_.data() + r0,
            roundOwner_.data() + r0, roundId_.data() + r0, roundSlot_.data() + r0, roundStart_[c + 1] - r0, c};
}

template <class F>
void AreaIndex::ForRoundEntries(uint32_t slot, F&& f) {
    const CellRange& r = tableRange_[slot];
    for (int32_t y = r.y0; y <= r.y1; ++y)
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            const size_t c = size_t(y - ty0_) * size_t(tw_) + size_t(x - tx0_);
            for (uint32_t k = roundStart_[c]; k < roundStart_[c + 1]; ++k)
                if (roundSlot_[k] == slot) f(k);
        }
}

AreaIndex::CellRange AreaIndex::RangeOf(const PreparedShape& s, float invCell) const {
    const float gx = s.ex + pad_, gy = s.ey + pad_;
    return {CellHashGrid::CellOf(s.cx - gx, invCell), CellHashGrid::CellOf(s.cy - gy, invCell),
            CellHashGrid::CellOf(s.cx + gx, invCell), CellHashGrid::CellOf(s.cy + gy, invCell)};
}

bool AreaIndex::IsWide(const PreparedShape& s) const { return RangeOf(s, 1.0f / cellSize_).Count() > kMaxCellsPerArea; }

void AreaIndex::Place(uint32_t slot, Where where) {
    where_[slot] = where;
    std::vector<uint32_t>& list = where == Where::Wide ? wide_ : loose_;
    listAt_[slot] = uint32_t(list.size());
    list.push_back(slot);
    if (where == Where::Loose) quiet_ = 0;
}

void AreaIndex::Unplace(uint32_t slot) {
    const Where w = where_[slot];
    if (w == Where::Table) {
        ++deadInTable_;
        if (tableRound_[slot]) ForRoundEntries(slot, [&](uint32_t k) { roundMask_[k] = 0; });
    } else if (w == Where::Loose || w == Where::Wide) {
        std::vector<uint32_t>& list = w == Where::Wide ? wide_ : loose_;
        const uint32_t last = list.back();
        list[listAt_[slot]] = last;
        listAt_[last] = listAt_[slot];
        list.pop_back();
    }
    where_[slot] = Where::Free;
}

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
        if (!wide && RangeOf(shape, tableInvCell_) == tableRange_[slot] && bool(tableRound_[slot]) == k.round) {
            // Same cells: done, once the copies the round runs keep are brought along.
            if (k.round)
                ForRoundEntries(slot, [&](uint32_t e) {
                    roundX_[e] = k.x;
                    roundY_[e] = k.y;
                    roundR_[e] = k.radius;
                });
            return;
        }
        Unplace(slot);
        Place(slot, wide ? Where::Wide : Where::Loose);
        return;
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

void AreaIndex::Erase(uint32_t slot) {
    Unplace(slot);
    freeSlots_.push_back(slot);
    --live_;
}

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
    for (uint32_t slot = 0; slot < where_.size(); ++slot)
        if (where_[slot] == Where::Table || where_[slot] == Where::Loose) tableSlots_.push_back(slot);
    loose_.clear();
    deadInTable_ = 0;
    tw_ = th_ = 0;
    cellStart_.clear();
    cellAreas_.clear();
    roundStart_.clear();
    for (uint32_t slot : tableSlots_) where_[slot] = Where::Table;
    if (tableSlots_.empty()) return;

    int64_t entries = 0;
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
    cellStart_.assign(cells + 1, 0);
    roundStart_.assign(cells + 1, 0);
    for (uint32_t slot : tableSlots_) {
        tableRound_[slot] = keys_[slot].round;
        std::vector<uint32_t>& start = tableRound_[slot] ? roundStart_ : cellStart_;
        const CellRange& r = tableRange_[slot];
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x) ++start[size_t(y - ty0_) * size_t(tw_) + size_t(x - tx0_) + 1];
    }
    for (size_t i = 1; i <= cells; ++i) {
        cellStart_[i] += cellStart_[i - 1];
        // Whole groups of four, so the round test never needs a tail of single lanes; the spare
        // entries see nothing (mask 0) and belong to no slot.
        roundStart_[i] = roundStart_[i - 1] + ((roundStart_[i] + (kRoundGroup - 1)) & ~(kRoundGroup - 1));
    }
    cellAreas_.resize(cellStart_[cells]);
    const size_t rounds = roundStart_[cells];
    roundX_.assign(rounds, 0.0f);
    roundY_.assign(rounds, 0.0f);
    roundR_.assign(rounds, 0.0f);
    roundMask_.assign(rounds, 0u);
    roundOwner_.assign(rounds, 0u);
    roundSlot_.assign(rounds, kNoSlot);
    roundId_.assign(rounds, kNoSlot);
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    roundFill_.assign(roundStart_.begin(), roundStart_.end() - 1);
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
                const uint32_t e = roundFill_[c]++;
                roundX_[e] = k.x;
                roundY_[e] = k.y;
                roundR_[e] = k.radius;
                roundMask_[e] = k.mask;
                roundOwner_[e] = k.owner;
                roundSlot_[e] = slot;
                roundId_[e] = k.id;
            }
    }
}

} // namespace platform
