#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

namespace platform {

Component::~Component() { RoutineScheduler::Get().StopAll(this); }

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine::Get().ComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // A routine cannot run on an object that is switched off; it would be ended at once anyway.
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || destroyPending_) return {};
    return RoutineScheduler::Get().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    RoutineScheduler& s = RoutineScheduler::Get();
    if (!s.IsRunning(handle)) return;
    for (uint32_t r : routines_)
        if (r == handle.record) {
            s.Stop(handle);
            return;
        }
}

void Component::StopAllRoutines() { RoutineScheduler::Get().StopAll(this); }

} // namespace platform
