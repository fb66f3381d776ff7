#pragma once
// References kept in the order they were added, where removal takes out the first entry of a
// given target. Ranges see crowds walk through them: what leaves is often, but far from always,
// what came first, and a busy range holds thousands of entries. So beside the references each
// entry keeps a half word naming its target in a dense array, and a removal scans those, 32 at a
// time, touching an eighth of the memory the references take. Taking the front is
// a step of the start mark; an entry taken from the middle is blanked and squeezed out later
// instead of shifting everything behind it.
//
// The entries live in a chain of equal segments, all from one pool shared by every list of the
// same kind. A segment the front has passed goes straight back to the pool, so as a crowd moves
// on, the ranges behind it hand their room to the ranges ahead. Equal segments never leave room
// the next list cannot use, so the pool's size follows the entries alive at once: it doubles
// whenever that reaches a new high, and a battle stops allocating long before its busiest moment.
//
// Iteration visits the entries in order, blanked ones as empty references (which callers skip
// like the reference of a destroyed target). Targets handed in must exist.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Handle.h"

namespace platform {

template <class T>
class ArrivalList {
    static constexpr uint32_t kSegment = 256; // entries per segment, a multiple of kChunk
    static constexpr uint32_t kChunk = 32;    // ChunkHas reads four vectors of eight

    // The link and the keys first, on lines of their own: a removal walks those, and reads a
    // reference only to confirm a hit (see KeyOf; 0 when blanked).
    struct alignas(64) Segment {
        Segment* next;
        uint16_t keys[kSegment];
        Ref<T> items[kSegment];
    };
    static constexpr size_t kKeyLines = (offsetof(Segment, items) + 63) / 64;
    static_assert(std::is_trivially_destructible_v<Ref<T>> && std::is_trivially_copyable_v<Ref<T>>);

public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Ref<T>;
        using difference_type = std::ptrdiff_t;
        using pointer = const Ref<T>*;
        using reference = const Ref<T>&;

        Iterator() = default;
        reference operator*() const { return s_->items[i_]; }
        pointer operator->() const { return &s_->items[i_]; }
        Iterator& operator++() {
            if (++i_ == kSegment && s_->next) {
                s_ = s_->next;
                i_ = 0;
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& o) const { return s_ == o.s_ && i_ == o.i_; }

    private:
        friend class ArrivalList;
        Iterator(const Segment* s, uint32_t i) : s_(s), i_(i) {}
        const Segment* s_ = nullptr;
        uint32_t i_ = 0;
    };

    ArrivalList() = default;
    ArrivalList(const ArrivalList&) = delete;
    ArrivalList& operator=(const ArrivalList&) = delete;
    ~ArrivalList() { Clear(); }

    void PushBack(T* target) {
        if (!last_) {
            first_ = last_ = TakeSegment();
            head_ = tail_ = 0;
        } else if (tail_ == kSegment) {
            Segment* s = TakeSegment();
            last_->next = s;
            last_ = s;
            tail_ = 0;
        }
        new (&last_->items[tail_]) Ref<T>(target);
        last_->keys[tail_++] = KeyOf(target);
        ++span_;
    }
    // Takes out the first entry that refers to `target`; false if there is none.
    bool RemoveFirst(const T* target) {
        if (!target || !first_) return false;
        Segment* s = nullptr;
        uint32_t i = 0;
        if (!FindFirst(target, s, i)) return false;
        s->items[i].Reset();
        s->keys[i] = 0;
        if (s == first_ && i == head_) {
            SkipBlanks();
        } else {
            ++blanks_;
            if (blanks_ > 16 && blanks_ * 2 > span_) Squeeze();
        }
        return true;
    }
    void Clear() {
        for (Segment* s = first_; s;) {
            Segment* next = s->next;
            GiveSegment(s);
            s = next;
        }
        first_ = last_ = nullptr;
        head_ = tail_ = span_ = blanks_ = 0;
    }

    Iterator begin() const { return first_ ? Iterator(first_, head_) : Iterator(); }
    Iterator end() const { return last_ ? Iterator(last_, tail_) : Iterator(); }
    bool Empty() const { return span_ == 0; }

private:
    // A hash of the target's address: reading it needs no visit to the target, and a clash (another
    // target with the same key, one in 65,535) is settled on the reference. Never 0, the blank.
    static uint16_t KeyOf(const T* target) {
        const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(target)) * 0x9E3779B97F4A7C15ull;
        const auto key = static_cast<uint16_t>(mixed >> 48);
        return key ? key : 1;
    }

    // Where the first entry of `target` sits, checked on the reference after a key matches.
    bool FindFirst(const T* target, Segment*& found, uint32_t& at) const {
        const uint16_t key = KeyOf(target);
        uint32_t i = head_;
        for (Segment* s = first_; s; s = s->next, i = 0) {
            // The next segment's link and keys are on their way while this one is read.
            if (s->next)
                for (size_t line = 0; line < kKeyLines; ++line)
                    __builtin_prefetch(reinterpret_cast<const char*>(s->next) + 64 * line);
            const uint32_t end = s == last_ ? tail_ : kSegment;
            const uint16_t* keys = s->keys;
            for (; i + kChunk <= end; i += kChunk) {
                if (!ChunkHas(keys + i, key)) continue;
                for (uint32_t j = i; j < i + kChunk; ++j)
                    if (keys[j] == key && s->items[j].Is(target)) {
                        found = s;
                        at = j;
                        return true;
                    }
            }
            for (; i < end; ++i)
                if (keys[i] == key && s->items[i].Is(target)) {
                    found = s;
                    at = i;
                    return true;
                }
        }
        return false;
    }
    static bool ChunkHas(const uint16_t* k, uint16_t key) {
#if defined(__SSE2__)
        const __m128i v = _mm_set1_epi16(static_cast<short>(key));
        const __m128i* p = reinterpret_cast<const __m128i*>(k);
        const __m128i a = _mm_or_si128(_mm_cmpeq_epi16(_mm_loadu_si128(p), v), _mm_cmpeq_epi16(_mm_loadu_si128(p + 1), v));
        const __m128i b = _mm_or_si128(_mm_cmpeq_epi16(_mm_loadu_si128(p + 2), v), _mm_cmpeq_epi16(_mm_loadu_si128(p + 3), v));
        return _mm_movemask_epi8(_mm_or_si128(a, b)) != 0;
#else
        uint32_t hit = 0;
        for (uint32_t j = 0; j < kChunk; ++j) hit |= k[j] == key;
        return hit != 0;
#endif
    }

    // Free segments wait in a chain through their own link, so handing one back never
    // allocates. When none is free the pool grows by as many segments as it already has. Its
    // memory is never handed back to the heap (it is bounded by the busiest moment), and the
    // pool is never torn down, so a list emptied late in shutdown still has somewhere to go.
    struct Pool {
        Segment* free = nullptr;
        size_t segments = 0;
    };
    static constexpr size_t kFirstSegments = 32;
    static Pool& ThePool() {
        static auto* pool = new Pool();
        return *pool;
    }
    static Segment* TakeSegment() {
        Segment* s;
#ifdef SIEGELINE_SANITIZE
        // Sanitizer builds use the plain heap, so that a segment lost by a list is reported.
        s = static_cast<Segment*>(::operator new(sizeof(Segment), std::align_val_t{alignof(Segment)}));
#else
        Pool& p = ThePool();
        if (!p.free) {
            const size_t n = std::max(p.segments, kFirstSegments);
            auto* block = static_cast<Segment*>(::operator new(n * sizeof(Segment), std::align_val_t{alignof(Segment)}));
            for (size_t k = 0; k < n; ++k) {
                block[k].next = p.free;
                p.free = block + k;
            }
            p.segments += n;
        }
        s = p.free;
        p.free = s->next;
#endif
        s->next = nullptr;
        return s;
    }
    static void GiveSegment(Segment* s) {
#ifdef SIEGELINE_SANITIZE
        ::operator delete(static_cast<void*>(s), std::align_val_t{alignof(Segment)});
#else
        Pool& p = ThePool();
        s->next = p.free;
        p.free = s;
#endif
    }

    // The front entry was just taken out: step past it and any blanked ones behind it, handing
    // passed segments back. A list that empties hands all its room back.
    void SkipBlanks() {
        while (span_ > 0 && !first_->items[head_]) {
            --span_;
            if (blanks_ > 0) --blanks_;
            if (++head_ == kSegment && first_ != last_) {
                Segment* passed = first_;
                first_ = first_->next;
                GiveSegment(passed);
                head_ = 0;
            }
        }
        if (span_ == 0) Clear();
    }
    // Moves the live entries down to the front of the first segment, keeping their order, and
    // hands the segments no longer needed back. A reference whose target was destroyed reads
    // empty like a blanked one and goes too: both mean "no longer there".
    void Squeeze() {
        Segment* w = first_;
        uint32_t wi = 0, kept = 0;
        uint32_t ri = head_;
        for (Segment* r = first_; r; r = r->next, ri = 0) {
            const uint32_t end = r == last_ ? tail_ : kSegment;
            for (; ri < end; ++ri) {
                if (!r->items[ri]) continue;
                if (wi == kSegment) {
                    w = w->next;
                    wi = 0;
                }
                w->items[wi] = r->items[ri];
                w->keys[wi++] = r->keys[ri];
                ++kept;
            }
        }
        if (kept == 0) return Clear();
        for (Segment* s = w->next; s;) {
            Segment* next = s->next;
            GiveSegment(s);
            s = next;
        }
        w->next = nullptr;
        last_ = w;
        head_ = 0;
        tail_ = wi;
        span_ = kept;
        blanks_ = 0;
    }

    Segment* first_ = nullptr;
    Segment* last_ = nullptr;
    uint32_t head_ = 0; // the front entry, in first_
    uint32_t tail_ = 0; // entries written in last_
    uint32_t span_ = 0; // entries from the front to the back, blanked ones included
    uint32_t blanks_ = 0;
};

} // namespace platform
