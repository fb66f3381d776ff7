#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeArena.h"

namespace platform {

// The arena was made for the type being built, so its size is this one.
void* Component::operator new(std::size_t, TypeArena& arena) {
    return arena.Take();
}

void Component::operator delete(void* p, TypeArena& arena) { TypeArena::Give(p, arena.ObjectBytes()); }

// Sized by the type destroyed (the destructor is virtual), which is the size its arena was made for.
void Component::operator delete(void* p, std::size_t size) { TypeArena::Give(p, size); }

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
