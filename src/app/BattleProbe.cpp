/*
 * Reads the state of the current battle from its global instances without changing it: as a result
 * line, as a hash for comparing two runs, and as simple status answers. Each function copes with
 * instances that do not exist, so they can be called outside a battle as well. The hash depends on
 * the order in which values are added, so moving or adding one changes every hash.
 */
#include "app/BattleProbe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "levels/ThePrefabLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "skills/TheSkillManager.h"
#include "units/enemies/TheEnemy.h"
#include "units/towers/ThePlayer.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace battleprobe {
namespace {

// Each byte is XORed in and then multiplied through, so order counts as well as content. Add takes
// a value's raw bytes; give it plain numbers only, as padding inside a struct would make equal
// values hash differently.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(T v) {
        Bytes(&v, sizeof v);
    }
};

} // namespace

std::string ResultLine(bool won, double simSeconds) {
    Main_Gameplay* g = Main_Gameplay::Instance;
    int waves = g && g->m_thePrefabLevel ? g->m_thePrefabLevel->m_iIIIINumOfWave : 0;
    // The store itself, so the line shows what a restart would find, the reward of this win included.
    int gems = TheCoinAndGem::Instance ? TheCoinAndGem::Instance->GetGemUser() : 0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "result: %s stars=%d hearts=%d kills=%d misses=%d waves=%d/%d coins=%d gems=%d sim_seconds=%.1f",
                  won ? "win" : "loss", won && g ? g->GetStar() : 0, g ? g->m_iCurrentHeart : 0, g ? g->m_iKilled : 0,
                  g ? g->m_iMiss : 0, g ? std::min(g->m_iCurrentWave + 1, waves) : 0, waves, g ? g->m_iCurrentCoin : 0,
                  gems, simSeconds);
    return line;
}

uint64_t StateHash() {
    Fnv f;
    if (Main_Gameplay* g = Main_Gameplay::Instance) {
        for (int v : {g->m_iCurrentCoin, g->m_iCurrentHeart, g->m_iKilled, g->m_iMiss, g->m_iCurrentWave,
                      g->m_iTotalEnemyOnWave})
            f.Add(v);
    }
    if (TheGameStatus* s = TheGameStatus::Instance) {
        // Paused or not, a resumed battle stands where the running one stood.
        GAME_STATUS st = s->m_eGamestatus == Pausing ? Playing : s->m_eGamestatus;
        f.Add(static_cast<int>(st));
    }
    if (TheCoinAndGem* c = TheCoinAndGem::Instance)
        for (int v : {c->GEM_USER, c->SKILL_FREEZE, c->SKILL_A, c->SKILL_EXPLOSION, c->SKILL_DEFENSE}) f.Add(v);
    if (TheSkillManager* k = TheSkillManager::Instance)
        for (float v : {k->m_fHeSo_Freeze, k->m_fTimeReset_Freeze, k->m_fTimeReset_SkillA, k->m_fTimeReset_Defense,
                        k->m_fTimeReset_Explosion})
            f.Add(v);
    for (SceneObject* o : Engine::Get().AllObjects()) {
        // Inactive objects are left out, so leftovers that are switched off do not affect the
        // hash.
        if (!o || !o->ActiveInHierarchy()) continue;
        if (TheEnemy* e = o->GetComponent<TheEnemy>()) {
            // The leading 1 marks an enemy and the 2 below a tower, which keeps their records
            // apart when the numbers after them agree.
            f.Add(1);
            f.Add(static_cast<int>(e->m_eEnemyType));
            f.Add(e->m_iHeart);
            f.Add(e->m_iIndexRoad);
            Vec3 p = o->GetTransform().Position();
            // Positions go in bit for bit, so even the smallest drift between two runs shows.
            f.Add(p.x);
            f.Add(p.y);
        } else if (ThePlayer* t = o->GetComponent<ThePlayer>()) {
            f.Add(2);
            f.Add(static_cast<int>(t->m_ePlayerType));
            f.Add(static_cast<int>(t->m_eLevel));
            Vec3 p = o->GetTransform().Position();
            f.Add(p.x);
            f.Add(p.y);
        }
    }
    Random::State r = Random::GetState();
    // With the generator's state included, two battles that look alike still differ if one has
    // drawn a random number more.
    f.Add(r.s0);
    f.Add(r.s1);
    return f.h;
}

int BattleState() {
    if (!Main_Gameplay::Instance || !TheGameStatus::Instance) return 0;
    // One is added so that a status numbered 0 stays distinct from the 0 that means no battle.
    return static_cast<int>(TheGameStatus::Instance->m_eGamestatus) + 1;
}

bool VictoryShown() {
    TheGameStatus* s = TheGameStatus::Instance;
    // The winning status alone is not enough; the panel must also be active on screen.
    return s && s->m_eGamestatus == Winning && s->m_objWin && s->m_objWin->ActiveInHierarchy();
}

} // namespace battleprobe
