#pragma once
// The live world: every scene object, the component steps in their order, destruction at the end
// of the frame, and scene loading by name.
#include <bit>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"

namespace platform {

class SceneObject;
class Component;
class Transform;
class EngineSystem;
struct RawInput;
struct DrawList;

// A kind that keeps its everyday step state in the update walk's dense list (see Component.h).
template <class T>
concept HasDenseStep = requires { typename T::Dense; };
template <class T>
concept SteppedDense = HasDenseStep<T> && requires(typename T::Dense& d, T& t) {
    { T::StepDense(d) } -> std::same_as<bool>;
    t.StepDue(d);
};

class Engine {
public:
    static Engine& Get();

    // Objects made outside a build are live at once; inside a build (scene or template recipe)
    // their Awake and OnEnable wait until the whole tree is made, so the recipe can set values first.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    void BeginBuild();
    void EndBuild();
    bool Building() const { return buildDepth_ > 0; }

    // Takes effect at the end of the frame; until then the object still acts.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // A root object (or the root of the given one) that survives scene loads.
    void KeepAcrossScenes(SceneObject* object);

    using SceneRecipe = std::function<void()>;
    void RegisterScene(const std::string& name, SceneRecipe recipe);
    bool HasScene(const std::string& name) const;
    // Forgets a scene recipe (tests that register a stand-in scene take it away again).
    void UnregisterScene(const std::string& name);
    // Loads at the end of this frame: every object not kept across scenes is destroyed first.
    void LoadScene(const std::string& name);
    // Loads now (start-up, tests).
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    // Called with the scene's name just before its recipe runs (the old scene already gone), so
    // the app can note or restore what the new scene starts from. One observer; empty to stop.
    using SceneLoadObserver = std::function<void(const std::string&)>;
    void SetSceneLoadObserver(SceneLoadObserver observer) { sceneLoadObserver_ = std::move(observer); }
    // The names of every registered scene, in registration order.
    std::vector<std::string> SceneNames() const;

    SceneObject* FindWithTag(const std::string& tag) const; // first active object with the tag
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    // The same into `out` (cleared first), for callers that search every frame.
    void FindAllWithTag(const std::string& tag, std::vector<SceneObject*>& out) const;
    SceneObject* Find(const std::string& name) const;       // first active object with the name
    template <class T>
    T* FindObjectOfType() const;
    const std::vector<SceneObject*>& AllObjects() const { return objects_; }
    const std::vector<Transform*>& RootTransforms() const { return roots_; }

    // Systems are stepped in the order they were added.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // One frame of `realSeconds` (already fixed at 1/60 by a headless backend).
    void Frame(double realSeconds, const RawInput& input);
    // Where a frame's time goes, for benchmarks: while set, every Frame adds the wall time of its
    // phases here, in microseconds (input and physics; starts and updates; routines, destruction
    // and the systems' end of frame). Unset it costs a test per phase.
    struct PhaseTimes {
        double physics = 0, updates = 0, after = 0;
    };
    void SetPhaseTimes(PhaseTimes* sink) { phaseTimes_ = sink; }
    void BuildDrawList(DrawList& list);
    void ApplicationPause(bool paused);
    void ApplicationQuit();

    // Destroys everything (kept objects too) and forgets pending work; for tests and shutdown.
    void Reset();

    // Internal: called by SceneObject, Transform and Component.
    void AddRoot(SceneObject* object);
    void RemoveRoot(SceneObject* object);
    // Frame steps run per component type, in the order types first appeared, each type's components
    // in the order they were made; the call inside a type is direct, not virtual.
    struct UpdateBucket;
    using BatchUpdate = void (*)(UpdateBucket& bucket, size_t count);
    // The per-place entries of a kind that keeps its everyday step state in the walk's own list
    // (see Component.h), beside `items` and in step with it.
    struct DenseSide {
        virtual ~DenseSide() = default;
        virtual void Add() = 0; // a new place at the end, value-initialised
        virtual void Move(size_t from, size_t to) = 0;
        virtual void Resize(size_t count) = 0;
    };
    template <class D>
    struct DenseSideOf final : DenseSide {
        std::vector<D> entries;
        void Add() override { entries.emplace_back(); }
        void Move(size_t from, size_t to) override { entries[to] = entries[from]; }
        void Resize(size_t count) override { entries.resize(count); }
    };
    // A type's components in the order they were made (destroyed ones read null until the list
    // is compacted), and one bit per place for those that get the frame step now: running and
    // not idle. Pooled effects lie switched off by the hundred, and the step passes over them a
    // word of bits at a time instead of visiting each one.
    struct UpdateBucket {
        BatchUpdate run;
        std::vector<Component*> items;
        std::vector<uint64_t> awake;
        size_t awakeCount = 0; // bits set: a bucket with none is not entered
        size_t dead = 0;
        std::unique_ptr<DenseSide> dense; // only for a kind that declares a Dense entry
    };
    template <class T>
    static uint32_t UpdateBucketOf() {
        static const uint32_t id = Get().AddUpdateBucket(&RunBatch<T>, MakeDenseSide<T>());
        return id;
    }
    // The walk's entry of a component whose kind keeps one; valid once the component is attached
    // (from AddComponent's return on), and only until the next component of its kind is made.
    template <class T>
    static typename T::Dense& DenseOf(const T& c) {
        static_assert(SteppedDense<T>);
        UpdateBucket& bucket = *Get().buckets_[c.updateBucket_];
        return static_cast<DenseSideOf<typename T::Dense>&>(*bucket.dense).entries[c.updateIndex_];
    }
    void OnComponentAttached(Component* c, uint32_t updateBucket);
    static constexpr uint32_t kNoBucket = UINT32_MAX;
    void PropagateActive(SceneObject* object, bool parentActive);
    void ComponentEnabledChanged(Component* c);
    // The component's running or idle state changed: it joins or leaves the frame step.
    void SyncAwake(Component* c);
    void TagChanged(SceneObject* object, const std::string& oldTag);

private:
    Engine() = default;
    uint32_t AddUpdateBucket(BatchUpdate run, std::unique_ptr<DenseSide> dense);
    template <class T>
    static std::unique_ptr<DenseSide> MakeDenseSide() {
        if constexpr (SteppedDense<T>)
            return std::make_unique<DenseSideOf<typename T::Dense>>();
        else
            return nullptr;
    }
    template <class T>
    static void RunBatch(UpdateBucket& bucket, size_t count);
    template <class T, bool FetchAhead>
    static void StepBatch(UpdateBucket& bucket, size_t count);
    template <class T>
    [[gnu::always_inline]] static void FetchForUpdate(const UpdateBucket& bucket, size_t at, size_t count);
    void RefreshRunnable(Component* c);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c, bool objectGoingOff);
    void QueueStart(Component* c);
    void RunStarts();
    void RunUpdates();
    void ProcessDestroyed();
    SceneObject* NewObject(std::string name);
    void FreeObject(SceneObject* o);
    void DestroyTree(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void MarkDestroy(SceneObject* o);
    void DoLoadScene(const std::string& name);
    void CompactLists();

    std::vector<SceneObject*> objects_;
    // Every tagged object by its tag, each list in creation order as objects_ is, so a tag search
    // visits its own few objects and still answers as a scan of objects_ would. The default tag
    // is left out: it is on nearly everything, and a search for it scans.
    std::unordered_map<std::string, std::vector<SceneObject*>> tagged_;
    void Untag(SceneObject* o);
    std::vector<Transform*> roots_;
    // Each bucket on its own, so a type first used inside a frame step does not move the bucket
    // being stepped.
    std::vector<std::unique_ptr<UpdateBucket>> buckets_;
    size_t deadUpdates_ = 0; // null places over all buckets, so compaction is looked at only when due
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startScratch_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<SceneObject>> pendingObjects_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<EngineSystem*> systems_;
    std::vector<EngineSystem*> drawOrder_; // systems_ by rising DrawOrder, kept when either changes
    std::vector<std::pair<std::string, SceneRecipe>> scenes_;
    std::string activeScene_;
    SceneLoadObserver sceneLoadObserver_;
    std::string pendingScene_;
    int buildDepth_ = 0;
    PhaseTimes* phaseTimes_ = nullptr;
    uint64_t nextSeq_ = 1;
    size_t deadObjects_ = 0;
};

} // namespace platform

#include "platform/core/SceneObject.h"

namespace platform {
// The walk asks for a component's memory this many places ahead of its turn: the components
// of a crowd no longer fit the cache, and the trip to main memory for each, a few hundred
// cycles, then overlaps the steps before it instead of stalling its own. Hints only: nothing
// is read through them, so a place that changes before its turn costs nothing but the hint.
inline constexpr size_t kUpdateFetchAhead = 8;
// The same for a kind stepped from its dense entries: a step that only moves a clock takes a
// few cycles, so the hints go out further ahead to arrive in time for the few that are due.
inline constexpr size_t kDenseFetchAhead = 16;
// From how many components of a kind the walk asks ahead at all.
inline constexpr size_t kUpdateFetchFrom = 1024;

// The lines of a component a step surely reads: its first two, where the engine's flags and a
// type's own first fields sit (a small component is all there). Inlined by force: a function of
// nothing but hints is taken for one without effects, and the compiler drops the call.
template <class T>
[[gnu::always_inline]] inline void FetchComponentLines(const Component* c) {
    const char* p = reinterpret_cast<const char*>(static_cast<const T*>(c));
    __builtin_prefetch(p);
    if constexpr (sizeof(T) > 64) __builtin_prefetch(p + 64);
}
// The same for a kind that says what else its step reads (PrefetchHot): its step, called
// directly, reads nothing of the engine's part in front, so the two lines asked for are the
// first of its own fields; which lines those are depends on where in a line the object begins.
// A kind whose arena places a run of its fields on a line boundary (kArenaLineStart) gets
// that run's two lines.
template <class T>
[[gnu::always_inline]] inline void FetchOwnLines(const Component* c) {
    const char* p = reinterpret_cast<const char*>(static_cast<const T*>(c));
    constexpr std::size_t own = [] {
        if constexpr (requires { T::kArenaLineStart; }) return T::kArenaLineStart;
        else return sizeof(Component);
    }();
    p += own;
    __builtin_prefetch(p);
    if constexpr (sizeof(T) - own > 64) __builtin_prefetch(p + 64);
    else __builtin_prefetch(p + (sizeof(T) - own) - 1);
}

template <class T>
[[gnu::always_inline]] inline void Engine::FetchForUpdate(const UpdateBucket& bucket, size_t at, size_t count) {
    if constexpr (SteppedDense<T>) {
        // Only a component whose next step is due is read at all; the test is on its entry,
        // which sits in the dense list the walk reads in order anyway.
        const auto& dense = static_cast<const DenseSideOf<typename T::Dense>&>(*bucket.dense).entries;
        if (at + 2 * kDenseFetchAhead < count && T::DueNext(dense[at + 2 * kDenseFetchAhead]))
            if (const Component* c = bucket.items[at + 2 * kDenseFetchAhead]) FetchOwnLines<T>(c);
        if constexpr (requires(const T& t) { t.PrefetchHot(); })
            if (at + kDenseFetchAhead < count && T::DueNext(dense[at + kDenseFetchAhead]))
                if (const Component* c = bucket.items[at + kDenseFetchAhead]) static_cast<const T*>(c)->PrefetchHot();
    } else if constexpr (requires(const T& t) { t.PrefetchHot(); }) {
        // A type that knows what else its step reads (its placement entries, a part it drives)
        // asks for that from the nearer place, whose own lines were asked for earlier and have
        // come in by now: reading them for the addresses does not stall.
        if (at + 2 * kUpdateFetchAhead < count)
            if (const Component* c = bucket.items[at + 2 * kUpdateFetchAhead]) FetchOwnLines<T>(c);
        if (at + kUpdateFetchAhead < count)
            if (const Component* c = bucket.items[at + kUpdateFetchAhead]) static_cast<const T*>(c)->PrefetchHot();
    } else {
        if (at + kUpdateFetchAhead < count)
            if (const Component* c = bucket.items[at + kUpdateFetchAhead]) FetchComponentLines<T>(c);
    }
}

template <class T>
void Engine::RunBatch(UpdateBucket& bucket, size_t count) {
    // A short list stays in the cache from frame to frame, and asking ahead would only add work
    // (batch play steps a few hundred of each kind, thousands of times a second).
    if (count >= kUpdateFetchFrom)
        StepBatch<T, true>(bucket, count);
    else
        StepBatch<T, false>(bucket, count);
}

template <class T, bool FetchAhead>
void Engine::StepBatch(UpdateBucket& bucket, size_t count) {
    // The bits are read again after every step: an Update may wake or stop a component further
    // on, which then steps this pass or not, exactly as if each one were asked in turn; it may
    // also add components and grow both lists.
    size_t i = 0;
    while (i < count) {
        const size_t word = i / 64;
        const uint64_t bits = bucket.awake[word] & (~uint64_t{0} << (i % 64));
        if (!bits) {
            i = (word + 1) * 64;
            continue;
        }
        const size_t at = word * 64 + static_cast<size_t>(std::countr_zero(bits));
        if (at >= count) return;
        if constexpr (FetchAhead) FetchForUpdate<T>(bucket, at, count);
        if constexpr (SteppedDense<T>) {
            // The entry is found again after each step: a step may make a component of this kind.
            auto& dense = static_cast<DenseSideOf<typename T::Dense>&>(*bucket.dense).entries;
            typename T::Dense& entry = dense[at];
            if (!T::StepDense(entry)) static_cast<T*>(bucket.items[at])->T::StepDue(entry);
        } else {
            static_cast<T*>(bucket.items[at])->T::Update();
        }
        i = at + 1;
    }
}

template <class T>
T* Engine::FindObjectOfType() const {
    for (SceneObject* o : objects_)
        if (o && o->ActiveInHierarchy())
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}
} // namespace platform
