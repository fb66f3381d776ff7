#pragma once
// References kept in the order they were added, where removal takes out the first entry of a
// given target. Ranges see crowds walk through them: what leaves is nearly always what came
// first, so taking the front is a step of the start mark, and an entry taken from the middle is
// blanked and squeezed out later instead of shifting everything behind it.
//
// The room comes from blocks shared by every list of the same kind and goes back when a list
// empties: as a crowd moves on, the ranges behind it hand their room to the ranges ahead, so a
// battle stops allocating once its busiest moment has been seen.
//
// Iteration visits the entries in order, blanked ones as empty references (which callers skip
// like the reference of a destroyed target).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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
        items_[size_++].Reset(target);
    }
    // Takes out the first entry that refers to `target`; false if there is none.
    bool RemoveFirst(const T* target) {
        if (!target) return false;
        for (uint32_t i = head_; i < size_; ++i) {
            if (!items_[i].Is(target)) continue;
            items_[i].Reset();
            if (i == head_) {
                SkipBlanks();
            } else {
                ++blanks_;
                if (blanks_ > 16 && blanks_ * 2 > size_ - head_) Squeeze();
            }
            return true;
        }
        return false;
    }
    void Clear() {
        Release(items_, capacity_);
        items_ = nullptr;
        size_ = capacity_ = head_ = blanks_ = 0;
    }

    Iterator begin() const { return items_ + head_; }
    Iterator end() const { return items_ + size_; }
    bool Empty() const { return head_ == size_; }

private:
    static constexpr uint32_t kSmallest = 8;
    static constexpr int kClasses = 28;

    // Free blocks by size class (kSmallest << class entries). Blocks are never handed back to the
    // heap: their number is bounded by the busiest moment. The lists themselves are never torn
    // down either, so a list emptied late in shutdown still has somewhere to put its block.
    static std::vector<Ref<T>*>& FreeBlocks(int cls) {
        static auto* free = new std::array<std::vector<Ref<T>*>, kClasses>();
        return (*free)[static_cast<size_t>(cls)];
    }
    static int ClassOf(uint32_t capacity) {
        int c = 0;
        while ((kSmallest << c) < capacity) ++c;
        return c;
    }
    static void Release(Ref<T>* block, uint32_t capacity) {
        if (!block) return;
#ifdef SIEGELINE_SANITIZE
        // Sanitizer builds use the plain heap, so that a block lost by a list is reported.
        delete[] block;
#else
        for (uint32_t i = 0; i < capacity; ++i) block[i].Reset();
        FreeBlocks(ClassOf(capacity)).push_back(block);
#endif
    }
    void Grow() {
        const uint32_t capacity = capacity_ ? capacity_ * 2 : kSmallest;
#ifdef SIEGELINE_SANITIZE
        Ref<T>* block = new Ref<T>[capacity];
#else
        std::vector<Ref<T>*>& free = FreeBlocks(ClassOf(capacity));
        Ref<T>* block;
        if (!free.empty()) {
            block = free.back();
            free.pop_back();
        } else {
            block = new Ref<T>[capacity];
        }
#endif
        for (uint32_t i = 0; i < size_; ++i) block[i] = items_[i];
        Release(items_, capacity_);
        items_ = block;
        capacity_ = capacity;
    }
    // The front entry was just taken out: step past it and any blanked ones behind it. A list
    // that empties hands its room back.
    void SkipBlanks() {
        while (head_ < size_ && !items_[head_]) {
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
            if (items_[r]) items_[w++] = items_[r];
        for (uint32_t r = w; r < size_; ++r) items_[r].Reset();
        size_ = w;
        head_ = blanks_ = 0;
    }

    Ref<T>* items_ = nullptr;
    uint32_t size_ = 0, capacity_ = 0;
    uint32_t head_ = 0, blanks_ = 0;
};

} // namespace platform
