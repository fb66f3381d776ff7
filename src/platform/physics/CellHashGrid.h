#pragma once
// An unbounded uniform grid of map cells holding ids, stored as a hash table of buckets, so it
// needs no map bounds. Each bucket is an intrusive list threaded through one flat per-id array:
// moving an id between cells is a few index writes, and nothing is allocated unless the number
// of ids grows. Each id remembers its exact cell, so cells sharing a bucket never leak into
// each other's queries. An id's links and cell share one record, so in a big crowd, where every
// id's record has left the cache, a move costs the lines of the id and its two neighbours
// rather than one per field.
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
            const Node& n = nodes_[i];
            const uint32_t next = n.next;
            if (n.x == ix && n.y == iy) f(i);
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
    static constexpr uint32_t kAbsent = 0xFFFFFFFEu; // `next` of an id not in the grid

    struct Node {
        uint32_t next = kAbsent, prev = kNone; // prev of a first id is kNone
        int32_t x = 0, y = 0;
    };

    uint32_t BucketOf(int32_t ix, int32_t iy) const {
        uint32_t h = static_cast<uint32_t>(ix) * 0x9E3779B1u ^ static_cast<uint32_t>(iy) * 0x85EBCA77u;
        h ^= h >> 15;
        return h & mask_;
    }
    void Link(uint32_t id);
    void Rehash(size_t buckets);

    std::vector<uint32_t> heads_; // per bucket: first id, or kNone
    std::vector<Node> nodes_;     // per id
    uint32_t mask_ = 0;
    size_t count_ = 0;
};

} // namespace platform
