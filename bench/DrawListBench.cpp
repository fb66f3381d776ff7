// The frame's picture alone: the stress battle (200 towers, a walking crowd) stepped without drawing,
// then the draw list built and handed to the headless backend, timed apart from the rest of the frame.
// The whole frame is the `stress` summary; this one shows what drawing adds to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AllocCounter.h"
#include "BattleHarness.h"
#include "BenchBattles.h"
#include "BenchSummary.h"
#include "platform/core/SceneObject.h"
#include "platform/render/DrawList.h"

using namespace platform;

namespace {

// The same crowd as the stress frame, walking for 14 s before anything is measured; the frames
// are drawn here, by hand.
bool BuildCrowd(BattleHarness& h, int count) { return OpenBattle(h, 20, false) && BuildStressCrowd(h, count) >= 0; }

// A fingerprint of every frame's sprites and texts, field by field: a change that should leave the
// picture alone must leave this alone too.
struct Fingerprint {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Field(T v) { Add(&v, sizeof v); }
    void Frame(const DrawList& list) {
        for (const DrawCommand& c : list.commands) {
            Field(static_cast<int>(c.kind));
            if (c.kind == DrawCommand::Kind::Sprite) {
                const DrawSprite& s = list.sprites[c.index];
                for (float f : {s.x, s.y, s.width, s.height, s.pivotX, s.pivotY, s.rotationDeg, s.color.r,
                                s.color.g, s.color.b, s.color.a, s.fillAmount})
                    Field(f);
                for (int i : {static_cast<int>(s.picture), static_cast<int>(s.flipX), static_cast<int>(s.flipY),
                              static_cast<int>(s.fill), s.fillOrigin, static_cast<int>(s.fillClockwise)})
                    Field(i);
            } else {
                const DrawText& t = list.texts[c.index];
                if (t.text) Add(t.text->data(), t.text->size());
                for (float f : {t.x, t.y, t.width, t.height, t.size, t.rotationDeg, t.color.a}) Field(f);
            }
        }
    }
};

void MeasureDrawList(int enemies) {
    BattleHarness h("bench-drawlist");
    if (!BuildCrowd(h, enemies)) {
        std::printf("draw list 200 towers x %d enemies: scene could not be built\n", enemies);
        return;
    }
    constexpr int kFrames = 300;
    DrawList list;
    std::vector<double> t;
    t.reserve(kFrames);
    uint64_t allocs = 0;
    size_t sprites = 0, texts = 0;
    Fingerprint print;
    for (int i = 0; i < kFrames; ++i) {
        h.World().Step(); // the battle goes on: placements and pictures change between frames
        uint64_t a0 = AllocationCount();
        auto a = std::chrono::steady_clock::now();
        list.Clear();
        Engine::Get().BuildDrawList(list);
        h.World().Backend().Render(list);
        auto b = std::chrono::steady_clock::now();
        if (i > 0) allocs += AllocationCount() - a0; // the first frame sizes the list
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        print.Frame(list);
        sprites = list.sprites.size();
        texts = list.texts.size();
    }
    std::sort(t.begin(), t.end());
    std::printf("draw list 200 towers x %d enemies: median %.0fus (p90 %.0fus), %zu sprites + %zu texts, "
                "allocations/frame=%.2f, picture %016llx\n",
                enemies, t[t.size() / 2], t[t.size() * 9 / 10], sprites, texts,
                static_cast<double>(allocs) / (kFrames - 1), static_cast<unsigned long long>(print.h));
    std::fflush(stdout);
}

// A real battle (World 1, level 10, a defence on every spot) drawn frame by frame for a minute of
// play: towers, shots, effects and enemies as a player sees them.
void MeasureBattlePicture() {
    BattleHarness h("bench-drawlist-battle");
    if (!OpenBattle(h, 10, false)) {
        std::printf("draw list battle W1L10: scene could not be built\n");
        return;
    }
    DefendEverySpot();
    StartBattle();
    constexpr int kFrames = 3600;
    DrawList list;
    Fingerprint print;
    std::vector<double> t;
    t.reserve(kFrames);
    size_t most = 0;
    for (int i = 0; i < kFrames; ++i) {
        h.World().Step();
        auto a = std::chrono::steady_clock::now();
        list.Clear();
        Engine::Get().BuildDrawList(list);
        h.World().Backend().Render(list);
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        print.Frame(list);
        most = std::max(most, list.commands.size());
    }
    std::sort(t.begin(), t.end());
    std::printf("draw list battle W1L10: %d frames, median %.1fus (p90 %.1fus), up to %zu commands, picture %016llx\n",
                kFrames, t[t.size() / 2], t[t.size() * 9 / 10], most, static_cast<unsigned long long>(print.h));
    std::fflush(stdout);
}

const bool registered = [] {
    AddBenchSummary("drawlist", [] {
        // DRAWLIST_ENEMIES=5000 measures one crowd alone (for a profiler), 0 the real battle alone.
        if (const char* only = std::getenv("DRAWLIST_ENEMIES")) {
            if (const int n = std::atoi(only); n > 0) MeasureDrawList(n);
            else MeasureBattlePicture();
            return;
        }
        MeasureBattlePicture();
        for (int n : {5000, 10000}) MeasureDrawList(n);
    });
    return true;
}();

} // namespace
