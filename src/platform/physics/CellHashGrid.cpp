#include "platform/physics/CellHashGrid.h"

#include <bit>
#include <utility>

namespace platform {

CellHashGrid::CellHashGrid(uint32_t initialBuckets) {
    const uint32_t n = std::bit_ceil(initialBuckets < 16 ? 16u : initialBuckets);
    buckets_.resize(n);
    mask_ = n - 1;
}

void CellHashGrid::Insert(int32_t ix, int32_t iy, uint32_t id) {
    // Several entries share a cell anyway; two per bucket keeps foreign cells rare.
    if (count_ + 1 > 2 * buckets_.size()) Grow();
    buckets_[BucketOf(ix, iy)].push_back({ix, iy, id});
    ++count_;
}

void CellHashGrid::Erase(int32_t ix, int32_t iy, uint32_t id) {
    std::vector<Entry>& b = buckets_[BucketOf(ix, iy)];
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i].id == id && b[i].ix == ix && b[i].iy == iy) {
            b[i] = b.back();
            b.pop_back();
            --count_;
            return;
        }
    }
}

void CellHashGrid::Clear() {
    for (std::vector<Entry>& b : buckets_) b.clear();
    count_ = 0;
}

void CellHashGrid::Grow() {
    std::vector<std::vector<Entry>> old(buckets_.size() * 2);
    std::swap(old, buckets_);
    mask_ = static_cast<uint32_t>(buckets_.size() - 1);
    for (const std::vector<Entry>& b : old)
        for (const Entry& e : b) buckets_[BucketOf(e.ix, e.iy)].push_back(e);
}

} // namespace platform
