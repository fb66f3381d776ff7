#include "platform/physics/CellHashGrid.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace platform {

CellHashGrid::CellHashGrid() { Rehash(1024); }

void CellHashGrid::Link(uint32_t id) {
    uint32_t& head = heads_[BucketOf(cellX_[id], cellY_[id])];
    next_[id] = head;
    prev_[id] = kNone;
    if (head != kNone) prev_[head] = id;
    head = id;
}

void CellHashGrid::Insert(int32_t ix, int32_t iy, uint32_t id) {
    if (id >= next_.size()) {
        const size_t n = std::max<size_t>(id + 1, next_.size() * 2);
        next_.resize(n, kNone);
        prev_.resize(n, kNone);
        cellX_.resize(n, 0);
        cellY_.resize(n, 0);
        present_.resize(n, 0);
    }
    assert(!present_[id]);
    // A cell holds a few ids anyway; two per bucket keeps foreign cells rare.
    if (count_ + 1 > 2 * heads_.size()) Rehash(heads_.size() * 2);
    cellX_[id] = ix;
    cellY_[id] = iy;
    present_[id] = 1;
    Link(id);
    ++count_;
}

void CellHashGrid::Erase(uint32_t id) {
    assert(id < present_.size() && present_[id]);
    if (prev_[id] != kNone)
        next_[prev_[id]] = next_[id];
    else
        heads_[BucketOf(cellX_[id], cellY_[id])] = next_[id];
    if (next_[id] != kNone) prev_[next_[id]] = prev_[id];
    present_[id] = 0;
    --count_;
}

void CellHashGrid::Rehash(size_t buckets) {
    heads_.assign(std::bit_ceil(buckets), kNone);
    mask_ = static_cast<uint32_t>(heads_.size() - 1);
    for (uint32_t id = 0; id < present_.size(); ++id)
        if (present_[id]) Link(id);
}

} // namespace platform
