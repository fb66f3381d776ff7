/*
 * Builds a start-up scene that stands in for the menu when a run goes straight to a chosen screen.
 * Registering keeps the target name and hands the engine the build function; the build makes the
 * shared objects, then a loader whose first update asks for the target.
 */
#include "scenes/BootScene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "scenes/AudioTemplates.h"
#include "scenes/ScreenParts.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace {

std::string bootTarget;

class BootLoader final : public Component {
public:
    void Update() override {
        // Asks for the load once, even if another update comes before the scene changes.
        if (done_) return;
        done_ = true;
        Engine::Get().LoadScene(bootTarget);
    }

private:
    bool done_ = false;
};

void BuildBoot() {
    Engine& e = Engine::Get();
    e.CreateObject("PlayerStore")->AddComponent<TheCoinAndGem>();
    // What the menu would have put in place: the progress files and the edition's world names.
    screenparts::AddDataCopier();
    screenparts::AddEditionManager();
    for (const char* path : {MUSIC_PLAYER_TEMPLATE, SOUND_PLAYER_TEMPLATE}) {
        // Pointers are compared here, not text, so the list must hold these same constants.
        const char* tag = path == MUSIC_PLAYER_TEMPLATE ? "isMusic" : "isSound";
        if (e.FindWithTag(tag)) continue;
        if (const Template* t = Templates::Find(path))
            Instantiate(*t);
        else
            Log::Error(std::string("boot: no template ") + path);
    }
    e.CreateObject("Boot")->AddComponent<BootLoader>();
}

} // namespace

void RegisterBootScene(const std::string& target) {
    bootTarget = target;
    Engine::Get().RegisterScene("Boot", &BuildBoot);
}
