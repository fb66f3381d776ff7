#pragma once
// An unbounded uniform grid of map cells, stored as a hash table of cell buckets, so it needs no
// map bounds and costs memory only for occupied cells. Each entry remembers its exact cell, so
// cells sharing a bucket never leak into each other's queries.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class CellHashGrid {
public:
    struct Entry {
        int32_t ix, iy;
        uint32_t id;
    };

    explicit CellHashGrid(uint32_t initialBuckets = 1024);

    void Insert(int32_t ix, int32_t iy, uint32_t id);
    // Drops one entry of `id` in that cell; none there is a no-op.
    void Erase(int32_t ix, int32_t iy, uint32_t id);
    void Clear();
    size_t Size() const { return count_; }

    template <class F>
    void ForEachInCell(int32_t ix, int32_t iy, F&& f) const {
        for (const Entry& e : buckets_[BucketOf(ix, iy)])
            if (e.ix == ix && e.iy == iy) f(e.id);
    }

    // Cell index of a coordinate; far-off and non-finite values are clamped so the
    // arithmetic on indices never overflows.
    static int32_t CellOf(float v, float invCellSize) {
        const float f = std::floor(v * invCellSize);
        constexpr float kLimit = 1 << 28;
        if (!(f > -kLimit)) return -(1 << 28);
        if (!(f < kLimit)) return 1 << 28;
        return static_cast<int32_t>(f);
    }

private:
    uint32_t BucketOf(int32_t ix, int32_t iy) const {
        uint32_t h = static_cast<uint32_t>(ix) * 0x9E3779B1u ^ static_cast<uint32_t>(iy) * 0x85EBCA77u;
        h ^= h >> 15;
        return h & mask_;
    }
    void Grow();

    std::vector<std::vector<Entry>> buckets_;
    uint32_t mask_ = 0;
    size_t count_ = 0;
};

} // namespace platform
