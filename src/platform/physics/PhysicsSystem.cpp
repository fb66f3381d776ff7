#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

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
    if (owners_.size() <= id) {
        owners_.resize(id + 1);
        feed_.resize(id + 1);
        outline_.resize(id + 1);
        live_.resize(id / 64 + 1);
        // A step's events are bounded by the contacts, not the colliders, but a step with as many
        // changes as colliders is rare enough to be the point where the lists grow.
        events_.reserve(owners_.capacity());
        dispatching_.reserve(owners_.capacity());
    }
    SceneObject& o = c->GameObject();
    owners_[id] = {c, &o, o.HandleSlot(), o.HandleGeneration()};
    RetakeTag(owners_[id]);
    feed_[id] = Feed{};
    outline_[id] = Outline{};
    SetLive(id, false);
    c->proxy_ = id;
    c->registered_ = true;
}

void PhysicsSystem::RetakeTag(Owner& o) {
    o.tag = TriggerOther::TagKeyOf(o.object->Tag());
    o.tagEpoch = static_cast<uint32_t>(SceneObject::TagEpoch());
}

void PhysicsSystem::Unregister(Collider* c) {
    if (!c->registered_) return;
    SetEnabled(c, false);
    ++silencedSinceStep_;
    solver_.Remove(c->proxy_);
    if (c->proxy_ < owners_.size()) owners_[c->proxy_] = Owner{};
    c->registered_ = false;
}

void PhysicsSystem::Refill(ProxyId id, Collider* c) {
    Feed& f = feed_[id];
    Outline& o = outline_[id];
    f = Feed{};
    o = Outline{};
    f.slot = c->GameObject().GetTransform().Slot();
    f.offset = c->Offset();
    // The outline changed, or the proxy is new to its placement: the next push may not pass it by.
    TransformStore::Get().ClearReadMarks(f.slot);
    if (auto* circle = dynamic_cast<CircleCollider*>(c)) {
        o.extent.x = circle->Radius();
    } else if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        o.box = true;
        o.extent = box->Size();
        f.pushedScale = kBoxMark;
    }
}

// The same outline as the collider's WorldShape, from the copied values.
inline Shape PhysicsSystem::ShapeOf(ProxyId id) const {
    const Feed& f = feed_[id];
    const Outline& o = outline_[id];
    const TransformStore::World& w = TransformStore::Get().WorldOf(f.slot);
    const Vec2 center = w.matrix.Apply(f.offset);
    if (!o.box) return Shape::MakeCircle(center, o.extent.x * std::max(std::fabs(w.scale.x), std::fabs(w.scale.y)));
    const Vec2 half{o.extent.x * std::fabs(w.scale.x) * 0.5f, o.extent.y * std::fabs(w.scale.y) * 0.5f};
    return Shape::MakeBox(center, half, w.rotation);
}

void PhysicsSystem::PushShapes() {
    // The solver does not mind the order of the pushes (a step's events come sorted), so they go
    // in proxy order: the feed, the solver's per-proxy lines and, as colliders and placements are
    // made together, the placements are all walked forwards.
    // Both streams are walked forwards, but each read is a line of its own and the walk is too
    // quick for the hardware to keep ahead, so in a crowd they are asked for a few proxies early.
    // A battle's few hundred proxies sit in the cache already, and there the asking only costs.
    constexpr ProxyId kCrowd = 1024;
    if (liveCount_ >= kCrowd)
        PushShapesFrom<true>();
    else
        PushShapesFrom<false>();
}

// Towers, build spots and the like stand still for a whole battle, and in a small one they are
// most of the colliders: each would cost a read of its placement and a comparison in the solver
// every frame to find that nothing changed. So a push marks each placement it has given the
// solver (in the placement store, where any change clears the mark), and the next push passes a
// marked one by: pushing it again would give the solver the floats it has. The mark is handed on
// between two kinds each push, because two colliders may share a placement: the first one's visit
// must not make the second look already pushed. A collider changed or switched on since clears
// the marks of its placement (Refill), so what passes by is always what the solver holds.
template <bool kAskAhead>
void PhysicsSystem::PushShapesFrom() {
    TransformStore& store = TransformStore::Get();
    Feed* feed = feed_.data();
    const ProxyId n = static_cast<ProxyId>(feed_.size());
    constexpr ProxyId kAhead = 16;
    const uint8_t found = pushMark_ ^ (TransformStore::kReadMarkA | TransformStore::kReadMarkB);
    const uint8_t given = pushMark_;
    pushMark_ = found;
    for (size_t word = 0; word < live_.size(); ++word) {
        for (uint64_t bits = live_[word]; bits; bits &= bits - 1) {
            const ProxyId id = static_cast<ProxyId>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
            if constexpr (kAskAhead) {
                if (id + kAhead < n && IsLive(id + kAhead)) { // else its slot may be gone
                    store.PrefetchWorld(feed[id + kAhead].slot);
                    solver_.Prefetch(id + kAhead);
                }
            }
            Feed& f = feed[id];
            const uint32_t slot = f.slot;
            if (store.PassReadMark(slot, found, given)) continue;
            if (f.pushedScale == kBoxMark) {
                const Shape shape = ShapeOf(id);
                solver_.SetShape(id, shape);
                if (Settled(shape)) store.SetReadMark(slot, given);
                continue;
            }
            // Nearly every collider is a walking unit's circle: its outline is the one the solver
            // has unless its scale or size changed, so only the centre goes over. The same floats
            // as ShapeOf.
            const TransformStore::World& w = store.WorldOf(slot);
            const Vec2 center = w.matrix.Apply(f.offset);
            const float scale = std::max(std::fabs(w.scale.x), std::fabs(w.scale.y));
            // NaN (or infinities that cancel) in either coordinate leaves it out.
            const float sum = center.x + center.y;
            bool settled = sum == sum;
            if (scale == f.pushedScale) {
                solver_.MoveTo(id, center.x, center.y);
            } else {
                const Shape shape = Shape::MakeCircle(center, outline_[id].extent.x * scale);
                solver_.SetShape(id, shape);
                f.pushedScale = scale;
                settled = settled && Settled(shape) && scale == scale;
            }
            if (settled) store.SetReadMark(slot, given);
        }
    }
}

void PhysicsSystem::Refeed(Collider* c) {
    if (c->registered_ && IsLive(c->proxy_)) Refill(c->proxy_, c);
}

void PhysicsSystem::SetEnabled(Collider* c, bool enabled) {
    if (!c->registered_) return;
    const ProxyId id = c->proxy_;
    if (enabled) {
        if (IsLive(id)) return;
        Refill(id, c);
        SetLive(id, true);
        solver_.SetShape(id, ShapeOf(id));
        solver_.SetEnabled(id, true);
    } else {
        if (!IsLive(id)) return;
        SetLive(id, false);
        ++silencedSinceStep_;
        solver_.SetEnabled(id, false); // silent: no leave callbacks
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
    // Each event reads the other side's record, scattered over the records as the ids are, and an
    // arrival also the other collider's flags, somewhere on the heap. They are asked for in two
    // stages ahead of the event: the record first, then for an arrival the line it points at.
    // Events come by area, so the area is asked for only when it changes.
    const size_t n = dispatching_.size();
    const ContactEvent* events = dispatching_.data();
    const Owner* owners = owners_.data();
    const size_t known = owners_.size();
    auto span = [](const void* p, size_t bytes) {
        const char* c = static_cast<const char*>(p);
        for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at);
        __builtin_prefetch(c + bytes - 1);
    };
    constexpr size_t kOwnerAhead = 16, kLinesAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        if (i + kOwnerAhead < n)
            if (const ProxyId o = events[i + kOwnerAhead].other; o < known) __builtin_prefetch(&owners[o]);
        if (i + kLinesAhead < n) {
            const ContactEvent& e = events[i + kLinesAhead];
            if (e.entered && e.other < known)
                if (const Owner& o = owners[e.other]; o.collider) span(o.collider, sizeof(Component));
            if (e.area != events[i + kLinesAhead - 1].area && e.area < known)
                if (const Collider* a = owners[e.area].collider) span(a, sizeof(CircleCollider));
        }
        Dispatch(events[i]);
    }
}

void PhysicsSystem::Dispatch(const ContactEvent& e) {
    Collider* area = ColliderOf(e.area);
    Collider* other = ColliderOf(e.other);
    if (!area || !other) return;
    // An earlier callback of this step may have switched either one off, or ended the contact
    // silently (which can only have happened if some collider went out since the step).
    if (e.entered && (!area->IsActiveAndEnabled() || !other->IsActiveAndEnabled() ||
                      (silencedSinceStep_ && !InContact(*area, *other))))
        return;
    // The listeners: the area's own object and its nearest body. Kept as handles, because a
    // callback may destroy what the next one would be called on, and copied, because it may
    // also change who listens.
    std::vector<Ref<Component>>& comps = listeners_;
    const std::vector<Ref<Component>>& hearing = ListenersOf(*area);
    comps.assign(hearing.begin(), hearing.end());
    // A collider still in owners_ exists (it leaves at OnDestroy), so its handle needs a look only
    // once a callback has run, which only a second listener can see.
    Ref<Collider> otherRef;
    if (comps.size() > 1) otherRef.Reset(other);
    // A copy, as a callback that makes a collider may move the records; its tag is taken again
    // before a call if one of the callbacks changed a tag.
    Owner& stored = owners_[e.other];
    if (TagStale(stored)) RetakeTag(stored);
    Owner seen = stored;
    bool called = false;
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c || (called && !otherRef) || !c->IsActiveAndEnabled()) continue;
        called = true;
        if (e.entered)
            c->OnTriggerEnter(OtherOf(seen));
        else
            c->OnTriggerExit(OtherOf(seen));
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
        Collider* c = ColliderOf(id);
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
    owners_.clear();
    feed_.clear();
    outline_.clear();
    live_.clear();
    liveCount_ = 0;
    events_.clear();
    pressed_.Reset();
}

} // namespace platform
