#include "platform/core/TypeArena.h"

#include <cstdint>
#include <new>

namespace platform {
namespace {

// A block is aligned to its own size, so the block of any object in it is found from the address.
constexpr std::size_t kBlockBytes = 16384;
// The block's note of its arena, and where the first object starts: 16 bytes into a cache line,
// where the plain heap puts an object too (its own 16-byte note goes in front). The hot types
// order their fields against that placement, so that what a frame step reads shares as few lines
// as it can; a line-aligned start splits an animator's few hot words over two lines.
constexpr std::size_t kHeadBytes = 80;
constexpr std::size_t kGrain = 16;

struct BlockHead {
    TypeArena* arena;
};

} // namespace

TypeArena::TypeArena(std::size_t objectBytes, std::size_t lineStart)
    : objectBytes_(objectBytes), stride_((objectBytes + kGrain - 1) / kGrain * kGrain), firstSlot_(kHeadBytes) {
    if (stride_ < sizeof(FreeSlot)) stride_ = kGrain;
    if (lineStart != kNoLineStart) {
        // Whole lines apart, the first one placed so that its run begins a line after the note.
        stride_ = (objectBytes + kLine - 1) / kLine * kLine;
        firstSlot_ = sizeof(BlockHead) + (kLine - (sizeof(BlockHead) + lineStart) % kLine) % kLine;
    }
}

TypeArena& TypeArena::Make(std::size_t objectBytes, std::size_t lineStart) {
    return *new TypeArena(objectBytes, lineStart);
}

void* TypeArena::Take() {
#ifdef SIEGELINE_SANITIZE
    return ::operator new(objectBytes_);
#else
    if (objectBytes_ > kLargest) return ::operator new(objectBytes_);
    if (!free_) Grow();
    FreeSlot* slot = free_;
    free_ = slot->next;
    return slot;
#endif
}

void TypeArena::Give(void* p, std::size_t objectBytes) {
    if (!p) return;
#ifdef SIEGELINE_SANITIZE
    (void)objectBytes;
    ::operator delete(p);
#else
    if (objectBytes > kLargest) {
        ::operator delete(p);
        return;
    }
    auto* head = reinterpret_cast<BlockHead*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockBytes - 1));
    TypeArena& arena = *head->arena;
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = arena.free_;
    arena.free_ = slot;
#endif
}

void TypeArena::Grow() {
    auto* block = static_cast<char*>(::operator new(kBlockBytes, std::align_val_t{kBlockBytes}));
    reinterpret_cast<BlockHead*>(block)->arena = this;
    const std::size_t slots = (kBlockBytes - firstSlot_) / stride_;
    // Threaded so the block is handed out front to back: objects made one after another sit in
    // the order they were made.
    for (std::size_t i = slots; i-- > 0;) {
        auto* slot = reinterpret_cast<FreeSlot*>(block + firstSlot_ + i * stride_);
        slot->next = free_;
        free_ = slot;
    }
}

} // namespace platform
