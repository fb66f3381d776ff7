#pragma once
// A whole game on the headless backend, as the binary runs it: the real assets, the real scene and
// template registrations, a throw-away save folder, and the pointer driven by taps on map points.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestWorld.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/PersistentFolder.h"
#include "platform/storage/Resources.h"
#include "scenes/Game.h"

class BattleHarness {
public:
    explicit BattleHarness(const std::string& name) {
        saveDir_ = std::filesystem::temp_directory_path() / ("siegeline-test-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveDir_);
        platform::Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        folder_ = std::make_unique<platform::PersistentFolder>(saveDir_.string());
        prefs_ = std::make_unique<platform::KeyValueStore>(folder_->PathOf("settings.kv"));
        prefs_->Load();
        platform::AppContext::Set(folder_.get(), prefs_.get(), &world_.Backend());
    }
    ~BattleHarness() {
        platform::Engine::Get().Reset();
        platform::AppContext::Set(nullptr, nullptr, nullptr);
        std::filesystem::remove_all(saveDir_);
    }

    // Opens a scene the way the command line does (--scene, --world, --level, --difficulty).
    bool Open(const GameLaunch& launch) {
        std::string first = RegisterGame(launch);
        if (!platform::Engine::Get().LoadSceneNow(first)) return false;
        world_.Step(3); // the boot scene hands over
        std::string expected = launch.scene;
        if (expected.empty()) expected = launch.world > 0 && !launch.campaign ? "Gameplay" : "Splash";
        return platform::Engine::Get().ActiveSceneName() == expected;
    }

    // A tap on a map point (press this frame, release the next).
    void TapMap(float x, float y) { world_.Backend().QueueTap(960.0f + 100.0f * x, 540.0f - 100.0f * y); }
    void TapScreen(float x, float y) { world_.Backend().QueueTap(x, y); }

    TestWorld& World() { return world_; }
    platform::PersistentFolder& Folder() { return *folder_; }
    platform::KeyValueStore& Prefs() { return *prefs_; }

private:
    TestWorld world_;
    std::filesystem::path saveDir_;
    std::unique_ptr<platform::PersistentFolder> folder_;
    std::unique_ptr<platform::KeyValueStore> prefs_;
};
