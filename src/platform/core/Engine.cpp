/*
 * Keeps the scene objects, switches their components on and off, and runs the frame. A new
 * component is activated at once, or when the outermost build ends; activation queues its Start,
 * and once started it is marked awake in its type's bucket, which the update walk reads.
 * Destruction is only queued when asked for and carried out later in the frame, because steps in
 * progress may still hold the pointers. Lists that others index into get null holes instead of
 * being shortened, and are closed up once the holes are many.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeArena.h"

namespace platform {

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

// Scene objects come from their own arena, like components, so a crowd's objects (and the
// transforms inside them) sit in the order they were made.
SceneObject* Engine::NewObject(std::string name) {
    // The sequence number only grows, and the tag lists are sorted by it.
    return new (TypeArena::Of<SceneObject>().Take()) SceneObject(std::move(name), nextSeq_++);
}

// The object was built by placement new in arena memory, so its destructor is run by hand and the
// block handed back with the same size.
void Engine::FreeObject(SceneObject* o) {
    o->~SceneObject();
    TypeArena::Give(o, sizeof(SceneObject));
}

// The parent's active state is copied without any component steps, since the object has no
// components yet. An object made during a build is also marked pending, so switching it on or off
// before the build ends changes flags but calls no steps.
SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
    SceneObject* o = NewObject(std::move(name));
    o->objectIndex_ = objects_.size();
    objects_.push_back(o);
    if (buildDepth_ > 0) {
        o->pendingBuild_ = true;
        pendingObjects_.emplace_back(o);
    }
    if (parent) {
        o->transform_.LinkParent(&parent->transform_);
        parent->transform_.children_.push_back(&o->transform_);
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&o->transform_);
    }
    return o;
}

// Builds nest: only the EndBuild that brings the depth back to 0 activates anything.
void Engine::BeginBuild() { ++buildDepth_; }

// An unmatched call does nothing. The depth is already 0 when the Awakes run, so a component that
// one of them adds to an active object is activated on the spot. The pending marks are cleared on
// all objects before the first Awake, so an Awake that switches another object of the recipe off
// is answered with the usual steps.
void Engine::EndBuild() {
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    std::vector<Ref<SceneObject>> objects;
    objects.swap(pendingObjects_);
    for (auto& ref : objects)
        if (SceneObject* o = ref.Get()) o->pendingBuild_ = false;
    // Awake and OnEnable for everything the recipe made, in the order it was made.
    std::vector<Ref<Component>> pending;
    // Taken into a local list because an Awake may open a build of its own, which fills
    // pendingAwake_ again and empties it in its own EndBuild.
    pending.swap(pendingAwake_);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->destroyPending_) continue;
        if (c->gameObject_->ActiveInHierarchy()) ActivateComponent(c);
    }
}

// The returned index is the type's lasting bucket number, stored in its components. Each bucket
// sits behind its own pointer, so a reference to one stays valid when this list grows.
uint32_t Engine::AddUpdateBucket(BatchUpdate run, std::unique_ptr<DenseSide> dense) {
    buckets_.push_back(std::make_unique<UpdateBucket>(UpdateBucket{run, {}, {}, 0, 0, std::move(dense)}));
    return static_cast<uint32_t>(buckets_.size() - 1);
}

// Gives the component the next place in its bucket. Items, dense entries and awake bits share that
// index and must grow together. A new word of 64 bits is added when the places run out: the 1st
// and the 65th component each bring one, the 64th does not.
void Engine::OnComponentAttached(Component* c, uint32_t updateBucket) {
    c->hasUpdate_ = updateBucket != kNoBucket;
    if (c->hasUpdate_) {
        UpdateBucket& bucket = *buckets_[updateBucket];
        std::vector<Component*>& items = bucket.items;
        c->updateBucket_ = updateBucket;
        c->updateIndex_ = static_cast<uint32_t>(items.size());
        items.push_back(c);
        if (bucket.dense) bucket.dense->Add();
        if (bucket.awake.size() * 64 < items.size()) bucket.awake.push_back(0); // not running yet: asleep
    }
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(c);
        return;
    }
    if (c->gameObject_->ActiveInHierarchy()) ActivateComponent(c);
}

// The one place where runnable_ is worked out. It must be called after a change to started_,
// enabled_ or the object's active state, or the awake bits would no longer match. OnRunningChanged
// is sent only when the result differs.
void Engine::RefreshRunnable(Component* c) {
    const bool was = c->runnable_;
    c->runnable_ = c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_;
    if (was == c->runnable_) return;
    SyncAwake(c);
    if (c->hearsRunning_) c->OnRunningChanged();
}

// Sets or clears the component's bit so that it says runnable and not idle. Place 70, for example,
// is bit 6 of word 1. The count moves only when the bit does, so it stays equal to the number of
// set bits, and RunUpdates can pass by a bucket where it is 0.
void Engine::SyncAwake(Component* c) {
    if (c->updateBucket_ == kNoBucket) return;
    UpdateBucket& bucket = *buckets_[c->updateBucket_];
    const uint32_t at = c->updateIndex_;
    uint64_t& word = bucket.awake[at / 64];
    const uint64_t bit = uint64_t{1} << (at % 64);
    const bool was = (word & bit) != 0;
    const bool now = c->runnable_ && !c->updateIdle_;
    if (was == now) return;
    word ^= bit;
    if (now)
        ++bucket.awakeCount;
    else
        --bucket.awakeCount;
}

// Each flag is set before its step is called, so a step that switches the object off and on again
// does not get Awake twice. A disabled component on an active object still gets Awake, but
// OnEnable and Start wait until it is enabled.
void Engine::ActivateComponent(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have switched the object or the component off.
    if (c->destroyPending_ || !c->gameObject_->ActiveInHierarchy()) return;
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
    // Tested again because OnEnable may have disabled the component.
    if (c->enabled_ && !c->started_) QueueStart(c);
}

// OnDisable is sent only to pair an earlier OnEnable. Routines end only when the object goes off;
// a component that is merely disabled keeps them.
void Engine::DeactivateComponent(Component* c, bool objectGoingOff) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (objectGoingOff) RoutineScheduler::Get().StopAll(c);
}

// The flag keeps a component in the queue once, however often it is switched before its Start.
void Engine::QueueStart(Component* c) {
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
}

// Before Awake, or on an inactive object, only the runnable state is refreshed; ActivateComponent
// reads enabled_ later and delivers what is due then.
void Engine::ComponentEnabledChanged(Component* c) {
    RefreshRunnable(c);
    if (!c->gameObject_->ActiveInHierarchy() || !c->awoken_) return;
    if (c->enabled_) {
        if (!c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
        if (!c->started_) QueueStart(c);
    } else {
        DeactivateComponent(c, false);
    }
}

namespace {
// A snapshot of a short list, on the stack when it is short: switching effects on and off is done
// hundreds of times a frame and must not touch the heap.
template <class T, size_t N = 16>
class Snapshot {
public:
    // Up to 16 entries are copied into the object itself, 17 or more into the vector. As data_ may
    // point into this very object, a snapshot is to be used where it was made, not copied or
    // moved.
    explicit Snapshot(const std::vector<T>& v) : size_(v.size()) {
        if (size_ <= N) {
            std::copy(v.begin(), v.end(), small_);
            data_ = small_;
        } else {
            large_ = v;
            data_ = large_.data();
        }
    }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    T small_[N];
    std::vector<T> large_;
    const T* data_;
    size_t size_;
};
} // namespace

// Brings an object and its subtree in line with the parent's state. The object's own flag is set
// first, because RefreshRunnable reads it, and all components have their copies updated before any
// activation step can ask. With an active parent and activeSelf_ false the result is off, and the
// children are then given off as their parent's state.
void Engine::PropagateActive(SceneObject* o, bool parentActive) {
    bool now = parentActive && o->activeSelf_;
    if (now != o->activeInHierarchy_) {
        o->activeInHierarchy_ = now;
        for (Component* c : o->components_) c->objectActive_ = now;
        for (Component* c : o->components_) RefreshRunnable(c);
        if (!o->pendingBuild_) {
            // A snapshot: a step may add components to this very object.
            Snapshot<Component*> comps(o->components_);
            for (Component* c : comps) {
                if (c->destroyPending_) continue;
                if (now) {
                    if (!o->activeInHierarchy_) break; // switched off again by an earlier step
                    ActivateComponent(c);
                } else {
                    if (o->activeInHierarchy_) break;
                    DeactivateComponent(c, true);
                }
            }
        }
    }
    // Children follow the state that holds after this object's steps.
    Snapshot<Transform*> children(o->transform_.children_);
    for (Transform* t : children) PropagateActive(&t->GameObject(), o->activeInHierarchy_);
}

// Marks the whole subtree at once, so searches stop finding it, but queues only its top. Calling
// this again on the object or on a marked child does nothing.
void Engine::Destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    MarkDestroy(object);
    destroyQueue_.emplace_back(object);
}

void Engine::MarkDestroy(SceneObject* o) {
    o->destroyPending_ = true;
    for (Transform* t : o->transform_.children_) MarkDestroy(&t->GameObject());
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    destroyComponentQueue_.emplace_back(component);
}

// The mark goes on the root because a scene load looks only at roots; the whole tree around the
// object is therefore kept.
void Engine::KeepAcrossScenes(SceneObject* object) {
    if (!object) return;
    Transform& root = object->transform_.Root();
    root.GameObject().keepAcrossScenes_ = true;
}

void Engine::UnregisterScene(const std::string& name) {
    std::erase_if(scenes_, [&name](const auto& scene) { return scene.first == name; });
}

// A known name has its recipe replaced in place, so names stay unique and keep their order.
void Engine::RegisterScene(const std::string& name, SceneRecipe recipe) {
    for (auto& [n, r] : scenes_)
        if (n == name) {
            r = std::move(recipe);
            return;
        }
    scenes_.emplace_back(name, std::move(recipe));
}

bool Engine::HasScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s.first == name) return true;
    return false;
}

// Only notes the name; Frame loads it after the destroy queues are processed. A second call before
// then replaces the first.
void Engine::LoadScene(const std::string& name) { pendingScene_ = name; }

// Loads without waiting for the frame's end: objects of the old scene that were not kept are
// destroyed before this returns. An unknown name leaves the present scene as it is.
bool Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("scene not found: " + name);
        return false;
    }
    DoLoadScene(name);
    return true;
}

void Engine::DoLoadScene(const std::string& name) {
    const SceneRecipe* recipe = nullptr;
    for (const auto& s : scenes_)
        if (s.first == name) recipe = &s.second;
    if (!recipe) {
        Log::Error("scene not found: " + name);
        return;
    }
    std::vector<Transform*> roots = roots_;
    for (Transform* t : roots)
        if (!t->GameObject().keepAcrossScenes_) Destroy(&t->GameObject());
    ProcessDestroyed();
    activeScene_ = name;
    SceneRecipe run = *recipe; // the recipe may register scenes
    if (sceneLoadObserver_) sceneLoadObserver_(name);
    // Inside a build, so that an Awake finds the recipe's objects already made, even those that
    // come after its own.
    BeginBuild();
    run();
    EndBuild();
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& s : scenes_) names.push_back(s.first);
    return names;
}

SceneObject* Engine::FindWithTag(const std::string& tag) const {
    // Untagged objects are not in the index, so they are looked for among all objects.
    if (tag == SceneObject::kUntagged) {
        for (SceneObject* o : objects_)
            if (o && o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) return o;
        return nullptr;
    }
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    // The list runs from oldest to newest, so the first match is the oldest active object with the
    // tag.
    for (SceneObject* o : it->second)
        if (o->activeInHierarchy_ && !o->destroyPending_) return o;
    return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    FindAllWithTag(tag, out);
    return out;
}

// Clears the caller's list first but keeps its room, so one list can be reused from call to call.
// Results come in the order of creation.
void Engine::FindAllWithTag(const std::string& tag, std::vector<SceneObject*>& out) const {
    out.clear();
    if (tag == SceneObject::kUntagged) {
        for (SceneObject* o : objects_)
            if (o && o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) out.push_back(o);
        return;
    }
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    for (SceneObject* o : it->second)
        if (o->activeInHierarchy_ && !o->destroyPending_) out.push_back(o);
}

namespace {
bool EarlierMade(const SceneObject* a, const SceneObject* b) { return a->CreationSeq() < b->CreationSeq(); }
} // namespace

// Called with the new tag already in place. Each tag's list must stay sorted by creation number,
// since both the removal and the insertion search it by halving. Giving object 5 a tag held by 3,
// 7 and 9 puts it before 7.
void Engine::TagChanged(SceneObject* o, const std::string& oldTag) {
    if (oldTag != SceneObject::kUntagged) {
        auto it = tagged_.find(oldTag);
        if (it != tagged_.end()) {
            std::vector<SceneObject*>& list = it->second;
            auto at = std::lower_bound(list.begin(), list.end(), o, EarlierMade);
            if (at != list.end() && *at == o) list.erase(at);
        }
    }
    if (o->tag_ == SceneObject::kUntagged) return;
    std::vector<SceneObject*>& list = tagged_[o->tag_];
    // Nearly always the newest object: tags are given as objects are made.
    if (list.empty() || EarlierMade(list.back(), o))
        list.push_back(o);
    else
        list.insert(std::lower_bound(list.begin(), list.end(), o, EarlierMade), o);
}

void Engine::Untag(SceneObject* o) {
    if (o->tag_ == SceneObject::kUntagged) return;
    // Moved out first, so that the old tag passed on is not a reference to the field being
    // overwritten.
    const std::string old = std::move(o->tag_);
    o->tag_ = SceneObject::kUntagged;
    TagChanged(o, old);
}

SceneObject* Engine::Find(const std::string& name) const {
    for (SceneObject* o : objects_)
        if (o && o->activeInHierarchy_ && !o->destroyPending_ && o->name_ == name) return o;
    return nullptr;
}

// Adding a system twice has no effect. Input, physics and post-frame steps follow the order of
// adding; drawing follows DrawOrder, with ties in the order of adding. DrawOrder is read only
// here, so a later change to it shows at the next new system.
void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
    drawOrder_ = systems_;
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->DrawOrder() < b->DrawOrder(); });
}

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
    drawOrder_.erase(std::remove(drawOrder_.begin(), drawOrder_.end(), system), drawOrder_.end());
}

void Engine::AddRoot(SceneObject* object) { roots_.push_back(&object->transform_); }

void Engine::RemoveRoot(SceneObject* object) {
    auto it = std::find(roots_.begin(), roots_.end(), &object->transform_);
    if (it != roots_.end()) roots_.erase(it);
}

// With each Start making one object whose component needs a Start, 64 links of the chain run now
// and the 65th stays queued for the next call.
void Engine::RunStarts() {
    // Starts may create objects whose components must start in the same pass; a recipe that keeps
    // spawning forever is cut off rather than hanging the frame.
    // The two queues trade places each pass and keep their room, so a frame in which pooled
    // effects come back on costs no allocation.
    for (int pass = 0; pass < 64 && !startQueue_.empty(); ++pass) {
        std::vector<Ref<Component>>& queue = startScratch_;
        queue.clear();
        queue.swap(startQueue_);
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the checks, so a component passed over here because it is switched
            // off can be queued again later.
            c->startQueued_ = false;
            if (c->started_ || c->destroyPending_) continue;
            if (!c->enabled_ || !c->gameObject_->ActiveInHierarchy()) continue; // starts when switched on
            // Marked started and runnable before Start runs, so the component gets its first
            // Update in this same frame unless Start switches it off.
            c->started_ = true;
            RefreshRunnable(c);
            c->Start();
        }
        queue.clear();
    }
}

void Engine::RunUpdates() {
    // A type first used during this pass waits for the next frame, like any new component.
    const size_t types = buckets_.size();
    for (size_t b = 0; b < types; ++b) {
        UpdateBucket& bucket = *buckets_[b];
        if (bucket.awakeCount) bucket.run(bucket, bucket.items.size());
    }
}

// The component must still be in its object's list. OnDestroy goes only to one that has had Awake,
// and OnDisable comes before it if still owed. Both run while the component is whole and attached.
void Engine::DestroyComponentNow(Component* c) {
    SceneObject* o = c->gameObject_;
    Component::NoteListenersChanged();
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    RoutineScheduler::Get().StopAll(c);
    if (c->updateBucket_ != kNoBucket) {
        UpdateBucket& bucket = *buckets_[c->updateBucket_];
        // The place is emptied, not removed, so the indices kept by the bucket's other components
        // stay right and a walk in progress is not shifted.
        bucket.items[c->updateIndex_] = nullptr;
        uint64_t& word = bucket.awake[c->updateIndex_ / 64];
        const uint64_t bit = uint64_t{1} << (c->updateIndex_ % 64);
        if (word & bit) --bucket.awakeCount;
        word &= ~bit;
        ++bucket.dead;
        ++deadUpdates_;
    }
    auto& comps = o->components_;
    comps.erase(std::find(comps.begin(), comps.end(), c));
    delete c;
}

// Works from the leaves up: children, then this object's components, then the object itself. It is
// taken out of its parent's list, the object list and the tag index before its memory is given
// back, as these hold plain pointers.
void Engine::DestroyTree(SceneObject* o) {
    // Snapshots: each step below takes its own entry out of the list it came from.
    Snapshot<Transform*> children(o->transform_.children_);
    for (Transform* t : children) DestroyTree(&t->GameObject());
    Snapshot<Component*> comps(o->components_);
    for (Component* c : comps) {
        c->destroyPending_ = true;
        DestroyComponentNow(c);
    }
    o->transform_.DetachFromParent();
    for (Transform* t : o->transform_.children_) t->LinkParent(nullptr); // already gone, but be safe
    if (o->objectIndex_ < objects_.size() && objects_[o->objectIndex_] == o) {
        objects_[o->objectIndex_] = nullptr;
        ++deadObjects_;
    }
    Untag(o);
    FreeObject(o);
}

// Single components go before whole objects in each pass. Whatever the steps queue is handled in
// the next pass, up to 64; anything left over waits for the next call.
void Engine::ProcessDestroyed() {
    for (int pass = 0; pass < 64 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++pass) {
        // Each queue is taken whole (steps below may queue more for the next pass) and given back
        // its room when nothing new came, so effects destroyed every few frames cost no allocation.
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponentQueue_);
        for (auto& ref : comps)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        comps.clear();
        if (destroyComponentQueue_.empty()) destroyComponentQueue_.swap(comps);
        std::vector<Ref<SceneObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& ref : objs) {
            SceneObject* o = ref.Get();
            if (!o) continue;
            // Switch the tree off first so every enabled component hears OnDisable, as when hidden.
            if (o->activeInHierarchy_) {
                o->activeSelf_ = false;
                PropagateActive(o, false);
            }
            DestroyTree(o);
        }
        objs.clear();
        if (destroyQueue_.empty()) destroyQueue_.swap(objs);
    }
    CompactLists();
}

// Closes the holes when there are more than 64 and they fill over half the list: 65 holes among
// 129 places are closed, among 130 they are not. Order is kept, as update order and searches by
// creation depend on it.
void Engine::CompactLists() {
    if (deadObjects_ > 64 && deadObjects_ * 2 > objects_.size()) {
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->objectIndex_ = i;
        deadObjects_ = 0;
    }
    // The sum over all buckets, so at 64 or fewer no single bucket can hold more than 64.
    if (deadUpdates_ <= 64) return; // no bucket can be due
    for (const std::unique_ptr<UpdateBucket>& each : buckets_) {
        UpdateBucket& bucket = *each;
        if (bucket.dead <= 64 || bucket.dead * 2 <= bucket.items.size()) continue;
        size_t w = 0;
        for (size_t r = 0; r < bucket.items.size(); ++r) {
            if (!bucket.items[r]) continue;
            bucket.items[r]->updateIndex_ = static_cast<uint32_t>(w);
            // The write place never passes the read place, so no entry is overwritten before it
            // has been moved.
            if (bucket.dense) bucket.dense->Move(r, w);
            bucket.items[w++] = bucket.items[r];
        }
        bucket.items.resize(w);
        if (bucket.dense) bucket.dense->Resize(w);
        // Every place may have changed, so the bits are built anew by the rule SyncAwake uses.
        // Rounded up to whole words: 64 places need 1, 65 need 2.
        bucket.awake.assign((w + 63) / 64, 0);
        bucket.awakeCount = 0;
        for (size_t i = 0; i < w; ++i)
            if (bucket.items[i]->runnable_ && !bucket.items[i]->updateIdle_) {
                bucket.awake[i / 64] |= uint64_t{1} << (i % 64);
                ++bucket.awakeCount;
            }
        deadUpdates_ -= bucket.dead;
        bucket.dead = 0;
    }
}

// The clocks move first so that all steps see the new time. Routines resume after the updates, and
// destruction follows both, so what either of them destroys is gone before PostFrame and drawing.
void Engine::Frame(double realSeconds, const RawInput& input) {
    GameTime::Advance(realSeconds);
    RoutineScheduler::Get().SetClock(GameTime::Time(), GameTime::RealTime(), GameTime::FrameCount());
    // By index, re-reading the list: systems are added and removed only between frames, and the
    // frame must not copy the list (it runs thousands of times a second in simulations).
    using Clock = std::chrono::steady_clock;
    PhaseTimes* const times = phaseTimes_;
    Clock::time_point t0, t1, t2;
    if (times) t0 = Clock::now();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Input(input);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Physics();
    if (times) t1 = Clock::now();
    RunStarts();
    RunUpdates();
    if (times) t2 = Clock::now();
    RoutineScheduler::Get().ResumeDue();
    ProcessDestroyed();
    if (!pendingScene_.empty()) {
        std::string name;
        // Emptied before loading, so a LoadScene called by the recipe is kept for the next frame
        // instead of being wiped.
        name.swap(pendingScene_);
        DoLoadScene(name);
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PostFrame();
    if (times) {
        const Clock::time_point t3 = Clock::now();
        using Micro = std::chrono::duration<double, std::micro>;
        // Added to what is there, in microseconds. Input counts under physics and Start under
        // updates; routines, destruction, scene loading and PostFrame fall under after.
        times->physics += Micro(t1 - t0).count();
        times->updates += Micro(t2 - t1).count();
        times->after += Micro(t3 - t2).count();
    }
}

void Engine::BuildDrawList(DrawList& list) {
    for (size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i]->Draw(list);
}

// Goes to components that have had OnEnable without a later OnDisable. The lists are copied
// because a step may create objects or add components, which could move the originals.
void Engine::ApplicationPause(bool paused) {
    std::vector<SceneObject*> objs = objects_;
    for (SceneObject* o : objs) {
        if (!o || !o->activeInHierarchy_) continue;
        std::vector<Component*> comps = o->components_;
        for (Component* c : comps)
            if (c->enabledCalled_) c->OnApplicationPause(paused);
    }
}

// Unlike the pause, this also reaches components that are switched off, as long as they have had
// Awake.
void Engine::ApplicationQuit() {
    std::vector<SceneObject*> objs = objects_;
    for (SceneObject* o : objs) {
        if (!o) continue;
        std::vector<Component*> comps = o->components_;
        for (Component* c : comps)
            if (c->awoken_) c->OnApplicationQuit();
    }
}

// Destroys all roots, those kept across scenes included, with their usual steps. Registered scenes
// and systems are not removed; the systems are told to reset after the objects have gone.
void Engine::Reset() {
    std::vector<Transform*> roots = roots_;
    for (Transform* t : roots) Destroy(&t->GameObject());
    ProcessDestroyed();
    for (SceneObject* o : objects_)
        if (o) FreeObject(o); // nothing should be left; be thorough
    objects_.clear();
    tagged_.clear();
    roots_.clear();
    // Buckets are emptied but not removed, because their numbers were handed out and must stay
    // valid.
    for (const std::unique_ptr<UpdateBucket>& each : buckets_) {
        UpdateBucket& bucket = *each;
        bucket.items.clear();
        if (bucket.dense) bucket.dense->Resize(0);
        bucket.awake.clear();
        bucket.awakeCount = 0;
        bucket.dead = 0;
    }
    deadUpdates_ = 0;
    startQueue_.clear();
    pendingAwake_.clear();
    pendingObjects_.clear();
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    pendingScene_.clear();
    activeScene_.clear();
    buildDepth_ = 0;
    deadObjects_ = 0;
    RoutineScheduler::Get().Clear();
    for (EngineSystem* s : systems_) s->Reset();
    GameTime::Reset();
}

} // namespace platform
