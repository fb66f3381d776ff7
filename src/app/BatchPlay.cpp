/*
 * Plays out a grid of levels and seeds, putting the process back to one starting point before
 * every battle. The constructor copies the options and the store's values; StartNext moves to the
 * next combination, restores that state and returns the scene; Record counts the battle from the
 * text of its result line. A caller alternates the two until StartNext returns an empty string,
 * then asks for Summary. Folder flushes stay deferred for as long as the object lives.
 */
#include "app/BatchPlay.h"

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

#include "battle/Main_Gameplay.h"
#include "levels/LevelTemplateLoader.h"
#include "levels/TheLoadXmlManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Template.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/Game.h"

using namespace platform;

namespace {

// The number after "name=" in a result line, or 0.
double Field(const std::string& pLine, const char* pName) {
    // The leading space lets only a whole field name match, and atof stops at the first character
    // that is no part of the number.
    const std::string key = std::string(" ") + pName + "=";
    const size_t at = pLine.find(key);
    return at == std::string::npos ? 0 : std::atof(pLine.c_str() + at + key.size());
}

long MaxRssKb() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

} // namespace

BatchPlay::BatchPlay(const CommandLine& pOptions, KeyValueStore& pPrefs)
    : options_(pOptions), prefs_(pPrefs), storeAtStart_(pPrefs.Entries()) {
    // A first level of 0 means no range was given, so the single level becomes a range of one; the
    // seed is treated alike below, with 1 as its default.
    if (options_.levelsFrom == 0) options_.levelsFrom = options_.levelsTo = options_.level;
    if (!options_.seedRange) {
        options_.seedsFrom = options_.seedsTo = options_.seed.value_or(1);
    }
    level_ = options_.levelsFrom;
    seed_ = options_.seedsFrom;
    prefs_.SetFolderFlush(FolderFlush::Deferred);
    TheLoadXmlManager::SetFolderFlush(FolderFlush::Deferred);
}

BatchPlay::~BatchPlay() {
    // Covers what was saved since the last Record, before both sides go back to flushing at once.
    FlushDeferredFolders();
    prefs_.SetFolderFlush(FolderFlush::Now);
    TheLoadXmlManager::SetFolderFlush(FolderFlush::Now);
}

std::string BatchPlay::Combination() const {
    return "world=" + std::to_string(options_.world) + " level=" + std::to_string(level_) +
           " difficulty=" + (options_.difficulty.empty() ? std::string("easy") : options_.difficulty) +
           " seed=" + std::to_string(seed_);
}

std::string BatchPlay::StartNext(GameLaunch& pLaunch) {
    Engine& engine = Engine::Get();
    for (;;) {
        // Seeds run fastest, so one level's battles stand together in the output.
        if (started_) {
            // Levels 2 to 3 with seeds 1 to 2 run as 2/1, 2/2, 3/1, 3/2.
            if (seed_ < options_.seedsTo) {
                ++seed_;
            } else if (level_ < options_.levelsTo) {
                ++level_;
                seed_ = options_.seedsFrom;
            } else {
                return {};
            }
        }
        started_ = true;

        // As a new run would begin: nothing left of the last battle, the store as it was.
        engine.Reset();
        StaticState::ResetAll();
        Templates::Clear();
        prefs_.DeleteAll();
        // DeleteAll has to come first: this loop only writes back keys that existed at the start,
        // so a key the last battle added would survive.
        for (const auto& [key, value] : storeAtStart_) prefs_.SetInt(key, value);
        Random::Seed(seed_);
        Log::Info("batch: " + Combination());

        pLaunch.world = options_.world;
        pLaunch.level = level_;
        const std::string first = RegisterGame(pLaunch);
        // Options count from 1 and the template path from 0: world 1, level 3 asks for (0, 2).
        if (LevelTemplateLoader::FindLevel(Main_Gameplay::LevelTemplatePath(options_.world - 1, level_ - 1)))
            return first;
        ++refused_;
        std::printf("result: refused %s\n", Combination().c_str());
        std::fflush(stdout);
    }
}

std::string BatchPlay::Record(const std::string& pResultLine) {
    FlushDeferredFolders();
    ++battles_;
    if (pResultLine.rfind("result: win", 0) == 0) ++wins_;
    stars_ += static_cast<int>(Field(pResultLine, "stars"));
    simSeconds_ += Field(pResultLine, "sim_seconds");
    return pResultLine + " " + Combination();
}

std::string BatchPlay::Summary() const {
    char line[200];
    std::snprintf(line, sizeof line, "batch: battles=%d wins=%d stars=%d refused=%d sim_seconds=%.1f max_rss_kb=%ld",
                  battles_, wins_, stars_, refused_, simSeconds_, MaxRssKb());
    return line;
}
