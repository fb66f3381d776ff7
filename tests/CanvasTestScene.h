/*
 * Gives each test an empty engine, short ways to build widgets, and frames driven by made-up
 * input. A test builds its tree, steps the engine with Idle, Press, Release or Tap, then looks at
 * Input, the captured log or the list from Draw. Engine and log are global, so SetUp and TearDown
 * have to undo each other for the next test to start afresh.
 */
#pragma once
// A bare engine with only input and the canvas system, plus builders for canvas objects. Boxes are
// placed by their bottom-left corner in canvas units (y-up); taps are in canvas pixels (y-down).
#include <gtest/gtest.h>

#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

class CanvasTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetStderr(false);
        // Captured lines are what tests search with Log::CapturedContains.
        platform::Log::StartCapture();
        platform::Engine& e = platform::Engine::Get();
        // Reset comes before the systems are added, so objects from earlier code in the process
        // are gone.
        e.Reset();
        e.AddSystem(&input_);
        e.AddSystem(&platform::CanvasSystem::Get());
    }
    void TearDown() override {
        platform::Engine& e = platform::Engine::Get();
        e.Reset();
        // The engine was handed a pointer to this fixture's member, which dies with the test, so
        // it has to be taken out here.
        e.RemoveSystem(&input_);
        e.RemoveSystem(&platform::CanvasSystem::Get());
        platform::Log::StopCapture();
        platform::Log::SetStderr(true);
    }

    static platform::SceneObject* MakeCanvas(int sortingOrder = 0, const char* name = "Canvas") {
        platform::SceneObject* o = platform::Engine::Get().CreateObject(name);
        o->AddComponent<platform::Canvas>()->SetSortingOrder(sortingOrder);
        return o;
    }
    // A child whose rect is `r` inside its parent's rect (corner anchors, pivot at the centre).
    static platform::SceneObject* MakeBox(platform::SceneObject* parent, platform::CanvasRect r,
                                          const char* name = "Box") {
        platform::SceneObject* o = platform::Engine::Get().CreateObject(name, parent);
        auto& rt = platform::RectTransform::Of(*o);
        rt.SetAnchors({0, 0}, {0, 0});
        // The pivot is not set here and is expected to be at the centre by default, so the
        // position is the rect's centre: 760, 440, 400, 200 is placed at 960, 540.
        rt.SetAnchoredPosition(r.Center());
        rt.SetSizeDelta({r.width, r.height});
        return o;
    }
    static platform::Image* MakeImage(platform::SceneObject* parent, platform::CanvasRect r,
                                      platform::Color c = platform::Color::White(), const char* name = "Image") {
        auto* image = MakeBox(parent, r, name)->AddComponent<platform::Image>();
        image->SetColor(c);
        return image;
    }
    // A button that counts its clicks.
    static platform::Button* MakeButton(platform::SceneObject* parent, platform::CanvasRect r, int* clicks,
                                        const char* name = "Button") {
        platform::SceneObject& o = MakeImage(parent, r, platform::Color::White(), name)->GameObject();
        auto* button = o.AddComponent<platform::Button>();
        // The listener keeps the bare pointer, so the counter must outlive the button. With null
        // no listener is added.
        if (clicks) button->AddListener([clicks] { ++*clicks; });
        return button;
    }

    // Canvas units (y-up) of a screen canvas to canvas pixels (y-down).
    static platform::Vec2 Px(platform::Vec2 canvasUnits) {
        return {canvasUnits.x, platform::kReferenceHeight - canvasUnits.y};
    }

    void Frame(platform::RawInput raw) { platform::Engine::Get().Frame(1.0 / 60, raw); }
    void Idle() { Frame({}); }
    void Press(platform::Vec2 px) {
        platform::RawInput raw;
        // On its first frame a press counts as both down and held.
        raw.pointerDown = raw.pointerHeld = true;
        raw.pointerX = px.x;
        raw.pointerY = px.y;
        Frame(raw);
    }
    void Release(platform::Vec2 px) {
        platform::RawInput raw;
        raw.pointerUp = true;
        raw.pointerX = px.x;
        raw.pointerY = px.y;
        Frame(raw);
    }
    // Takes two frames, one for the press and one for the release.
    void Tap(platform::Vec2 px) {
        Press(px);
        Release(px);
    }
    const platform::DrawList& Draw() {
        // One list is reused, so a reference from an earlier Draw shows the new contents after
        // this call.
        list_.Clear();
        platform::Engine::Get().BuildDrawList(list_);
        return list_;
    }

    platform::InputSystem input_;
    platform::DrawList list_;
};
