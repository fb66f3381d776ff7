#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/AutoPlayer.h"
#include "app/BattleProbe.h"
#include "app/BattleRecorder.h"
#include "battle/GAME_STATUS.h"
#include "battle/TheIndexLevelManager.h"
#include "app/BatchPlay.h"
#include "app/CampaignPlayer.h"
#include "app/InputLog.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#ifdef __EMSCRIPTEN__
#include "platform/backend/web/WebBackendFactory.h"
#else
#include "platform/backend/module/BackendModule.h"
#endif
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/PersistentFolder.h"
#include "platform/storage/Resources.h"
#include "platform/ui/CanvasSystem.h"
#include "battle/Main_Gameplay.h"
#include "levels/LevelTemplateLoader.h"
#include "scenes/BootScene.h"
#include "scenes/Game.h"
#include "scenes/ResumeOfferPopup.h"
#include "screens/ResumeOffer.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The shipped assets: beside the binary, in the share folder of the prefix it was installed to
// (PREFIX/bin/siegeline finds PREFIX/share/siegeline/assets), or in the source tree it was built from.
std::string FindAssets(const char* argv0) {
    if (const char* env = std::getenv("SIEGELINE_ASSETS"); env && *env && fs::is_directory(env)) return env;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "assets" / "Localisation") || fs::is_directory(dir / "assets" / "Sounds"))
            return (dir / "assets").string();
        if (fs::is_directory(dir / "share" / "siegeline" / "assets" / "Localisation"))
            return (dir / "share" / "siegeline" / "assets").string();
        if (dir == dir.root_path()) break;
    }
    return SIEGELINE_SOURCE_ASSET_DIR;
}

std::string FallbackSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/Siegeline";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/Siegeline";
    return "siegeline-save";
}

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void SaveNow(void* user) {
    if (auto* prefs = static_cast<KeyValueStore*>(user)) prefs->Save();
}

} // namespace

int RunGame(const CommandLine& options, const char* argv0) {
    std::unique_ptr<Backend> backend;
    if (options.headless) {
        auto headless = std::make_unique<HeadlessBackend>();
        headless->SetRecording(false);
        backend = std::move(headless);
    } else {
#ifdef __EMSCRIPTEN__
        backend = MakeWebBackend();
#else
        backend = LoadSdlBackend();
#endif
        if (!backend) return 1;
    }

    BackendConfig config;
    config.fullscreen = options.fullscreen;
    config.windowWidth = options.width;
    config.windowHeight = options.height;
    config.sound = options.sound;
    if (!backend->Open(config)) {
        Log::Error("the window could not be opened; try --headless");
        return 1;
    }

    std::string saveDir = options.saveDir;
    if (saveDir.empty()) saveDir = backend->PersistentFolderPath();
    if (saveDir.empty()) saveDir = FallbackSaveDir();
    PersistentFolder folder(saveDir);
    // Nothing in the folder is read or written before the lock is ours: a second copy must leave
    // every file exactly as the first one has it.
    FolderLock lock;
    FolderLock::Result locked = lock.Acquire(folder.Root());
    if (locked == FolderLock::Result::HeldByOther) {
        std::string line = "another copy of Siegeline" +
                           (lock.OtherHolder().empty() ? std::string() : " (process " + lock.OtherHolder() + ")") +
                           " is already using the save folder " + folder.Root() +
                           "; this copy stops without touching it";
        Log::Error(line);
        backend->ShowMessage("Siegeline", "Siegeline is already running with this save folder" +
                                              (lock.OtherHolder().empty() ? std::string()
                                                                          : " (process " + lock.OtherHolder() + ")") +
                                              ".\nClose that copy first: this one stops without changing anything.\n\n" +
                                              folder.Root());
        backend->Close();
        return 3;
    }
    if (locked == FolderLock::Result::Unavailable) ReportUnwritableFolder(folder.Root(), lock.Problem());

    uint64_t seed = options.seed ? *options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (lock.Held()) Log::SetFile(folder.PathOf("siegeline.log"), true);
    Log::Info(UtcNow() + " siegeline " + SIEGELINE_VERSION + " seed=" + std::to_string(seed) +
              " options: " + (options.arguments.empty() ? std::string("(none)") : options.arguments));
    Log::Info(std::string("Siegeline ") + SIEGELINE_VERSION + " on the " + backend->Name() + " backend; saves in " +
              folder.Root());
    if (lock.Held()) RemoveLeftoverTemporaries(folder.Root());

    Resources::SetRoot(FindAssets(argv0));
    Log::Info("assets from " + Resources::Root());
    KeyValueStore prefs(folder.PathOf("settings.kv"));
    prefs.Load();
    AppContext::Set(&folder, &prefs, backend.get());
    AudioOutput::Set(backend.get());
    backend->SetSaveNowCallback(&SaveNow, &prefs);

    Random::Seed(seed);
    Log::Info("random seed " + std::to_string(seed));

    InputLog inputLog;
    if (!options.recordFile.empty() && !inputLog.OpenForRecord(options.recordFile)) return 1;
    if (!options.replayFile.empty() && !inputLog.OpenForReplay(options.replayFile)) return 1;

    Engine& engine = Engine::Get();
    InputSystem inputSystem;
    engine.AddSystem(&inputSystem);
    engine.AddSystem(&CanvasSystem::Get());
    engine.AddSystem(&PhysicsSystem::Get());
    engine.AddSystem(&RenderSystem::Get());

    // A battle the app lost comes back through the same door a chosen battle opens.
    BattleRecorder recorder(folder, prefs);
    // A batch's battles are the built-in player's, thousands of frames a second one after another:
    // their journals gather their lines (a single battle's journal grows line by line as ever).
    recorder.SetPlayedByMachine(options.autoplay && (options.levelsFrom > 0 || options.seedRange));
    engine.SetSceneLoadObserver([&recorder](const std::string& name) { recorder.OnSceneLoading(name); });
    const bool lostBattle = lock.Held() && recorder.FindLostBattle();
    const bool plainStart = options.scene.empty() && options.world == 0 && !options.autoplay &&
                            options.replayFile.empty() && !options.resume;
    bool offerResume = false;
    if (lostBattle && options.resume) {
        recorder.ResumeOnNextBattle();
    } else if (lostBattle && plainStart) {
        offerResume = true;
        recorder.HoldRecording(true);
    } else if (options.resume) {
        Log::Info("--resume: there is no interrupted battle to resume; starting as usual");
    }

    GameLaunch launch;
    launch.scene = options.scene;
    launch.world = options.world;
    launch.level = options.level;
    launch.difficulty = options.difficulty;
    launch.language = options.language;
    launch.autoplay = options.autoplay;
    launch.campaign = options.campaign;
    launch.cheats = options.cheats;
    if (lostBattle && options.resume) launch.scene = "Gameplay";
    std::unique_ptr<BatchPlay> batch;
    if (options.levelsFrom > 0 || options.seedRange) batch = std::make_unique<BatchPlay>(options, prefs);
    std::string first = batch ? batch->StartNext(launch) : RegisterGame(launch);
    if (batch && first.empty()) {
        std::printf("%s\n", batch->Summary().c_str());
        return 1; // not one level of the range could be opened; each said why
    }
    // A battle chosen on the command line that cannot be opened: the loader has said why.
    if (!batch && launch.world > 0 && launch.level > 0 &&
        !LevelTemplateLoader::FindLevel(Main_Gameplay::LevelTemplatePath(launch.world - 1, launch.level - 1)))
        return 1;
    if (!engine.LoadSceneNow(first)) {
        Log::Error("no scene named '" + first + "'");
        return 1;
    }

    int frames = options.frames;
    if (batch) frames = 0; // a batch ends with its last battle
    if (frames == 0 && options.headless && !options.autoplay && options.replayFile.empty()) {
        frames = 600;
        Log::Info("headless run without --frames: stopping after 600 frames");
    }

    std::unique_ptr<AutoPlayer> autoPlayer;
    std::unique_ptr<CampaignPlayer> campaign;
    if (options.autoplay && options.campaign) {
        CampaignPlayer::Options plan;
        plan.battles = options.battles;
        plan.world = options.world > 0 ? options.world : 1;
        if (options.difficulty == "easy") plan.difficulty = 0;
        if (options.difficulty == "normal") plan.difficulty = 1;
        if (options.difficulty == "hard") plan.difficulty = 2;
        campaign = std::make_unique<CampaignPlayer>(plan);
    } else if (options.autoplay) {
        autoPlayer = std::make_unique<AutoPlayer>();
    }
    if (offerResume) ShowResumeOffer(recorder.LostBattle()->start.world, recorder.LostBattle()->start.level);
    // --replay: the battle's end is the replay's end.
    bool replayDecided = false, replayWon = false;
    double battleStartTime = -1, battleSeconds = 0, decidedAt = 0;
    int countedFrames = 0;

    int exitCode = 0;
    DrawList list;
    int lastTargetFps = -1;
    bool lastKeepOn = !GameTime::KeepScreenOn();
    // One frame of the game; false ends the run. The backend decides who calls it: a desktop loops,
    // a browser calls it from its animation frame.
    int frame = 0;
    auto frameStep = [&]() -> bool {
        RawInput input;
        double seconds = 0;
        const bool replaying = recorder.Replaying();
        if (replaying) {
            // At full speed: no drawing, no waiting for the display, only a glance at the window.
            if (frame % 120 == 0) {
                RawInput window;
                backend->PollInput(window);
                if (window.quitRequested) return false;
            }
            recorder.NextReplayFrame(input, seconds);
        } else {
            backend->PollInput(input);
            if (inputLog.Replaying()) inputLog.Replay(GameTime::FrameCount() + 1, input);
            if (autoPlayer) autoPlayer->Drive(input);
            if (campaign) campaign->Drive(input);
            inputLog.Record(GameTime::FrameCount() + 1, input);
            if (input.quitRequested) return false;
            seconds = backend->FrameSeconds();
        }
        recorder.Record(seconds, input);
        if (input.focusLost) {
            prefs.Save();
            FlushDeferredFolders();
            recorder.Sync();
            engine.ApplicationPause(true);
        }
        if (input.focusGained) engine.ApplicationPause(false);

        engine.Frame(seconds, input);
        recorder.AfterFrame();
        if (options.hashAtFrame > 0 && recorder.InBattle() && recorder.BattleFrame() == options.hashAtFrame) {
            std::printf("battle-hash world=%d level=%d frame=%d hash=%016llx\n", TheIndexLevelManager::INDEX_WORKD + 1,
                        TheIndexLevelManager::INDEX_LEVEL + 1, recorder.BattleFrame(),
                        static_cast<unsigned long long>(battleprobe::StateHash()));
            std::fflush(stdout);
        }
        if (recorder.ReplayJustEnded()) recorder.PauseAfterReplay();

        if (offerResume) {
            ResumeOffer::Choice choice = ResumeOffer::TakeChoice();
            if (choice == ResumeOffer::Choice::Resume) {
                offerResume = false;
                recorder.ResumeOnNextBattle();
                // The way --resume goes: the boot scene first, so the battle meets the same kept
                // objects (the music and sound players) it had the first time.
                RegisterBootScene("Gameplay");
                engine.LoadScene("Boot");
            } else if (choice == ResumeOffer::Choice::GiveUp) {
                offerResume = false;
                recorder.DiscardLostBattle();
                recorder.HoldRecording(false);
                // A battle opened under the offer starts again, now with a journal of its own.
                if (engine.ActiveSceneName() == "Gameplay") engine.LoadScene("Gameplay");
            }
        }
        if (recorder.Replaying()) {
            ++frame;
            return true;
        }

        if (GameTime::TargetFrameRate() != lastTargetFps) {
            lastTargetFps = GameTime::TargetFrameRate();
            backend->SetTargetFrameRate(lastTargetFps);
        }
        if (GameTime::KeepScreenOn() != lastKeepOn) {
            lastKeepOn = GameTime::KeepScreenOn();
            backend->SetKeepScreenOn(lastKeepOn);
        }
        // A headless run has no one to show the frame to; the window always draws.
        if (!options.headless) {
            list.Clear();
            engine.BuildDrawList(list);
            backend->Render(list);
        }

        if (autoPlayer && autoPlayer->Finished()) {
            std::printf("%s\n", batch ? batch->Record(autoPlayer->ResultLine()).c_str() : autoPlayer->ResultLine().c_str());
            std::fflush(stdout);
            recorder.EndBattleNow(); // played to its end: nothing to come back to
            if (batch) {
                const std::string next = batch->StartNext(launch);
                if (!next.empty() && engine.LoadSceneNow(next)) {
                    autoPlayer = std::make_unique<AutoPlayer>();
                    ++frame;
                    return true;
                }
                std::printf("%s\n", batch->Summary().c_str());
            }
            return false;
        }
        if (campaign) {
            for (const std::string& line : campaign->TakeLines()) std::printf("%s\n", line.c_str());
            std::fflush(stdout);
            if (campaign->Finished()) return false;
        }
        if (inputLog.Replaying()) {
            const int state = battleprobe::BattleState();
            if (state > 0 && battleStartTime < 0) battleStartTime = GameTime::Time();
            if (!replayDecided && (state == Winning + 1 || state == Losing + 1)) {
                replayDecided = true;
                replayWon = state == Winning + 1;
                battleSeconds = GameTime::Time() - battleStartTime;
                decidedAt = GameTime::Time();
            }
            // Read as the built-in player reads it (the victory routine stores the stars and pays
            // the gems after the win), so a replay of its battle prints its very line.
            const double settle = replayWon ? AutoPlayer::kWinSettleSeconds : AutoPlayer::kLossSettleSeconds;
            if (replayDecided && GameTime::Time() - decidedAt >= settle) {
                std::printf("%s\n", battleprobe::ResultLine(replayWon, battleSeconds).c_str());
                std::fflush(stdout);
                return false;
            }
            // A record that ends short of a battle's end must not run for ever: once its input is
            // over, no battle gets ten seconds and an undecided one an hour of play.
            const uint64_t after = GameTime::FrameCount() > inputLog.LastFrame() ? GameTime::FrameCount() - inputLog.LastFrame() : 0;
            if (!replayDecided && after > (state > 0 ? 216000u : 600u)) {
                Log::Warning(std::string("replay: the record ended and ") +
                             (state > 0 ? "its battle was still undecided an hour later" : "no battle was running") +
                             "; stopping without a result");
                exitCode = 1;
                return false;
            }
        }
        if (AppContext::QuitRequested()) return false;
        if (GameWantsExit(exitCode)) return false;
        if (frames > 0 && ++countedFrames >= frames) return false;
        ++frame;
        return true;
    };
    backend->RunFrames([](void* step) { return (*static_cast<decltype(frameStep)*>(step))(); }, &frameStep);

    if (!options.screenshot.empty() && !backend->SaveScreenshot(options.screenshot)) exitCode = exitCode ? exitCode : 1;
    engine.ApplicationQuit();
    prefs.Save();
    FlushDeferredFolders();
    // Closed mid-battle: the journal stays, so the next start can offer the battle back.
    recorder.Close();
    engine.SetSceneLoadObserver(nullptr);
    engine.Reset();
    for (EngineSystem* s : {static_cast<EngineSystem*>(&inputSystem), static_cast<EngineSystem*>(&CanvasSystem::Get()),
                            static_cast<EngineSystem*>(&PhysicsSystem::Get()),
                            static_cast<EngineSystem*>(&RenderSystem::Get())})
        engine.RemoveSystem(s);
    AudioOutput::Set(nullptr);
    AppContext::Set(nullptr, nullptr, nullptr);
    backend->CloseForExit();
    Log::SetFile("");
    return exitCode;
}
