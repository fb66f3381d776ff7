#pragma once
// The plain reading of the trigger rules: every Step tests every area against every proxy.
// Same interface and same id reuse as TriggerSolver, which must report exactly what this one
// reports; it serves as the reference in tests and as the baseline in benchmarks.
#include <cstdint>
#include <vector>

#include "platform/physics/ContactEvent.h"
#include "platform/physics/PreparedShape.h"
#include "platform/physics/Shape.h"

namespace platform {

class NaiveTriggerSolver {
public:
    ProxyId Add(const Shape& shape, bool isTrigger, uint32_t layerBits, uint32_t areaMask, uint32_t ownerKey);
    void SetShape(ProxyId id, const Shape& shape);
    void SetEnabled(ProxyId id, bool enabled);
    void Remove(ProxyId id);
    void Step(std::vector<ContactEvent>& out);
    void HitTest(Vec2 point, uint32_t layerMask, std::vector<ProxyId>& out) const;
    bool InContact(ProxyId area, ProxyId other) const;

private:
    void ForgetContactsOf(ProxyId id);

    std::vector<PreparedShape> shape_;
    std::vector<uint8_t> live_, enabled_, trigger_;
    std::vector<uint32_t> layer_, areaMask_, owner_;
    std::vector<std::vector<uint8_t>> inside_; // inside_[area][other], rows only for triggers
    std::vector<ProxyId> freeIds_;
    std::vector<ContactEvent> enters_;
};

} // namespace platform
