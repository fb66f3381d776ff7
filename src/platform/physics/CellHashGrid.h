#pragma once
// An unbounded uniform grid of map cells holding ids, stored as a hash table of buckets, so it
// needs no map bounds. Each bucket is an intrusive list threaded through flat per-id arrays:
// moving an id between cells is a few index writes, and nothing is allocated unless the number
// of ids grows. Each id remembers its exact cell, so cells sharing a bucket never leak into
// each other's queries.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class CellHashGrid {
public:
    CellHashGrid();

    // `id` must not be in the grid already.
    void Insert(int32_t ix, int32_t iy, uint32_t id);
    // `id` must be in the grid.
    void Erase(uint32_t id);
    size_t Size() const { return count_; }

    template <class F>
    void ForEachInCell(int32_t ix, int32_t iy, F&& f) const {
        for (uint32_t i = heads_[BucketOf(ix, iy)]; i != kNone;) {
            const uint32_t next = next_[i];
            if (cellX_[i] == ix && cellY_[i] == iy) f(i);
            i = next;
        }
    }

    // Cell index of a coordinate; far-off and non-finite values are clamped so the
    // arithmetic on indices never overflows.
    static int32_t CellOf(float v, float invCellSize) { return FloorClamped(v * invCellSize); }

    // floor(v) within +-2^28, NaN to the low end. Cheaper than std::floor, which without
    // SSE4.1 is a library call, and this runs several times per examined proxy.
    static int32_t FloorClamped(float v) {
        constexpr float kLimit = 1 << 28;
        if (!(v > -kLimit)) return -(1 << 28);
        if (!(v < kLimit)) return 1 << 28;
        const int32_t i = static_cast<int32_t>(v);
        return i - (static_cast<float>(i) > v);
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    uint32_t BucketOf(int32_t ix, int32_t iy) const {
        uint32_t h = static_cast<uint32_t>(ix) * 0x9E3779B1u ^ static_cast<uint32_t>(iy) * 0x85EBCA77u;
        h ^= h >> 15;
        return h & mask_;
    }
    void Link(uint32_t id);
    void Rehash(size_t buckets);

    std::vector<uint32_t> heads_;        // per bucket: first id, or kNone
    std::vector<uint32_t> next_, prev_;  // per id; prev_ of a first id is kNone
    std::vector<int32_t> cellX_, cellY_; // per id
    std::vector<uint8_t> present_;       // per id
    uint32_t mask_ = 0;
    size_t count_ = 0;
};

} // namespace platform
