#include "platform/core/Component.h"

#include <new>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 32; // up to 512 bytes
constexpr std::size_t kPerBlock = 256;

struct ComponentPool {
    std::vector<void*> free[kClasses];
    std::vector<void*> blocks;
    ~ComponentPool() {
        for (void* b : blocks) ::operator delete(b);
    }
};

ComponentPool& Pool() {
    static ComponentPool pool;
    return pool;
}

} // namespace

void* Component::operator new(std::size_t size) {
#ifndef SIEGELINE_SANITIZE
    std::size_t cls = (size + kGrain - 1) / kGrain;
    if (cls < kClasses) {
        auto& list = Pool().free[cls];
        if (list.empty()) {
            std::size_t bytes = cls * kGrain;
            auto* block = static_cast<char*>(::operator new(bytes * kPerBlock));
            Pool().blocks.push_back(block);
            // Hand the block out front to back, so components made one after another sit in order.
            for (std::size_t i = kPerBlock; i-- > 0;) list.push_back(block + i * bytes);
        }
        void* p = list.back();
        list.pop_back();
        return p;
    }
#endif
    return ::operator new(size);
}

void Component::operator delete(void* p, std::size_t size) {
#ifndef SIEGELINE_SANITIZE
    std::size_t cls = (size + kGrain - 1) / kGrain;
    if (cls < kClasses) {
        Pool().free[cls].push_back(p);
        return;
    }
#endif
    ::operator delete(p);
}

Component::~Component() { RoutineScheduler::Get().StopAll(this); }

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine::Get().ComponentEnabledChanged(this);
}

void Component::SetUpdateIdle(bool idle) {
    if (updateIdle_ == idle) return;
    updateIdle_ = idle;
    if (hasUpdate_) Engine::Get().SyncAwake(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A routine cannot run on an object that is switched off; it would be ended at once anyway.
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || destroyPending_) return {};
    return RoutineScheduler::Get().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    RoutineScheduler& s = RoutineScheduler::Get();
    if (!s.IsRunning(handle)) return;
    if (s.OwnerOf(handle) == this) s.Stop(handle);
}

int Component::RunningRoutineCount() const { return RoutineScheduler::Get().CountOwnedBy(this); }

void Component::StopAllRoutines() { RoutineScheduler::Get().StopAll(this); }

} // namespace platform
