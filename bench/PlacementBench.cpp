// A fingerprint of every placement in two long battles: the stress crowd at 2,000 walking for 2,400
// frames, and a defended World 1 level 10 to its end, every world and local value read every 100
// frames.
// Placements are kept lazily and partly recomputed; a change to how or when that happens must
// leave every bit of this alone, so two builds are compared by running this summary in both.
#include <cstdint>
#include <cstdio>

#include "BattleHarness.h"
#include "BenchBattles.h"
#include "BenchSummary.h"
#include "battle/TheGameStatus.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

constexpr int kFrames = 2400;
constexpr int kEvery = 100;
constexpr int kWholeBattle = 60 * 60 * 10; // a cap far past any level's end

struct Fingerprint {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Floats(std::initializer_list<float> fs) {
        for (float f : fs) Add(&f, sizeof f);
    }
    // Creation order, so both builds visit the objects alike.
    int Scene() {
        int objects = 0;
        for (SceneObject* o : Engine::Get().AllObjects()) {
            if (!o) continue;
            ++objects;
            const Transform& t = o->GetTransform();
            const Vec3 lp = t.LocalPosition(), ls = t.LocalScale(), p = t.Position(), s = t.LossyScale();
            const Affine2 m = t.LocalToWorld();
            Floats({lp.x, lp.y, lp.z, t.LocalRotation(), ls.x, ls.y, ls.z, p.x, p.y, p.z, t.Rotation(), s.x, s.y,
                    s.z, m.a, m.b, m.c, m.d, m.tx, m.ty});
            const bool active = o->ActiveInHierarchy();
            Add(&active, sizeof active);
        }
        return objects;
    }
};

bool Over() {
    const GAME_STATUS s = TheGameStatus::Instance ? TheGameStatus::Instance->m_eGamestatus : Losing;
    return s == Winning || s == Losing;
}

void Play(BattleHarness& h, const char* what, int frames) {
    Fingerprint f;
    long objects = 0;
    int frame = 0;
    while (frame < frames && !Over()) {
        h.World().Step(kEvery);
        frame += kEvery;
        objects += f.Scene();
    }
    std::printf("placements %s: %d frames, %ld placements read, fingerprint %016llx\n", what, frame, objects,
                static_cast<unsigned long long>(f.h));
    std::fflush(stdout);
}

const bool registered = [] {
    AddBenchSummary("placements", [] {
        {
            BattleHarness h("bench-placements");
            if (OpenBattle(h, 20, true) && BuildStressCrowd(h, 2000) >= 0) Play(h, "stress 200 towers x 2000 enemies", kFrames);
            else std::printf("placements stress: scene could not be built\n");
        }
        {
            BattleHarness h("bench-placements");
            if (OpenBattle(h, 10, true)) {
                DefendEverySpot();
                StartBattle();
                Play(h, "W1L10 defended", kWholeBattle);
            } else {
                std::printf("placements W1L10: scene could not be built\n");
            }
        }
    });
    return true;
}();

} // namespace
