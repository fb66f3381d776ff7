#pragma once
// Keeps every running routine: who owns it, where its chain is suspended and when it wakes.
// Wake-ups sit in two min-heaps (game time and real time); a routine killed while waiting is
// dropped lazily when its entry comes up.
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

class Component;

struct RoutineRecord {
    Routine root;
    std::coroutine_handle<> waiting; // the innermost suspended coroutine of the chain
    Component* owner = nullptr;
    uint32_t nextOfOwner = UINT32_MAX; // the owner's next record
    uint32_t generation = 1;
    bool alive = false;
    bool running = false;
    bool scheduled = false;
};

class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    Component* OwnerOf(RoutineHandle handle) const;
    int CountOwnedBy(const Component* owner) const;

    // The engine sets the clock at the start of each frame; waits are measured against it.
    void SetClock(double gameTime, double realTime, uint64_t frame);
    // Resumes every routine whose wake-up time has come, in wake-up order.
    void ResumeDue();

    // Called by the awaiters.
    void Schedule(uint32_t record, std::coroutine_handle<> h, double wakeAt, bool realtime);
    void MarkFinished(uint32_t record);

    int LiveCount() const { return live_; }
    void Clear();
    double GameNow() const { return gameNow_; }
    double RealNow() const { return realNow_; }
    uint64_t Frame() const { return frame_; }

private:
    struct Entry {
        double wake;
        uint64_t seq;
        uint64_t notBeforeFrame;
        uint32_t record;
        uint32_t generation;
    };
    static bool Later(const Entry& a, const Entry& b) {
        return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq;
    }
    void Resume(uint32_t index, std::coroutine_handle<> h);
    void Release(uint32_t index);
    void Drain(std::vector<Entry>& heap, double now);

    std::vector<RoutineRecord> records_;
    std::vector<uint32_t> free_;
    std::vector<Entry> gameHeap_, realHeap_;
    std::vector<Entry> deferred_;
    uint64_t seq_ = 0;
    uint64_t frame_ = 0;
    double gameNow_ = 0, realNow_ = 0;
    int live_ = 0;
};

} // namespace platform
