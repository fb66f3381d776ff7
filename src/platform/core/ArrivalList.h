#pragma once
// References kept in the order they were added, where removal takes out the first entry of a
// given target. Ranges see crowds walk through them: what leaves is often, but far from always,
// what came first, and a busy range holds thousands of entries, so finding the leaving one by a
// search costs more the bigger the crowd. Instead one table shared by every list of the same kind
// says where each (list, target) entry sits, and a removal goes straight there. Taking the front
// is a step of the start mark; an entry taken from the middle is blanked and squeezed out later
// instead of shifting everything behind it.
//
// A range learns of arrivals and departures in a burst, one per event, and every one of them
// would wait on memory of its own (the table is far bigger than the cache at a busy moment). So
// PushBack and RemoveFirstLater only note what is asked, and the notes are carried out together,
// in the order they were made, just before anything looks at any list: the table lines are then
// asked for a few notes ahead and the waits overlap. Nothing reads a list in between, so the
// entries, their order and which entry a removal takes are exactly those of doing each at once.
//
// The entries live in a chain of equal segments, all from one pool shared by every list of the
// same kind. A segment the front has passed goes straight back to the pool, so as a crowd moves
// on, the ranges behind it hand their room to the ranges ahead. Equal segments never leave room
// the next list cannot use, so the pool's size follows the entries alive at once: it doubles
// whenever that reaches a new high, the table doubles with it, and a battle stops allocating
// long before its busiest moment.
//
// Iteration visits the entries in order, blanked ones as empty references (which callers skip
// like the reference of a destroyed target). Targets handed in must exist at the call.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#include "platform/core/Handle.h"

namespace platform {

template <class T>
class ArrivalList {
    static constexpr uint32_t kSegmentBits = 8;
    static constexpr uint32_t kSegment = 1u << kSegmentBits; // entries per segment

    struct alignas(64) Segment {
        Segment* next;
        uint32_t id;    // names it in the table's places (see Place)
        uint32_t order; // grows along a list's chain: which of two entries came first
        Ref<T> items[kSegment];
    };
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

    ArrivalList() : id_(NewListId()) {}
    ArrivalList(const ArrivalList&) = delete;
    ArrivalList& operator=(const ArrivalList&) = delete;
    ~ArrivalList() {
        Settle();
        ClearNow();
    }

    void PushBack(T* target) { Jot(Ref<T>(target), true); }
    // The same, from a reference to a target that exists (one a caller keeps the handle of, so
    // that noting it visits nothing).
    void PushBack(const Ref<T>& target) { Jot(target, true); }
    // Takes out the first entry that refers to `target`; false if there is none.
    bool RemoveFirst(const T* target) {
        if (!target) return false;
        Settle();
        Ref<T> r(const_cast<T*>(target));
        return Take(r, HashOf(id_, r));
    }
    // RemoveFirst without the answer, carried out with the other notes.
    void RemoveFirstLater(const T* target) {
        if (target) Jot(Ref<T>(const_cast<T*>(target)), false);
    }
    void RemoveFirstLater(const Ref<T>& target) {
        if (target.HintAddress()) Jot(target, false);
    }
    void Clear() {
        Settle();
        ClearNow();
    }

    Iterator begin() const {
        Settle();
        return first_ ? Iterator(first_, head_) : Iterator();
    }
    Iterator end() const {
        Settle();
        return last_ ? Iterator(last_, tail_) : Iterator();
    }
    bool Empty() const {
        Settle();
        return span_ == 0;
    }

    // Carries out every list's notes. Anything that reads a list does this first.
    static void Settle() {
        if (TheNotes().count) CarryOut();
    }

private:
    static void CarryOut() {
        Notes& notes = TheNotes();
        const size_t n = notes.count;
        Table& table = TheTable();
        // The rows and lists of the notes a few places on are asked for while this one is carried
        // out, so that their waits overlap.
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n && table.slots) {
                const Note& next = notes.at[i + kAhead];
                __builtin_prefetch(&table.slots[next.hash & table.mask]);
                __builtin_prefetch(next.list);
            }
            Note& note = notes.at[i];
            if (note.push)
                note.list->Append(note.target, note.hash);
            else
                note.list->Take(note.target, note.hash);
        }
        notes.count = 0;
    }

    // ---- notes waiting to be carried out ----
    struct Note {
        ArrivalList* list = nullptr;
        uint32_t hash = 0;
        bool push = false;
        Ref<T> target;
    };
    static constexpr size_t kNotes = 1024; // a few frames of a busy battle's events
    struct Notes {
        size_t count = 0;
        Note at[kNotes];
    };
    static Notes& TheNotes() {
        static Notes notes;
        return notes;
    }
    void Jot(const Ref<T>& target, bool push) {
        Notes& notes = TheNotes();
        if (notes.count == kNotes) Settle();
        Note& note = notes.at[notes.count++];
        note.list = this;
        note.target = target;
        note.hash = HashOf(id_, note.target);
        note.push = push;
    }

    // ---- the table: (list, target) -> place, open addressing with linear probing ----
    // A target is named by its handle (slot, generation), which no other object ever has, so a
    // match needs no visit to the entry or the target. An entry whose target was destroyed keeps
    // its row until the list passes it or squeezes it out.
    struct Row {
        uint32_t list; // 0: a free row
        uint32_t slot;
        uint32_t generation;
        uint32_t place;
    };
    struct Table {
        Row* slots = nullptr;
        size_t mask = 0; // rows - 1; rows is a power of two
        size_t used = 0;
    };
    static uint32_t HashOf(uint32_t list, uint32_t slot, uint32_t generation) {
        uint64_t x = (static_cast<uint64_t>(slot) << 32 | generation) ^ (static_cast<uint64_t>(list) * 0x9E3779B97F4A7C15ull);
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        x ^= x >> 33;
        return static_cast<uint32_t>(x);
    }
    static uint32_t HashOf(uint32_t list, const Ref<T>& r) { return HashOf(list, r.HandleSlot(), r.HandleGeneration()); }
    static uint32_t HashOf(const Row& row) { return HashOf(row.list, row.slot, row.generation); }
    static bool Names(const Row& row, uint32_t list, const Ref<T>& r) {
        return row.list == list && row.slot == r.HandleSlot() && row.generation == r.HandleGeneration();
    }
    // At most half the rows are in use: the table has twice as many rows as the pool has entries
    // (it grows with the pool, see Expand), and every row stands for an entry held by a list.
    // A big table goes on huge pages where the system offers them: every look at it lands on a
    // row of its own, and with small pages nearly every one would also miss the address cache.
    static constexpr size_t kHugePage = size_t(2) << 20;
#ifdef SIEGELINE_SANITIZE
    // Without a pool, the table doubles on its own when half its rows are in use.
    static void Grow() {
        Table& t = TheTable();
        const size_t rows = t.slots ? 2 * (t.mask + 1) : 1024;
        Row* old = t.slots;
        const size_t oldRows = old ? t.mask + 1 : 0;
        t.slots = static_cast<Row*>(::operator new(rows * sizeof(Row), std::align_val_t{64}));
        std::fill(t.slots, t.slots + rows, Row{});
        t.mask = rows - 1;
        for (size_t k = 0; k < oldRows; ++k) {
            const Row& row = old[k];
            if (!row.list) continue;
            size_t at = HashOf(row) & t.mask;
            while (t.slots[at].list) at = (at + 1) & t.mask;
            t.slots[at] = row;
        }
        if (old) ::operator delete(static_cast<void*>(old), std::align_val_t{64});
    }
#endif
    void Enter(const Ref<T>& r, uint32_t hash, uint32_t place) {
        Table& t = TheTable();
#ifdef SIEGELINE_SANITIZE
        if (!t.slots || (t.used + 1) * 2 > t.mask + 1) Grow();
#endif
        size_t at = hash & t.mask;
        while (t.slots[at].list) at = (at + 1) & t.mask;
        t.slots[at] = Row{id_, r.HandleSlot(), r.HandleGeneration(), place};
        ++t.used;
    }
    // Frees a row and moves later rows of its probe run back, so that runs stay short and no
    // marker of a freed row is ever needed.
    static void Free(size_t at) {
        Table& t = TheTable();
        for (size_t j = (at + 1) & t.mask; t.slots[j].list; j = (j + 1) & t.mask) {
            const size_t home = HashOf(t.slots[j]) & t.mask;
            if (((j - home) & t.mask) >= ((j - at) & t.mask)) {
                t.slots[at] = t.slots[j];
                at = j;
            }
        }
        t.slots[at].list = 0;
        --t.used;
    }
    // The row of this list's entry of `r` at `place`. Every entry that names a target has one; a
    // missing row would be a fault of this file, and is met by leaving the table as it is.
    size_t RowAt(const Ref<T>& r, uint32_t place) const {
        const Table& t = TheTable();
        for (size_t at = HashOf(id_, r) & t.mask; t.slots[at].list; at = (at + 1) & t.mask)
            if (t.slots[at].place == place && Names(t.slots[at], id_, r)) return at;
        return SIZE_MAX;
    }
    void FreeRowOf(const Ref<T>& r, uint32_t place) {
        if (r.HandleGeneration() == 0) return;
        if (const size_t at = RowAt(r, place); at != SIZE_MAX) Free(at);
    }

    // ---- places: a segment and an entry in it ----
    static uint32_t Place(const Segment* s, uint32_t i) { return s->id << kSegmentBits | i; }
    static Segment* SegmentOf(uint32_t place) { return ThePool().Find(place >> kSegmentBits); }
    static uint32_t EntryOf(uint32_t place) { return place & (kSegment - 1); }
    static bool Earlier(uint32_t a, uint32_t b) {
        const uint32_t oa = SegmentOf(a)->order, ob = SegmentOf(b)->order;
        return oa != ob ? oa < ob : EntryOf(a) < EntryOf(b);
    }

    // ---- carrying out ----
    void Append(const Ref<T>& r, uint32_t hash) {
        if (!last_) {
            first_ = last_ = TakeSegment();
            first_->order = 0;
            head_ = tail_ = 0;
        } else if (tail_ == kSegment) {
            Segment* s = TakeSegment();
            s->order = last_->order + 1;
            last_->next = s;
            last_ = s;
            tail_ = 0;
        }
        last_->items[tail_] = r;
        if (r.HandleGeneration() != 0) Enter(r, hash, Place(last_, tail_));
        ++tail_;
        ++span_;
    }
    bool Take(const Ref<T>& r, uint32_t hash) {
        Table& t = TheTable();
        if (!first_ || !t.slots || r.HandleGeneration() == 0) return false;
        // The whole probe run is read: the same target may be in twice, and the earlier one goes.
        size_t best = SIZE_MAX;
        for (size_t at = hash & t.mask; t.slots[at].list; at = (at + 1) & t.mask)
            if (Names(t.slots[at], id_, r) && (best == SIZE_MAX || Earlier(t.slots[at].place, t.slots[best].place)))
                best = at;
        if (best == SIZE_MAX) return false;
        const uint32_t place = t.slots[best].place;
        Free(best);
        Segment* s = SegmentOf(place);
        const uint32_t i = EntryOf(place);
        s->items[i].Reset();
        if (s == first_ && i == head_) {
            SkipBlanks();
        } else {
            ++blanks_;
            if (blanks_ > 16 && blanks_ * 2 > span_) Squeeze();
        }
        return true;
    }
    // An entry that reads empty but still names a target: that target was destroyed. Its row goes.
    void Forget(Segment* s, uint32_t i) {
        Ref<T>& r = s->items[i];
        FreeRowOf(r, Place(s, i));
        r.Reset();
    }
    void ClearNow() {
        uint32_t i = head_;
        for (Segment* s = first_; s; s = s->next, i = 0) {
            const uint32_t end = s == last_ ? tail_ : kSegment;
            for (; i < end; ++i) FreeRowOf(s->items[i], Place(s, i));
        }
        for (Segment* s = first_; s;) {
            Segment* next = s->next;
            GiveSegment(s);
            s = next;
        }
        first_ = last_ = nullptr;
        head_ = tail_ = span_ = blanks_ = 0;
    }

    // Free segments wait in a chain through their own link, so handing one back never
    // allocates. When none is free the pool grows by as many segments as it already has. Its
    // memory is never handed back to the heap (it is bounded by the busiest moment), and the
    // pool is never torn down, so a list emptied late in shutdown still has somewhere to go.
    struct Pool {
        Segment* free = nullptr;
        size_t segments = 0;
        uint32_t lists = 0;
#ifdef SIEGELINE_SANITIZE
        // Segments by id. Sanitizer builds keep each one on the plain heap, and hold it here
        // complemented, so that a segment a list loses is still reported as lost.
        std::vector<uintptr_t> byId;
        std::vector<uint32_t> freeIds;
        Segment* Find(uint32_t id) const { return reinterpret_cast<Segment*>(~byId[id]); }
#else
        // The latest growth's block: the table's rows and the segments by id, behind any fresh
        // segments (see Expand).
        Segment** byId = nullptr;
        char* tail = nullptr; // where the rows start: what the next growth turns into segments
        size_t tailBytes = 0;
        Segment* Find(uint32_t id) const { return byId[id]; }
#endif
    };
    static constexpr size_t kFirstSegments = 32;
    static Pool& ThePool() {
        static auto* pool = new Pool();
        return *pool;
    }
    static Table& TheTable() {
        static auto* table = new Table();
        return *table;
    }
    static uint32_t NewListId() {
        Pool& p = ThePool();
        if (++p.lists == 0) ++p.lists; // 0 marks a free row
        return p.lists;
    }
#ifndef SIEGELINE_SANITIZE
    // The pool doubles in a single allocation: the new table's rows and the segments by id,
    // preceded by as many fresh segments as the last block's rows and ids (no longer needed once
    // moved into the new block) do not already make up. So the pool and the table grow together,
    // at a new high of entries only, with one allocation each time.
    static void Expand(Pool& p) {
        constexpr size_t kSegmentBytes = sizeof(Segment);
        const size_t need = std::max(p.segments, kFirstSegments);
        const size_t reused = std::min(need, p.tailBytes / kSegmentBytes);
        const size_t fresh = need - reused;
        const size_t total = p.segments + need;
        size_t rows = 1024;
        while (rows < 2 * total * kSegment) rows *= 2;
        const size_t bytes = fresh * kSegmentBytes + rows * sizeof(Row) + total * sizeof(Segment*);
        const size_t align = bytes >= kHugePage ? kHugePage : alignof(Segment);
        char* block = static_cast<char*>(::operator new(bytes, std::align_val_t{align}));
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
        if (bytes >= kHugePage) madvise(block, bytes, MADV_HUGEPAGE);
#endif
        Row* slots = reinterpret_cast<Row*>(block + fresh * kSegmentBytes);
        Segment** byId = reinterpret_cast<Segment**>(slots + rows);
        // The rows move to the new table before the old ones become segments.
        Table& t = TheTable();
        std::fill(slots, slots + rows, Row{});
        for (size_t k = 0; t.slots && k <= t.mask; ++k) {
            const Row& row = t.slots[k];
            if (!row.list) continue;
            size_t at = HashOf(row) & (rows - 1);
            while (slots[at].list) at = (at + 1) & (rows - 1);
            slots[at] = row;
        }
        std::copy(p.byId, p.byId + p.segments, byId);
        auto add = [&](Segment* s) {
            s->id = static_cast<uint32_t>(p.segments);
            byId[p.segments++] = s;
            s->next = p.free;
            p.free = s;
        };
        for (size_t k = 0; k < reused; ++k) add(reinterpret_cast<Segment*>(p.tail + k * kSegmentBytes));
        for (size_t k = 0; k < fresh; ++k) add(reinterpret_cast<Segment*>(block + k * kSegmentBytes));
        t.slots = slots;
        t.mask = rows - 1;
        p.byId = byId;
        p.tail = reinterpret_cast<char*>(slots);
        p.tailBytes = rows * sizeof(Row) + total * sizeof(Segment*);
    }
#endif
    static Segment* TakeSegment() {
        Segment* s;
        Pool& p = ThePool();
#ifdef SIEGELINE_SANITIZE
        s = static_cast<Segment*>(::operator new(sizeof(Segment), std::align_val_t{alignof(Segment)}));
        if (p.freeIds.empty()) {
            s->id = static_cast<uint32_t>(p.byId.size());
            p.byId.push_back(0);
        } else {
            s->id = p.freeIds.back();
            p.freeIds.pop_back();
        }
        p.byId[s->id] = ~reinterpret_cast<uintptr_t>(s);
#else
        if (!p.free) Expand(p);
        s = p.free;
        p.free = s->next;
#endif
        s->next = nullptr;
        return s;
    }
    static void GiveSegment(Segment* s) {
        Pool& p = ThePool();
#ifdef SIEGELINE_SANITIZE
        p.byId[s->id] = 0;
        p.freeIds.push_back(s->id);
        ::operator delete(static_cast<void*>(s), std::align_val_t{alignof(Segment)});
#else
        s->next = p.free;
        p.free = s;
#endif
    }

    // The front entry was just taken out: step past it and any blanked ones behind it, handing
    // passed segments back. A list that empties hands all its room back.
    void SkipBlanks() {
        while (span_ > 0 && !first_->items[head_]) {
            Forget(first_, head_);
            --span_;
            if (blanks_ > 0) --blanks_;
            if (++head_ == kSegment && first_ != last_) {
                Segment* passed = first_;
                first_ = first_->next;
                GiveSegment(passed);
                head_ = 0;
            }
        }
        if (span_ == 0) ClearNow();
    }
    // Moves the live entries down to the front of the first segment, keeping their order, and
    // hands the segments no longer needed back. A reference whose target was destroyed reads
    // empty like a blanked one and goes too: both mean "no longer there".
    void Squeeze() {
        Table& t = TheTable();
        Segment* w = first_;
        uint32_t wi = 0, kept = 0;
        uint32_t ri = head_;
        for (Segment* r = first_; r; r = r->next, ri = 0) {
            const uint32_t end = r == last_ ? tail_ : kSegment;
            for (; ri < end; ++ri) {
                // Most entries move, and each one's row is somewhere else in the table.
                constexpr uint32_t kAhead = 8;
                if (ri + kAhead < end)
                    if (const Ref<T>& next = r->items[ri + kAhead]; next.HandleGeneration() != 0)
                        __builtin_prefetch(&t.slots[HashOf(id_, next) & t.mask]);
                if (!r->items[ri]) {
                    Forget(r, ri);
                    continue;
                }
                if (wi == kSegment) {
                    w = w->next;
                    wi = 0;
                }
                if (w != r || wi != ri) {
                    if (const size_t at = RowAt(r->items[ri], Place(r, ri)); at != SIZE_MAX) t.slots[at].place = Place(w, wi);
                    w->items[wi] = r->items[ri];
                }
                ++wi;
                ++kept;
            }
        }
        if (kept == 0) return ClearNow();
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
    uint32_t id_;       // this list's name in the table's rows
};

} // namespace platform
