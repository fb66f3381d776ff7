#pragma once
// The other side of a trigger contact, as trigger dispatch hands it to the listeners. What they
// ask of it (its object, that object's handle and tag) comes from dispatch's own record of the
// proxy, kept beside the others in one array: a range that hears a crowd walk in then reads one
// short record per arrival instead of waiting on the collider, the object and its tag, each a
// line of its own somewhere on the heap.
#include <cstdint>
#include <string_view>

#include "platform/core/Handle.h"

namespace platform {

class Collider;
class SceneObject;

class TriggerOther {
public:
    // A number for a tag, the same for equal tags for the whole run: a listener keeps the numbers
    // of the tags it looks for, and dispatch keeps each collider's, so telling who came in reads
    // no string.
    static uint32_t TagKeyOf(std::string_view tag);

    Collider& GetCollider() const { return *collider_; }
    SceneObject& GameObject() const { return *object_; }
    // A reference to the object, the one Ref(&GameObject()) gives, made without a visit to it.
    Ref<SceneObject> Handle() const { return Ref<SceneObject>::OfHandle(object_, slot_, generation_); }
    // Whether the object's tag is the one `key` was made from (TagKeyOf).
    bool TagIs(uint32_t key) const { return tag_ == key; }

private:
    friend class PhysicsSystem;
    TriggerOther(Collider* collider, SceneObject* object, uint32_t slot, uint32_t generation, uint32_t tag)
        : collider_(collider), object_(object), slot_(slot), generation_(generation), tag_(tag) {}
    Collider* collider_;
    SceneObject* object_;
    uint32_t slot_, generation_, tag_;
};

} // namespace platform
