#pragma once
// References kept in the order they were added, where removal takes out the first entry of a
// given target. Ranges see crowds walk through them: what leaves is often, but far from always,
// what came first, and a busy range holds thousands of entries. So beside the references each
// entry keeps a word naming its target in a dense array, and a removal scans those, sixteen at
// a time, touching a quarter of the memory the references take. Taking the front is
// a step of the start mark; an entry taken from the middle is blanked and squeezed out later
// instead of shifting everything behind it.
//
// The room comes from blocks shared by every list of the same kind and goes back when a list
// empties: as a crowd moves on, the ranges behind it hand their room to the ranges ahead, so a
// battle stops allocating once its busiest moment has been seen.
//
// Iteration visits the entries in order, blanked ones as empty references (which callers skip
// like the reference of a destroyed target). Targets handed in must exist.
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Handle.h"

namespace platform {

template <class T>
class ArrivalList {
public:
    using Iterator = const Ref<T>*;

    ArrivalList() = default;
    ArrivalList(const ArrivalList&) = delete;
    ArrivalList& operator=(const ArrivalList&) = delete;
    ~ArrivalList() { Clear(); }

    void PushBack(T* target) {
        if (size_ == capacity_) {
            if (head_ > 0 || blanks_ > 0) Squeeze();
            if (size_ == capacity_) Grow();
        }
        b_.items[size_].Reset(target);
        b_.keys[size_++] = KeyOf(target);
    }
    // Takes out the first entry that refers to `target`; false if there is none.
    bool RemoveFirst(const T* target) {
        if (!target) return false;
        const uint32_t i = FindFirst(target);
        if (i == size_) return false;
        b_.items[i].Reset();
        b_.keys[i] = 0;
        if (i == head_) {
            SkipBlanks();
        } else {
            ++blanks_;
            if (blanks_ > 16 && blanks_ * 2 > size_ - head_) Squeeze();
        }
        return true;
    }
    void Clear() {
        Release(b_, capacity_);
        b_ = Block{};
        size_ = capacity_ = head_ = blanks_ = 0;
    }

    Iterator begin() const { return b_.items + head_; }
    Iterator end() const { return b_.items + size_; }
    bool Empty() const { return head_ == size_; }

private:
    static constexpr uint32_t kSmallest = 8;
    static constexpr int kClasses = 28;
    static constexpr uint32_t kChunk = 16; // ChunkHas reads four vectors of four

    // The references, then a key of each one's target (0 when blanked); a key may also match
    // other targets, so a hit is confirmed on the reference.
    struct Block {
        Ref<T>* items = nullptr;
        uint32_t* keys = nullptr;
    };

    // The low word of the target's address: reading it needs no visit to the target, and a
    // clash (another address with the same low word) is settled on the reference.
    static uint32_t KeyOf(const T* target) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(target)); }

    uint32_t FindFirst(const T* target) const {
        const uint32_t key = KeyOf(target);
        const uint32_t* keys = b_.keys;
        uint32_t i = head_;
        for (; i + kChunk <= size_; i += kChunk) {
            if (!ChunkHas(keys + i, key)) continue;
            for (uint32_t j = i; j < i + kChunk; ++j)
                if (keys[j] == key && b_.items[j].Is(target)) return j;
        }
        for (; i < size_; ++i)
            if (keys[i] == key && b_.items[i].Is(target)) return i;
        return size_;
    }
    static bool ChunkHas(const uint32_t* k, uint32_t key) {
#if defined(__SSE2__)
        const __m128i v = _mm_set1_epi32(static_cast<int>(key));
        const __m128i* p = reinterpret_cast<const __m128i*>(k);
        const __m128i a = _mm_or_si128(_mm_cmpeq_epi32(_mm_loadu_si128(p), v), _mm_cmpeq_epi32(_mm_loadu_si128(p + 1), v));
        const __m128i b = _mm_or_si128(_mm_cmpeq_epi32(_mm_loadu_si128(p + 2), v), _mm_cmpeq_epi32(_mm_loadu_si128(p + 3), v));
        return _mm_movemask_epi8(_mm_or_si128(a, b)) != 0;
#else
        uint32_t hit = 0;
        for (uint32_t j = 0; j < kChunk; ++j) hit |= k[j] == key;
        return hit != 0;
#endif
    }

    // Free blocks by size class (kSmallest << class entries). Blocks are never handed back to the
    // heap: their number is bounded by the busiest moment. The lists themselves are never torn
    // down either, so a list emptied late in shutdown still has somewhere to put its block.
    static std::vector<Block>& FreeBlocks(int cls) {
        static auto* free = new std::array<std::vector<Block>, kClasses>();
        return (*free)[static_cast<size_t>(cls)];
    }
    static int ClassOf(uint32_t capacity) {
        int c = 0;
        while ((kSmallest << c) < capacity) ++c;
        return c;
    }
    // One allocation per block, the words after the references.
    static_assert(sizeof(Ref<T>) % alignof(uint32_t) == 0 && std::is_trivially_destructible_v<Ref<T>>);
    static Block NewBlock(uint32_t capacity) {
        const size_t n = capacity;
        auto* raw = static_cast<unsigned char*>(::operator new(n * (sizeof(Ref<T>) + sizeof(uint32_t))));
        Block b;
        b.items = reinterpret_cast<Ref<T>*>(raw);
        for (size_t i = 0; i < n; ++i) new (b.items + i) Ref<T>();
        b.keys = reinterpret_cast<uint32_t*>(raw + n * sizeof(Ref<T>));
        for (size_t i = 0; i < n; ++i) b.keys[i] = 0;
        return b;
    }
    static void Release(const Block& block, uint32_t capacity) {
        if (!block.items) return;
#ifdef SIEGELINE_SANITIZE
        // Sanitizer builds use the plain heap, so that a block lost by a list is reported.
        (void)capacity;
        ::operator delete(static_cast<void*>(block.items));
#else
        for (uint32_t i = 0; i < capacity; ++i) {
            block.items[i].Reset();
            block.keys[i] = 0;
        }
        FreeBlocks(ClassOf(capacity)).push_back(block);
#endif
    }
    void Grow() {
        const uint32_t capacity = capacity_ ? capacity_ * 2 : kSmallest;
#ifdef SIEGELINE_SANITIZE
        Block block = NewBlock(capacity);
#else
        std::vector<Block>& free = FreeBlocks(ClassOf(capacity));
        Block block;
        if (!free.empty()) {
            block = free.back();
            free.pop_back();
        } else {
            block = NewBlock(capacity);
        }
#endif
        for (uint32_t i = 0; i < size_; ++i) {
            block.items[i] = b_.items[i];
            block.keys[i] = b_.keys[i];
        }
        Release(b_, capacity_);
        b_ = block;
        capacity_ = capacity;
    }
    // The front entry was just taken out: step past it and any blanked ones behind it. A list
    // that empties hands its room back.
    void SkipBlanks() {
        while (head_ < size_ && !b_.items[head_]) {
            ++head_;
            if (blanks_ > 0) --blanks_;
        }
        if (head_ == size_) Clear();
    }
    // Moves the live entries down to the bottom, keeping their order. A reference whose target was
    // destroyed reads empty like a blanked one and goes too: both mean "no longer there".
    void Squeeze() {
        uint32_t w = 0;
        for (uint32_t r = head_; r < size_; ++r)
            if (b_.items[r]) {
                b_.items[w] = b_.items[r];
                b_.keys[w++] = b_.keys[r];
            }
        for (uint32_t r = w; r < size_; ++r) {
            b_.items[r].Reset();
            b_.keys[r] = 0;
        }
        size_ = w;
        head_ = blanks_ = 0;
    }

    Block b_;
    uint32_t size_ = 0, capacity_ = 0;
    uint32_t head_ = 0, blanks_ = 0;
};

} // namespace platform
