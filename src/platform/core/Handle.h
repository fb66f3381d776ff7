#pragma once
// Checked references: a Ref reads as empty once its object or component has been destroyed, so
// "does it still exist?" is a question the game may always ask, and no raw pointer outlives its target.
#include <cstdint>
#include <vector>

#include "platform/core/ConstInit.h"

namespace platform {

class HandleTable {
public:
    // Returns a slot index; `generation` receives the slot's live generation (never 0).
    static uint32_t Acquire(uint32_t& generation);
    static void Release(uint32_t slot);
    static bool Alive(uint32_t slot, uint32_t generation) {
        return generation != 0 && slot < generations_.size() && generations_[slot] == generation;
    }

private:
    // Inline and constant-initialised: every Ref check reads it, thousands of times a frame, and
    // must not pay a first-use test each time. Slot 0 is never handed out (Acquire reserves it).
    static SIEGELINE_CONSTINIT inline std::vector<uint32_t> generations_;
};

// Base of everything a Ref can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleSlot() const { return slot_; }
    uint32_t HandleGeneration() const { return generation_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    // The reference Ref(target) gives, from the handle read off `target` earlier, while it existed
    // (a handle never changes while its object lives): for a caller that keeps handles beside
    // pointers so as not to visit each target again.
    static Ref OfHandle(T* target, uint32_t slot, uint32_t generation) {
        Ref r;
        r.ptr_ = target;
        r.slot_ = slot;
        r.generation_ = generation;
        return r;
    }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (target) {
            slot_ = target->HandleSlot();
            generation_ = target->HandleGeneration();
        } else {
            slot_ = 0;
            generation_ = 0;
        }
    }
    T* Get() const { return HandleTable::Alive(slot_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    // The handle it holds: while Get() gives an object, the pair names that object alone, so a
    // caller may key what it caches about the target on it.
    uint32_t HandleSlot() const { return slot_; }
    uint32_t HandleGeneration() const { return generation_; }
    // Whether this refers to `p` and `p` still exists; the cheap test for a search through many.
    bool Is(const T* p) const { return ptr_ == p && p && HandleTable::Alive(slot_, generation_); }
    // The address held, unchecked, for a read-ahead hint only (a hint at memory since freed
    // costs nothing and reads nothing); checking first would cost a trip to the handle table.
    const void* HintAddress() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

} // namespace platform
