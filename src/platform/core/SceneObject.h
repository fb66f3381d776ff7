#pragma once
// A thing in the scene: a name, a tag, an active flag, a transform and the components that give it
// behaviour. It is active in the scene when it and all its parents are active.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeArena.h"

namespace platform {

class SceneObject final : public Object {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Counts tag changes of objects that have components, so what keeps a tag beside a component
    // (trigger dispatch does, for every collider) can tell when it may be stale.
    static uint64_t TagEpoch() { return tagEpoch_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        T* c = new (TypeArena::Of<T>()) T(std::forward<Args>(args)...);
        // A component that declares no Update of its own stays out of the per-frame list.
        constexpr bool hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        uint32_t bucket = UINT32_MAX;
        if constexpr (hasUpdate) bucket = UpdateBucketFor<T>();
        using TriggerStep = void (Component::*)(const TriggerOther&);
        c->hearsTriggers_ = !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerStep> ||
                            !std::is_same_v<decltype(&T::OnTriggerExit), TriggerStep>;
        Attach(c, bucket);
        return c;
    }

    template <class T>
    T* GetComponent() const {
        for (Component* c : components_)
            if (auto* t = As<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = As<T>(c)) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->GameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (Component* c : components_)
            if (auto* t = As<T>(c)) out.push_back(t);
        for (Transform* child : transform_.Children())
            child->GameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->GameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<Component*>& Components() const { return components_; }
    // A child (or a path "a/b") by name.
    SceneObject* FindChild(std::string_view path) const {
        Transform* t = transform_.Find(path);
        return t ? &t->GameObject() : nullptr;
    }
    // The first object of that name anywhere below this one, depth first.
    SceneObject* FindInDescendants(std::string_view name, bool includeInactive = false) const;
    bool IsDestroyPending() const { return destroyPending_; }
    bool KeptAcrossScenes() const { return keepAcrossScenes_; }
    // Creation order: a stable tie-breaker for drawing and hit tests.
    uint64_t CreationSeq() const { return creationSeq_; }

private:
    friend class Engine;
    friend class Transform;
    SceneObject(std::string name, uint64_t seq);

    // A component of a final type is that type exactly: comparing types answers what a cast
    // would, for a fraction of a failing cast's cost (the UI hit test asks this of every node).
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    ~SceneObject() override;

    void Attach(Component* c, uint32_t updateBucket);
    template <class T>
    static uint32_t UpdateBucketFor();
    void RefreshActiveAfterReparent(bool wasActive);

    std::string name_;
    static constexpr const char* kUntagged = "Untagged";
    std::string tag_ = kUntagged;
    Transform transform_;
    std::vector<Component*> components_;
    uint64_t creationSeq_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool keepAcrossScenes_ = false;
    bool pendingBuild_ = false; // made by a recipe that has not finished yet
    size_t objectIndex_ = 0;
    static inline uint64_t tagEpoch_ = 0;
};

} // namespace platform

#include "platform/core/Engine.h"

namespace platform {
template <class T>
uint32_t SceneObject::UpdateBucketFor() {
    return Engine::UpdateBucketOf<T>();
}
} // namespace platform
