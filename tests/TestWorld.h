#pragma once
// A fresh engine for one test: the usual systems, a headless backend for input and output, and
// frames stepped at the headless 1/60 s.
#include <gtest/gtest.h>

#include "platform/audio/AudioOutput.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/CanvasSystem.h"

class TestWorld {
public:
    TestWorld() {
        platform::Engine& e = platform::Engine::Get();
        e.Reset();
        platform::StaticState::ResetAll();
        e.AddSystem(&input_);
        e.AddSystem(&platform::CanvasSystem::Get());
        e.AddSystem(&platform::PhysicsSystem::Get());
        e.AddSystem(&platform::RenderSystem::Get());
        platform::AudioOutput::Set(&backend_);
        platform::Random::Seed(1);
    }
    ~TestWorld() {
        platform::Engine& e = platform::Engine::Get();
        e.Reset();
        e.RemoveSystem(&input_);
        e.RemoveSystem(&platform::CanvasSystem::Get());
        e.RemoveSystem(&platform::PhysicsSystem::Get());
        e.RemoveSystem(&platform::RenderSystem::Get());
        platform::AudioOutput::Set(nullptr);
        platform::StaticState::ResetAll();
        // Templates registered by one test (levels, units) must not leak into the next.
        platform::Templates::Clear();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            platform::RawInput in;
            backend_.PollInput(in);
            platform::Engine::Get().Frame(backend_.FrameSeconds(), in);
            if (!draw_) continue;
            list_.Clear();
            platform::Engine::Get().BuildDrawList(list_);
            backend_.Render(list_);
        }
    }
    // Steps whole frames until `seconds` of game time have passed.
    void StepSeconds(double seconds) {
        double until = platform::GameTime::Time() + seconds - 1e-9;
        int guard = 0;
        while (platform::GameTime::Time() < until && guard++ < 10'000'000) Step();
    }

    platform::HeadlessBackend& Backend() { return backend_; }
    // Simulations skip building the frame's picture: nobody looks at it.
    void SetDrawing(bool on) { draw_ = on; }

private:
    platform::InputSystem input_;
    platform::HeadlessBackend backend_;
    platform::DrawList list_;
    bool draw_ = true;
};
