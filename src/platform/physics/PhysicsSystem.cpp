#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/TransformStore.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldDrawable.h"

namespace platform {

PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem system;
    return system;
}

void PhysicsSystem::Register(Collider* c) {
    if (c->registered_) return;
    ProxyId id = solver_.Add(c->WorldShape(), c->isTrigger_, c->layerBits_, c->areaMask_,
                             c->GameObject().HandleSlot());
    solver_.SetEnabled(id, false);
    if (byProxy_.size() <= id) {
        byProxy_.resize(id + 1, nullptr);
        // A step's events are bounded by the contacts, not the colliders, but a step with as many
        // changes as colliders is rare enough to be the point where the lists grow.
        events_.reserve(byProxy_.capacity());
        dispatching_.reserve(byProxy_.capacity());
    }
    byProxy_[id] = c;
    c->proxy_ = id;
    c->registered_ = true;
}

void PhysicsSystem::Unregister(Collider* c) {
    if (!c->registered_) return;
    SetEnabled(c, false);
    ++silencedSinceStep_;
    solver_.Remove(c->proxy_);
    if (c->proxy_ < byProxy_.size()) byProxy_[c->proxy_] = nullptr;
    c->registered_ = false;
}

PhysicsSystem::Feed PhysicsSystem::FeedOf(Collider* c) {
    Feed f{c, c->proxy_, c->GameObject().GetTransform().Slot(), false, 0, {}, c->Offset()};
    if (auto* circle = dynamic_cast<CircleCollider*>(c)) {
        f.radius = circle->Radius();
    } else if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        f.box = true;
        f.size = box->Size();
    }
    return f;
}

// The same outline as the collider's WorldShape, from the copied values.
Shape PhysicsSystem::ShapeOf(const Feed& f) {
    const TransformStore::World& w = TransformStore::Get().WorldOf(f.slot);
    const Vec2 center = w.matrix.Apply(f.offset);
    if (!f.box) return Shape::MakeCircle(center, f.radius * std::max(std::fabs(w.scale.x), std::fabs(w.scale.y)));
    const Vec2 half{f.size.x * std::fabs(w.scale.x) * 0.5f, f.size.y * std::fabs(w.scale.y) * 0.5f};
    return Shape::MakeBox(center, half, w.rotation);
}

void PhysicsSystem::PushShapes() {
    for (const Feed& f : enabled_) solver_.SetShape(f.proxy, ShapeOf(f));
}

void PhysicsSystem::Refeed(Collider* c) {
    if (c->feedIndex_ < enabled_.size()) enabled_[c->feedIndex_] = FeedOf(c);
}

void PhysicsSystem::SetEnabled(Collider* c, bool enabled) {
    if (!c->registered_) return;
    const bool in = c->feedIndex_ < enabled_.size();
    if (enabled) {
        if (in) return;
        c->feedIndex_ = static_cast<uint32_t>(enabled_.size());
        enabled_.push_back(FeedOf(c));
        solver_.SetShape(c->proxy_, ShapeOf(enabled_.back()));
        solver_.SetEnabled(c->proxy_, true);
    } else {
        if (!in) return;
        const uint32_t at = c->feedIndex_;
        enabled_[at] = enabled_.back();
        enabled_[at].collider->feedIndex_ = at;
        enabled_.pop_back();
        c->feedIndex_ = UINT32_MAX;
        ++silencedSinceStep_;
        solver_.SetEnabled(c->proxy_, false); // silent: no leave callbacks
    }
}

bool PhysicsSystem::InContact(const Collider& area, const Collider& other) const {
    return area.registered_ && other.registered_ && solver_.InContact(area.proxy_, other.proxy_);
}

void PhysicsSystem::Physics() {
    PushShapes();
    events_.clear();
    solver_.Step(events_);
    silencedSinceStep_ = 0;
    // Callbacks may switch colliders off or on; work from a copy of this step's events.
    dispatching_.assign(events_.begin(), events_.end());
    // Dispatch reads both colliders' flags and handles, and listeners look at the other one's
    // object (its handle, its tag), all scattered over the heap. They are asked for in two stages
    // ahead of the event: the colliders first, then the object, found through the collider once
    // its line is in. A heap object's first fields may straddle two lines, so both are asked for.
    const size_t n = dispatching_.size();
    auto collider = [&](ProxyId id) { return id < byProxy_.size() ? byProxy_[id] : nullptr; };
    auto lines = [](const void* p, size_t bytes) {
        const char* c = static_cast<const char*>(p);
        for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at);
        __builtin_prefetch(c + bytes - 1);
    };
    constexpr size_t kColliderAhead = 16, kObjectAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        if (i + kColliderAhead < n) {
            const ContactEvent& e = dispatching_[i + kColliderAhead];
            if (const Collider* a = collider(e.area)) lines(a, 64);
            if (const Collider* o = collider(e.other)) lines(o, 64);
        }
        if (i + kObjectAhead < n)
            if (const Collider* o = collider(dispatching_[i + kObjectAhead].other)) lines(&o->GameObject(), 96);
        Dispatch(dispatching_[i]);
    }
}

void PhysicsSystem::Dispatch(const ContactEvent& e) {
    if (e.area >= byProxy_.size() || e.other >= byProxy_.size()) return;
    Collider* area = byProxy_[e.area];
    Collider* other = byProxy_[e.other];
    if (!area || !other) return;
    // An earlier callback of this step may have switched either one off, or ended the contact
    // silently (which can only have happened if some collider went out since the step).
    if (e.entered && (!area->IsActiveAndEnabled() || !other->IsActiveAndEnabled() ||
                      (silencedSinceStep_ && !InContact(*area, *other))))
        return;
    Ref<Collider> otherRef(other);
    // The listeners: the area's own object and its nearest body. Kept as handles, because a
    // callback may destroy what the next one would be called on, and copied, because it may
    // also change who listens.
    std::vector<Ref<Component>>& comps = listeners_;
    const std::vector<Ref<Component>>& hearing = ListenersOf(*area);
    comps.assign(hearing.begin(), hearing.end());
    for (auto& ref : comps) {
        Component* c = ref.Get();
        Collider* o = otherRef.Get();
        if (!c || !o || !c->IsActiveAndEnabled()) continue;
        if (e.entered)
            c->OnTriggerEnter(*o);
        else
            c->OnTriggerExit(*o);
    }
}

const std::vector<Ref<Component>>& PhysicsSystem::ListenersOf(Collider& area) {
    if (area.listenersEpoch_ == Component::ListenerEpoch()) return area.listeners_;
    std::vector<Ref<Component>>& list = area.listeners_;
    list.clear();
    for (Component* c : area.GameObject().Components())
        if (c->HearsTriggers()) list.emplace_back(c);
    for (Transform* t = area.GetTransform().Parent(); t; t = t->Parent())
        if (t->GameObject().GetComponent<PhysicsBody>()) {
            for (Component* c : t->GameObject().Components())
                if (c->HearsTriggers()) list.emplace_back(c);
            break;
        }
    area.listenersEpoch_ = Component::ListenerEpoch();
    return list;
}

int PhysicsSystem::DrawPriority(const SceneObject& o) {
    if (const WorldDrawable* d = o.GetComponentInParent<WorldDrawable>()) return d->SortingOrder();
    return INT_MIN + 1;
}

HitResult PhysicsSystem::HitTest(Vec2 world, uint32_t layerMask) const {
    // Shapes must be current even for a query made before this frame's step.
    const_cast<PhysicsSystem*>(this)->PushShapes();
    hits_.clear();
    solver_.HitTest(world, layerMask, hits_);
    HitResult best;
    int bestPriority = INT_MIN;
    uint64_t bestSeq = 0;
    for (ProxyId id : hits_) {
        Collider* c = id < byProxy_.size() ? byProxy_[id] : nullptr;
        if (!c || !c->IsActiveAndEnabled()) continue;
        int p = DrawPriority(c->GameObject());
        uint64_t seq = c->GameObject().CreationSeq();
        if (!best || p > bestPriority || (p == bestPriority && seq > bestSeq)) {
            best.collider = c;
            best.object = &c->GameObject();
            bestPriority = p;
            bestSeq = seq;
        }
    }
    best.point = world;
    return best;
}

void PhysicsSystem::Input(const RawInput&) {
    Camera* cam = Camera::Main();
    if (!cam) return;
    auto deliver = [](SceneObject* o, void (Component::*step)()) {
        Ref<SceneObject> ref(o);
        std::vector<Ref<Component>> comps;
        for (Component* c : o->Components()) comps.emplace_back(c);
        for (auto& r : comps)
            if (Component* c = r.Get(); c && ref && c->IsActiveAndEnabled()) (c->*step)();
    };
    if (platform::Input::PointerDown()) {
        HitResult hit = HitTest(cam->ScreenToWorld(platform::Input::PointerPosition()).XY());
        pressed_.Reset(hit.object);
        if (hit.object) deliver(hit.object, &Component::OnPointerDown);
    }
    if (platform::Input::PointerUp()) {
        if (SceneObject* p = pressed_.Get()) {
            HitResult hit = HitTest(cam->ScreenToWorld(platform::Input::PointerPosition()).XY());
            deliver(p, &Component::OnPointerUp);
            if (hit.object == p && pressed_) deliver(p, &Component::OnPointerUpAsButton);
        }
        pressed_.Reset();
    }
}

void PhysicsSystem::Reset() {
    solver_ = TriggerSolver();
    ++silencedSinceStep_;
    byProxy_.clear();
    for (const Feed& f : enabled_) f.collider->feedIndex_ = UINT32_MAX;
    enabled_.clear();
    events_.clear();
    pressed_.Reset();
}

} // namespace platform
