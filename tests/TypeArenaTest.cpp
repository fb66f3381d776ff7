// Components and scene objects live in arenas of their own type. What must hold: no two live
// things ever share memory, whatever the mix of types, sizes and destruction order; a type's
// room goes back to that type only; and a type made one after another sits in that order, which
// is what the frame's walk relies on to read memory in order. The last two are properties of
// the arenas, which sanitizer builds leave out on purpose (every object from the plain heap).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeArena.h"

using namespace platform;

namespace {

bool allIntact = true; // cleared by a component whose body was overwritten before it went

class Patterned : public Component {
public:
    virtual bool Intact() const = 0;
    virtual size_t Bytes() const = 0;
};

// Kinds of the same size, so a pool shared by size would mix them, and larger ones (the
// largest beyond what arenas take). Each fills its body with a pattern of its own.
template <int Kind, size_t N>
class Filled final : public Patterned {
public:
    explicit Filled(uint8_t seed) : seed_(seed) { std::memset(body_, Pattern(), sizeof body_); }
    ~Filled() override { allIntact = allIntact && Intact(); }
    bool Intact() const override {
        return std::all_of(body_, body_ + sizeof body_, [&](uint8_t b) { return b == Pattern(); });
    }
    size_t Bytes() const override { return sizeof(*this); }

private:
    uint8_t Pattern() const { return static_cast<uint8_t>(seed_ * 7 + Kind * 31 + 1); }
    uint8_t seed_;
    uint8_t body_[N];
};

} // namespace

TEST(TypeArena, LiveComponentsNeverShareMemoryThroughChurnAcrossBlocks) {
    TestWorld world;
    // Enough of each to fill several blocks, made interleaved, destroyed in a scattered order
    // and made again, with their objects coming and going too.
    allIntact = true;
    std::vector<SceneObject*> owners;
    uint8_t seed = 0;
    auto make = [&](int count) {
        for (int i = 0; i < count; ++i) {
            SceneObject* o = Engine::Get().CreateObject("o" + std::to_string(i));
            owners.push_back(o);
            o->AddComponent<Filled<1, 40>>(++seed);
            o->AddComponent<Filled<2, 40>>(++seed);
            if (i % 3 == 0) o->AddComponent<Filled<3, 300>>(++seed);
            if (i % 7 == 0) o->AddComponent<Filled<4, 600>>(++seed);
        }
    };
    make(900);
    for (int round = 0; round < 3; ++round) {
        // A pattern of owners that shifts each round goes; some lose one component only.
        std::vector<SceneObject*> kept;
        for (size_t i = 0; i < owners.size(); ++i) {
            if ((i + round) % 2 == 0 || i % 5 == 0) {
                kept.push_back(owners[i]);
                if (i % 4 == 1 && !owners[i]->Components().empty())
                    Engine::Get().Destroy(owners[i]->Components().front());
            } else {
                Engine::Get().Destroy(owners[i]);
            }
        }
        world.Step();
        owners = kept;
        make(500);
    }
    EXPECT_TRUE(allIntact) << "a component was overwritten before it was destroyed";

    // Every live one still holds its own pattern, and no two live things overlap.
    std::vector<std::pair<uintptr_t, uintptr_t>> spans;
    for (SceneObject* o : owners) {
        spans.emplace_back(reinterpret_cast<uintptr_t>(o), reinterpret_cast<uintptr_t>(o) + sizeof(SceneObject));
        for (Component* c : o->Components()) {
            auto* p = static_cast<Patterned*>(c);
            EXPECT_TRUE(p->Intact());
            spans.emplace_back(reinterpret_cast<uintptr_t>(p), reinterpret_cast<uintptr_t>(p) + p->Bytes());
        }
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i) ASSERT_LE(spans[i - 1].second, spans[i].first) << "two live things overlap";
}

#ifndef SIEGELINE_SANITIZE
TEST(TypeArena, ATypeIsMadeInOrderAndGetsOnlyItsOwnRoomBack) {
    TestWorld world;
    SceneObject* o = Engine::Get().CreateObject("holder");
    // Made one after another with another kind of the same size in between: each kind still
    // sits in creation order, a fixed step apart, apart from the jump to a new block.
    using Small = Filled<5, 40>; // kinds of this test alone: the arenas last the whole run
    using Twin = Filled<6, 40>;
    std::vector<Small*> smalls;
    std::vector<Twin*> twins;
    for (int i = 0; i < 200; ++i) {
        smalls.push_back(o->AddComponent<Small>(1));
        twins.push_back(o->AddComponent<Twin>(2));
    }
    auto inOrder = [](const auto& list) {
        int jumps = 0;
        const auto step = reinterpret_cast<uintptr_t>(list[1]) - reinterpret_cast<uintptr_t>(list[0]);
        for (size_t i = 1; i < list.size(); ++i)
            if (reinterpret_cast<uintptr_t>(list[i]) - reinterpret_cast<uintptr_t>(list[i - 1]) != step) ++jumps;
        return jumps <= static_cast<int>(list.size() * step / 8192);
    };
    EXPECT_TRUE(inOrder(smalls));
    EXPECT_TRUE(inOrder(twins));

    // Room given back by one kind is taken by that kind again, never by its twin.
    std::set<const void*> freed;
    for (int i = 0; i < 200; i += 2) {
        freed.insert(static_cast<const void*>(smalls[i]));
        Engine::Get().Destroy(smalls[i]);
    }
    world.Step();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(freed.count(static_cast<const void*>(o->AddComponent<Twin>(3))), 0u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(freed.count(static_cast<const void*>(o->AddComponent<Small>(4))), 1u);
}

namespace {
// A kind that asks for its fields from offset 64 on to begin a cache line, with a size that is
// not a whole number of lines.
class LinePlaced final : public Component {
public:
    static constexpr std::size_t kArenaLineStart = 64;
    uint8_t body[200 - sizeof(Component)] = {};
};
} // namespace

TEST(TypeArena, AKindMayAskForARunOfItsFieldsToBeginALine) {
    TestWorld world;
    SceneObject* o = Engine::Get().CreateObject("holder");
    // Enough for several blocks, and some room given back and taken again on the way.
    std::vector<LinePlaced*> made;
    for (int i = 0; i < 300; ++i) made.push_back(o->AddComponent<LinePlaced>());
    for (int i = 0; i < 300; i += 3) Engine::Get().Destroy(made[i]);
    world.Step();
    for (int i = 0; i < 100; ++i) made[i * 3] = o->AddComponent<LinePlaced>();
    for (const LinePlaced* c : made)
        EXPECT_EQ((reinterpret_cast<uintptr_t>(c) + LinePlaced::kArenaLineStart) % 64, 0u);
}
#endif
