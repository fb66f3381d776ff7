// A seeded monkey on every scene: random taps anywhere on the screen, drags, double taps and back
// keys, frame after frame, wherever they lead (panels, other scenes, the quit popup). Nothing may
// crash, and under the sanitizers nothing may touch freed or foreign memory.
#include <cstdio>
#include <random>
#include <string>

#include "BattleHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

constexpr int kFramesPerScene = 20000;

TEST(Monkey, RandomTapsAndBackKeysOverEverySceneBreakNothing) {
    Log::SetStderr(false);
    long events = 0;
    std::vector<std::string> scenes;
    {
        BattleHarness probe("monkey-list");
        RegisterGame(GameLaunch{});
        scenes = Engine::Get().SceneNames();
    }
    ASSERT_FALSE(scenes.empty());
    for (size_t s = 0; s < scenes.size(); ++s) {
        SCOPED_TRACE(scenes[s]);
        BattleHarness h("monkey");
        GameLaunch launch;
        launch.world = 1 + static_cast<int>(s % 6);
        launch.level = 1 + static_cast<int>((s * 7) % 30);
        launch.difficulty = s % 2 ? "hard" : "easy";
        RegisterGame(launch);
        ASSERT_TRUE(Engine::Get().LoadSceneNow(scenes[s]));
        h.World().SetDrawing(s % 2 == 0); // drawing walks every widget too
        std::mt19937 random(static_cast<unsigned>(1000 + s));
        std::uniform_real_distribution<float> x(0, 1920), y(0, 1080);
        bool held = false;
        float px = 0, py = 0;
        for (int frame = 0; frame < kFramesPerScene; ++frame) {
            RawInput in;
            const unsigned roll = random() % 100;
            if (held) {
                // Let go where it was pressed, or after a drag somewhere else.
                in.pointerUp = true;
                in.pointerX = roll < 70 ? px : x(random);
                in.pointerY = roll < 70 ? py : y(random);
                held = false;
                ++events;
            } else if (roll < 30) {
                in.pointerDown = in.pointerHeld = held = true;
                in.pointerX = px = x(random);
                in.pointerY = py = y(random);
                ++events;
            } else if (roll < 33) {
                in.backKeyDown = true;
                ++events;
            } else if (roll == 33) {
                in.focusLost = true;
                Engine::Get().ApplicationPause(true);
                ++events;
            } else if (roll == 34) {
                in.focusGained = true;
                Engine::Get().ApplicationPause(false);
                ++events;
            }
            h.World().Backend().QueueInput(in);
            h.World().Step();
            ASSERT_FALSE(Engine::Get().ActiveSceneName().empty());
        }
    }
    std::printf("monkey: %ld events over %zu scenes (%d frames each)\n", events, scenes.size(), kFramesPerScene);
    Log::SetStderr(true);
}

} // namespace
