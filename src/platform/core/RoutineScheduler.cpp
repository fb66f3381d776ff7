/*
 * Runs each routine from one suspension to the next. Start fills a record and resumes the routine
 * at once; an awaiter then parks the innermost coroutine through Schedule, and ResumeDue later
 * takes it off a heap and hands it back to Resume. SetClock must come before ResumeDue in a frame,
 * since due times are compared with the stored clock. Records are reused, and their generation
 * tells an old handle or heap entry from the present occupant.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <new>

#include "platform/core/Component.h"

namespace platform {
namespace {

// Coroutine frames are small and short-lived; recycling them by size class keeps a battle that
// starts thousands of routines off the general heap. Sanitizer builds use the plain heap so that
// a frame touched after its end is caught.
constexpr std::size_t kClassBytes = 64;
// Class numbers must stay below this, so the largest recycled block is 15 * 64 = 960 bytes; bigger
// frames use the plain heap.
constexpr std::size_t kClasses = 16;

struct FramePool {
    std::vector<void*> free[kClasses];
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
#ifndef SIEGELINE_SANITIZE
    // Rounds up to whole classes: a 100-byte frame gives (100 + 63) / 64 = 2, a 128-byte block.
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls < kClasses) {
        auto& list = Pool().free[cls];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        // Allocates the full class size, because a larger frame of the same class may get this
        // block later.
        return ::operator new(cls * kClassBytes);
    }
#endif
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
#ifndef SIEGELINE_SANITIZE
    // Must match the calculation in operator new, or a block would join a list of the wrong size.
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls < kClasses) {
        Pool().free[cls].push_back(p);
        return;
    }
#endif
    ::operator delete(p);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // Returning the parent's handle resumes it directly, without nesting another resume call. A
    // root has no parent, so control goes back to Resume, which finds it done.
    if (h.promise().continuation) return h.promise().continuation;
    return std::noop_coroutine();
}

void Wait::await_suspend(Routine::Handle h) const {
    RoutineScheduler& s = RoutineScheduler::Get();
    s.Schedule(h.promise().record, h, s.GameNow() + static_cast<double>(seconds), false);
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
    RoutineScheduler& s = RoutineScheduler::Get();
    s.Schedule(h.promise().record, h, s.RealNow() + static_cast<double>(seconds), true);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineScheduler& s = RoutineScheduler::Get();
    // This time is already due, so the frame limit set in Schedule is what holds the routine back;
    // it resumes even while game time stands still.
    s.Schedule(h.promise().record, h, s.GameNow(), false);
}

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    RoutineRecord& rec = records_[index];
    rec.root = std::move(routine);
    rec.owner = owner;
    rec.alive = true;
    rec.running = false;
    rec.scheduled = false;
    // Must be set before the first resume, since the awaiters read the record number from the
    // promise.
    rec.root.GetHandle().promise().record = index;
    // Taken before the routine runs: if it finishes at once, Release raises the generation and the
    // returned handle already counts as not running.
    RoutineHandle handle{index, rec.generation};
    rec.nextOfOwner = UINT32_MAX;
    if (owner) {
        rec.nextOfOwner = owner->firstRoutine_;
        owner->firstRoutine_ = index;
    }
    ++live_;
    Resume(index, records_[index].root.GetHandle());
    return handle;
}

void RoutineScheduler::Resume(uint32_t index, std::coroutine_handle<> h) {
    records_[index].running = true;
    // Schedule sets this again when the routine parks. If it is still false after the resume, no
    // wake-up is pending and the record is released.
    records_[index].scheduled = false;
    h.resume();
    // The vector may have grown while the routine ran (it may have started others).
    RoutineRecord& rec = records_[index];
    rec.running = false;
    if (!rec.alive || rec.root.Done() || !rec.scheduled) Release(index);
}

void RoutineScheduler::Release(uint32_t index) {
    RoutineRecord& rec = records_[index];
    if (rec.generation == 0) return;
    Component* owner = rec.owner;
    rec.owner = nullptr;
    rec.alive = false;
    rec.scheduled = false;
    rec.waiting = {};
    // Makes outstanding handles and queued heap entries for this record stale.
    ++rec.generation;
    if (rec.generation == 0) rec.generation = 1;
    if (owner) {
        // Walks the links themselves, so removing the owner's first record needs no special case.
        for (uint32_t* link = &owner->firstRoutine_; *link != UINT32_MAX; link = &records_[*link].nextOfOwner)
            if (*link == index) {
                *link = rec.nextOfOwner;
                break;
            }
    }
    rec.nextOfOwner = UINT32_MAX;
    --live_;
    free_.push_back(index);
    // Destroying the frames runs their locals' destructors, which may start or stop routines: do it
    // last, once this record is consistent and free.
    Routine dead = std::move(rec.root);
    dead.Reset();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    RoutineRecord& rec = records_[handle.record];
    // A coroutine may be destroyed only while suspended, so a running one is just marked and
    // Resume releases it.
    if (rec.running) {
        rec.alive = false; // released when it next suspends
    } else {
        Release(handle.record);
    }
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner) return;
    // The indices are copied first because Release unlinks records, and destructors it runs may
    // change the list; each record is checked again below.
    std::vector<uint32_t> list;
    for (uint32_t i = owner->firstRoutine_; i != UINT32_MAX; i = records_[i].nextOfOwner) list.push_back(i);
    for (uint32_t index : list) {
        RoutineRecord& rec = records_[index];
        if (!rec.alive || rec.owner != owner) continue;
        if (rec.running)
            rec.alive = false;
        else
            Release(index);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.record < records_.size() && records_[handle.record].generation == handle.generation &&
           records_[handle.record].alive;
}

Component* RoutineScheduler::OwnerOf(RoutineHandle handle) const {
    return IsRunning(handle) ? records_[handle.record].owner : nullptr;
}

int RoutineScheduler::CountOwnedBy(const Component* owner) const {
    int n = 0;
    // A routine stopped while running stays linked until Resume releases it, hence the alive test.
    for (uint32_t i = owner->firstRoutine_; i != UINT32_MAX; i = records_[i].nextOfOwner)
        if (records_[i].alive) ++n;
    return n;
}

void RoutineScheduler::Schedule(uint32_t record, std::coroutine_handle<> h, double wakeAt, bool realtime) {
    if (record >= records_.size()) return;
    RoutineRecord& rec = records_[record];
    rec.waiting = h;
    rec.scheduled = true;
    if (!rec.alive) return;
    // The next-frame limit makes even Wait(0) give up the current frame, so Drain cannot loop on
    // it; the sequence number keeps equal wake times in scheduling order.
    Entry e{wakeAt, seq_++, frame_ + 1, record, rec.generation};
    auto& heap = realtime ? realHeap_ : gameHeap_;
    heap.push_back(e);
    std::push_heap(heap.begin(), heap.end(), Later);
}

void RoutineScheduler::MarkFinished(uint32_t) {}

void RoutineScheduler::SetClock(double gameTime, double realTime, uint64_t frame) {
    gameNow_ = gameTime;
    realNow_ = realTime;
    frame_ = frame;
}

void RoutineScheduler::Drain(std::vector<Entry>& heap, double now) {
    while (!heap.empty()) {
        const Entry& top = heap.front();
        if (top.wake > now || top.notBeforeFrame > frame_) break;
        // Copied because top refers into the heap, which the pop changes.
        Entry e = top;
        std::pop_heap(heap.begin(), heap.end(), Later);
        heap.pop_back();
        if (e.record >= records_.size()) continue;
        RoutineRecord& rec = records_[e.record];
        if (rec.generation != e.generation || !rec.alive || !rec.scheduled) continue;
        Resume(e.record, rec.waiting);
    }
}

void RoutineScheduler::ResumeDue() {
    Drain(gameHeap_, gameNow_);
    Drain(realHeap_, realNow_);
}

void RoutineScheduler::Clear() {
    // Running routines are skipped since their frames are in use. Records and generations stay, so
    // handles to released routines remain stale.
    for (uint32_t i = 0; i < records_.size(); ++i)
        if (records_[i].alive && !records_[i].running) Release(i);
    gameHeap_.clear();
    realHeap_.clear();
    gameNow_ = realNow_ = 0;
    frame_ = 0;
}

} // namespace platform
