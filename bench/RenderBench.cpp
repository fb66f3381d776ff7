// The desktop backend's drawing on the software renderer (the slowest one a player can end up
// with) into a 1280x720 window: sprites by size and rotation, a label rendered every frame against
// a cached one, and a typical battle frame. Times are for drawing the frame, flushed so the work is
// really done; showing it (present) is measured apart, since its cost is the window system's.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlTextRenderer.h"
#include "platform/render/PictureId.h"

using namespace platform;

namespace {

// One window for every case; nullptr (with the reason printed once) when there is no video.
SdlBackend* Window() {
    static SdlBackend* backend = [] () -> SdlBackend* {
        bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        // Without a display, SDL's offscreen driver still gives the software renderer a window.
        if (!display && !std::getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Straight to the window system, as on a machine with no GPU: no GL texture behind the
        // software frame to hide or add cost.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        auto* b = new SdlBackend; // lives as long as the process
        BackendConfig config;
        config.windowWidth = 1280;
        config.windowHeight = 720;
        config.sound = false;
        config.title = "Siegeline render bench";
        if (!b->Open(config)) {
            std::printf("render bench: no video available (the log says why); render cases skipped\n");
            delete b;
            return nullptr;
        }
        return b;
    }();
    return backend;
}

void Flush(SdlBackend& b) { SDL_RenderFlush(SDL_GetRenderer(b.Window())); }

struct Frame {
    DrawList list;
    std::vector<std::string> strings;
};

// `n` sprites of one size spread over the canvas, a third of them turned when asked.
Frame Sprites(int n, float size, bool rotated) {
    Frame f;
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(40, 1880), y(40, 1040), angle(-180, 180);
    PictureId pictures[] = {PictureRegistry::Intern("Demo/Coin"), PictureRegistry::Intern("Demo/Recharge"),
                            PictureRegistry::Intern("Demo/Tower")};
    f.list.clearColor = Color::Rgba8(30, 40, 30);
    for (int i = 0; i < n; ++i) {
        DrawSprite s;
        s.picture = pictures[i % 3];
        s.x = x(rng);
        s.y = y(rng);
        s.width = s.height = size;
        if (rotated) s.rotationDeg = angle(rng);
        f.list.Add(s);
    }
    return f;
}

DrawText Label(Frame& f, std::string text, uint64_t key, float x, float y, float size) {
    f.strings.push_back(std::move(text));
    DrawText t;
    t.key = key;
    t.x = x;
    t.y = y;
    t.width = 240;
    t.height = size * 1.4f;
    t.size = size;
    t.outline = key % 2 == 0;
    return t;
}

// What a busy battle draws: the backdrop, units of a few sizes (some turned), towers, shots, health
// bars, recharge overlays; floating damage numbers, the wallet, wave counter and timer.
Frame Battle(int frameNumber) {
    Frame f;
    f.strings.reserve(40);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(60, 1860), y(60, 1020), angle(-180, 180), unit(0, 1);
    PictureId coin = PictureRegistry::Intern("Demo/Coin"), tower = PictureRegistry::Intern("Demo/Tower");
    PictureId button = PictureRegistry::Intern("Demo/Recharge"), overlay = PictureRegistry::Intern("Demo/Overlay");
    f.list.clearColor = Color::Rgba8(40, 60, 36);
    auto add = [&](PictureId p, float px, float py, float w, float h) -> DrawSprite& {
        DrawSprite s;
        s.picture = p;
        s.x = px;
        s.y = py;
        s.width = w;
        s.height = h;
        f.list.Add(s);
        return f.list.sprites.back();
    };
    add(PictureRegistry::Intern("Demo/Field"), 960, 540, 1920, 1080); // the level's backdrop
    for (int i = 0; i < 24; ++i) add(tower, x(rng), y(rng), 96, 120);
    for (int i = 0; i < 139; ++i) {
        DrawSprite& s = add(coin, x(rng), y(rng), i % 2 ? 48.0f : 64.0f, i % 2 ? 48.0f : 64.0f);
        if (i % 3 == 0) s.rotationDeg = angle(rng) + frameNumber;
        s.flipX = i % 4 == 1;
    }
    for (int i = 0; i < 40; ++i) add(kNoPicture, x(rng), y(rng), 12, 4).rotationDeg = angle(rng); // shots
    for (int i = 0; i < 40; ++i) {
        float px = x(rng), py = y(rng);
        add(kNoPicture, px, py, 60, 8).color = Color::Rgba8(80, 10, 10);
        DrawSprite& hp = add(kNoPicture, px, py, 60, 8);
        hp.color = Color::Rgba8(60, 200, 80);
        hp.fill = FillMethod::Horizontal;
        hp.fillAmount = unit(rng);
    }
    for (int i = 0; i < 8; ++i) {
        add(button, 1200 + i * 90.0f, 1000, 80, 80);
        DrawSprite& o = add(overlay, 1200 + i * 90.0f, 1000, 80, 80);
        o.fill = FillMethod::Radial360;
        o.fillAmount = (i + 1) / 9.0f;
    }
    // 30 labels; the timer changes every frame, the rest are as cached as in a real battle.
    for (int i = 0; i < 27; ++i)
        f.list.Add(Label(f, "-" + std::to_string(10 + i * 7), 100 + i, x(rng), y(rng), 28));
    f.list.Add(Label(f, "Gold 1250", 200, 40, 20, 40));
    f.list.Add(Label(f, "Wave 7/12", 202, 860, 20, 40));
    f.list.Add(Label(f, "0:" + std::to_string(10 + frameNumber % 50), 204, 1640, 20, 40));
    for (size_t i = 0; i < f.list.texts.size(); ++i) f.list.texts[i].text = &f.strings[i];
    f.list.texts.back().revision = static_cast<uint32_t>(frameNumber);
    return f;
}

void BM_Sprites(benchmark::State& state) {
    SdlBackend* b = Window();
    if (!b) {
        state.SkipWithError("no video available");
        return;
    }
    Frame f = Sprites(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)), state.range(2) != 0);
    b->DrawFrame(f.list); // rasterise the pictures before timing
    Flush(*b);
    for (auto _ : state) {
        b->DrawFrame(f.list);
        Flush(*b);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sprites)
    ->ArgNames({"n", "px", "rotated"})
    ->ArgsProduct({{100, 300, 1000}, {32, 64}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_Label(benchmark::State& state) {
    SdlBackend* b = Window();
    if (!b) {
        state.SkipWithError("no video available");
        return;
    }
    bool everyFrame = state.range(0) != 0;
    Frame f;
    f.strings.reserve(2);
    f.list.Add(Label(f, "Wave 7 of 12: 1250 gold", 1, 800, 500, 40));
    f.list.texts[0].text = &f.strings[0];
    f.list.texts[0].width = 600;
    uint32_t revision = 0;
    for (auto _ : state) {
        if (everyFrame) f.list.texts[0].revision = ++revision;
        b->DrawFrame(f.list);
        Flush(*b);
    }
}
BENCHMARK(BM_Label)->ArgName("rerender")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BattleFrame(benchmark::State& state) {
    SdlBackend* b = Window();
    if (!b) {
        state.SkipWithError("no video available");
        return;
    }
    std::vector<Frame> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(Battle(i));
    for (auto& f : frames) b->DrawFrame(f.list);
    Flush(*b);
    size_t i = 0;
    for (auto _ : state) {
        b->DrawFrame(frames[i++ % frames.size()].list);
        Flush(*b);
    }
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

double MedianMs(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const bool registered = [] {
    AddBenchSummary("render", [] {
        SdlBackend* b = Window();
        if (!b) {
            std::printf("render battle frame: skipped, no video available\n");
            return;
        }
        Frame warm = Battle(0);
        b->DrawFrame(warm.list);
        Flush(*b);
        std::vector<double> draw, shown;
        for (int i = 0; i < 240; ++i) {
            // The text changes every frame, as the battle timer does, so it is built fresh.
            Frame f = Battle(i);
            auto a = std::chrono::steady_clock::now();
            b->DrawFrame(f.list);
            Flush(*b);
            auto m = std::chrono::steady_clock::now();
            b->Present();
            auto e = std::chrono::steady_clock::now();
            draw.push_back(std::chrono::duration<double, std::milli>(m - a).count());
            shown.push_back(std::chrono::duration<double, std::milli>(e - a).count());
        }
        auto sprites = warm.list.sprites.size(), labels = warm.list.texts.size();
        std::printf("render battle frame: %zu sprites + %zu labels = %.2fms (%s renderer, 1280x720, goal 3ms); "
                    "with present %.2fms\n",
                    sprites, labels, MedianMs(draw), b->RendererName().c_str(), MedianMs(shown));
    });
    return true;
}();

} // namespace
