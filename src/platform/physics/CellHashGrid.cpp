/*
 * Keeps each bucket's list doubly linked through the node array, so an id can be unlinked without
 * a search, and doubles the bucket count as ids are added.
 */
#include "platform/physics/CellHashGrid.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace platform {

CellHashGrid::CellHashGrid() { Rehash(1024); }

void CellHashGrid::Link(uint32_t id) {
    Node& n = nodes_[id];
    uint32_t& head = heads_[BucketOf(n.x, n.y)];
    n.next = head;
    n.prev = kNone;
    if (head != kNone) nodes_[head].prev = id;
    head = id;
}

void CellHashGrid::Insert(int32_t ix, int32_t iy, uint32_t id) {
    if (id >= nodes_.size()) nodes_.resize(std::max<size_t>(id + 1, nodes_.size() * 2));
    assert(nodes_[id].next == kAbsent);
    // A cell holds a few ids anyway; two per bucket keeps foreign cells rare.
    if (count_ + 1 > 2 * heads_.size()) Rehash(heads_.size() * 2);
    nodes_[id].x = ix;
    nodes_[id].y = iy;
    // Linked only after any Rehash, which passes over this id while its next is still kAbsent; the
    // 2049th id, for example, first turns 1024 buckets into 2048.
    Link(id);
    ++count_;
}

void CellHashGrid::Erase(uint32_t id) {
    assert(id < nodes_.size() && nodes_[id].next != kAbsent);
    Node& n = nodes_[id];
    if (n.prev != kNone)
        nodes_[n.prev].next = n.next;
    else
        heads_[BucketOf(n.x, n.y)] = n.next;
    if (n.next != kNone) nodes_[n.next].prev = n.prev;
    n.next = kAbsent;
    --count_;
}

void CellHashGrid::Rehash(size_t buckets) {
    // A power of two lets the mask pick the bucket. Link overwrites the old links, so they need no
    // clearing.
    heads_.assign(std::bit_ceil(buckets), kNone);
    mask_ = static_cast<uint32_t>(heads_.size() - 1);
    for (uint32_t id = 0; id < nodes_.size(); ++id)
        if (nodes_[id].next != kAbsent) Link(id);
}

} // namespace platform
