#pragma once
// Memory for the objects of one type, cut from blocks in the order they are made: a crowd's
// components of one kind then sit side by side, and the frame's walk over them, which goes in
// that same order, reads memory in order instead of hopping across the heap (once a crowd no
// longer fits the cache, each hop is a trip to main memory). Each block starts with a note of its
// arena, so an object is handed back knowing only its address.
//
// Blocks are never given back to the heap (the memory is bounded by the busiest moment of the
// run) and arenas are never torn down, so an object destroyed late in shutdown still has
// somewhere to go. Sanitizer builds take every object from the plain heap instead, so that a
// lost or misused object is still reported.
#include <cstddef>

namespace platform {

class TypeArena {
public:
    // Bigger objects come from the plain heap: few are made, and a block would hold too few.
    static constexpr std::size_t kLargest = 496;
    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kNoLineStart = ~std::size_t{0};

    // The arena for objects of `T`; made on first use and kept for the whole run. A type whose
    // frame step reads one run of its fields and nothing else of it may declare
    // `static constexpr std::size_t kArenaLineStart`, the offset where that run begins: its
    // objects are then laid out whole cache lines apart, each placed so that the run begins a
    // line, and a run of up to two lines costs a step two lines wherever the object falls.
    // Without it, objects lie 16 bytes apart and start wherever that puts them in a line.
    template <class T>
    static TypeArena& Of() {
        static TypeArena& arena = Make(sizeof(T), LineStartOf<T>());
        return arena;
    }

    // Room for one object of the arena's size (from the plain heap in sanitizer builds).
    void* Take();
    // Hands back what Take gave, to whichever arena it came from; `objectBytes` is the size of
    // the object it was taken for (the largest ones never came from a block).
    static void Give(void* p, std::size_t objectBytes);

    std::size_t ObjectBytes() const { return objectBytes_; }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    template <class T>
    static constexpr std::size_t LineStartOf() {
        if constexpr (requires { T::kArenaLineStart; }) {
            static_assert(T::kArenaLineStart < sizeof(T), "the run begins inside the object");
            // Objects still start on 16 bytes, as the plain heap gives them.
            static_assert(T::kArenaLineStart % 16 == 0 && alignof(T) <= 16, "a run begins on 16 bytes");
            return T::kArenaLineStart % kLine;
        } else {
            return kNoLineStart;
        }
    }
    TypeArena(std::size_t objectBytes, std::size_t lineStart);
    static TypeArena& Make(std::size_t objectBytes, std::size_t lineStart);
    void Grow();

    std::size_t objectBytes_;
    std::size_t stride_;
    std::size_t firstSlot_; // where in a block the first object begins
    FreeSlot* free_ = nullptr; // taken from the front, given back to the front
};

} // namespace platform
