#pragma once
// Behaviour attached to a scene object. The engine calls the steps below in this order:
// Awake (once, when first active), OnEnable, Start (once, before its first Update, after every
// component created in the same frame has been created), Update (every frame while enabled and
// active), OnDisable, OnDestroy. A disabled component gets no Update, but its routines go on;
// switching its object off ends them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace platform {

class SceneObject;
class Transform;
class Collider;
class TriggerOther;
class TypeArena;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& GameObject() const { return *gameObject_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // From a flag kept beside the others, so asking it of many components (trigger dispatch does,
    // per event) does not visit each scene object.
    bool IsActiveAndEnabled() const { return enabled_ && objectActive_; }
    // Started, enabled and on an active object: what gets frame steps (and is drawn).
    bool IsRunning() const { return runnable_; }
    // False for a kind that declares no trigger steps of its own, which trigger dispatch may pass by.
    bool HearsTriggers() const { return hearsTriggers_; }
    // Counts the changes that can alter who hears an area's trigger steps (a component attached
    // or destroyed, an object put under another parent), so what dispatch remembers can tell
    // when it is stale.
    static uint64_t ListenerEpoch() { return listenerEpoch_; }
    static void NoteListenersChanged() { ++listenerEpoch_; }

    // Starts a timed routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    int RunningRoutineCount() const;

    // Engine steps: override what the behaviour needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    // A type stepped by the thousand may also declare a public `void PrefetchHot() const` that
    // asks (with prefetch hints only) for what its next Update reads beyond its own first two
    // lines; the engine's walk calls it a few places before that component's turn. Mark it
    // [[gnu::always_inline]]: a call made of nothing but hints looks free of effects, and the
    // compiler drops it.
    // A type stepped by the thousand whose step, on most frames, reads and writes only a few
    // words of its own (an animator between page turns moves its clock) may keep those words in
    // the walk's dense list instead, one entry per place in step order, so that such a frame
    // touches nothing of the component itself. It declares a public default-constructible
    // `struct Dense`, `static bool StepDense(Dense&)` (the step, true when that is all of it),
    // `void StepDue(Dense&)` (the rest, called at once when StepDense says false; the entry
    // stays valid until a component of the kind is made), and for the
    // read-ahead `static bool DueNext(const Dense&)`. The walk calls these instead of Update
    // for every running, non-idle component; Update must do the same when called itself.
    // Engine::DenseOf finds a component's entry.
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(const TriggerOther& other) {}
    virtual void OnTriggerExit(const TriggerOther& other) {}
    // Pointer pressed on / released over this object's collider (world objects, not the canvas).
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerUpAsButton() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // IsRunning changed; called only for components that set hearsRunning_ (drawables keep the
    // flag beside their entry in the draw list, so drawing never has to look at idle ones).
    virtual void OnRunningChanged() {}

    // Each type's components come from that type's own arena (SceneObject::AddComponent asks for
    // it), so the frame's walk over one type reads memory in order instead of hopping across the
    // heap and over the other kinds made beside them.
    static void* operator new(std::size_t size, TypeArena& arena);
    static void operator delete(void* p, TypeArena& arena); // a constructor threw
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t size) = delete; // components are made by AddComponent

protected:
    bool hearsRunning_ = false;
    // While idle the frame step passes this component by; for a behaviour whose Update has
    // nothing at all to do for a while (an animation played to its end). Only say so when the
    // Update would change nothing: the component keeps its place among the others, and once it
    // is no longer idle it steps there again, in this very frame if its turn has not yet come.
    void SetUpdateIdle(bool idle);
    bool UpdateIdle() const { return updateIdle_; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class RoutineScheduler;

    SceneObject* gameObject_ = nullptr;
    uint32_t firstRoutine_ = UINT32_MAX; // the scheduler's records of this component form a list
    uint32_t updateIndex_ = UINT32_MAX;
    uint32_t updateBucket_ = UINT32_MAX;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false; // OnEnable delivered and OnDisable not yet
    bool destroyPending_ = false;
    bool hasUpdate_ = false;
    bool runnable_ = false; // started, enabled and on an active object: gets Update
    bool objectActive_ = false; // the object's ActiveInHierarchy, copied whenever that changes
    bool hearsTriggers_ = true;
    bool updateIdle_ = false;
    static inline uint64_t listenerEpoch_ = 0;
};

} // namespace platform
