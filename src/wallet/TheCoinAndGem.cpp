#include "wallet/TheCoinAndGem.h"

#include "platform/core/AppContext.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/storage/KeyValueStore.h"

using platform::Log;

bool TheCoinAndGem::holdWrites_ = false;

namespace {
bool warnedNoStore = false;

const platform::StaticState::Registration reset([] {
    TheCoinAndGem::Instance = nullptr;
    warnedNoStore = false;
});

platform::KeyValueStore* Store() {
    platform::KeyValueStore* prefs = platform::AppContext::Prefs();
    if (!prefs && !warnedNoStore) {
        warnedNoStore = true;
        Log::Warning("TheCoinAndGem: no key-value store; every value reads 0 and nothing is kept");
    }
    return prefs;
}
} // namespace

void TheCoinAndGem::Awake() {
    Instance = this;
    Init();
}

void TheCoinAndGem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TheCoinAndGem::Init() {
    m_iFirstTime = Read(KEY_FIRST_TIME);
    if (m_iFirstTime == 0) {
        // A new player (or one who reset everything) starts with a few gems and two of each
        // skill, and with music and sound on. All of it reaches the disk in one write, not one
        // durable rewrite of the file per value; a first start cut short leaves no half-made
        // store, as FirstTime goes with the rest.
        holdWrites_ = true;
        Save_Skill_A(2);
        Save_Skill_Defense(2);
        Save_Skill_Explosion(2);
        Save_Skill_Freeze(2);
        SaveGemUser(10);
        Write(KEY_FIRST_TIME, 1);
        m_iOnOffMusic = 1;
        m_iOnOffSound = 1;
        SaveStatusMusic(1);
        SaveStatusSound(1);
        holdWrites_ = false;
        if (platform::KeyValueStore* prefs = Store(); prefs && !prefs->Save())
            Log::Error("TheCoinAndGem: could not write the new player's values to the store file");
    }
    GEM_USER = Read(KEY_GEM_USER);
    SKILL_FREEZE = Read(KEY_SKILL_FREEZE);
    SKILL_A = Read(KEY_SKILL_A);
    SKILL_EXPLOSION = Read(KEY_SKILL_EXPLOSION);
    SKILL_DEFENSE = Read(KEY_SKILL_DEFENSE);
    m_iOnOffMusic = Read(KEY_MUSIC);
    m_iOnOffSound = Read(KEY_SOUND);
}

int TheCoinAndGem::Read(const std::string& key) {
    platform::KeyValueStore* prefs = Store();
    return prefs ? prefs->GetInt(key, 0) : 0;
}

void TheCoinAndGem::Write(const std::string& key, int value) {
    platform::KeyValueStore* prefs = Store();
    if (!prefs) return;
    prefs->SetInt(key, value);
    if (holdWrites_) return;
    // The value stays in memory either way; say so when it did not reach the disk, so a lost
    // purchase can be traced.
    if (!prefs->Save()) Log::Error("TheCoinAndGem: could not write \"" + key + "\" to the store file");
}

int TheCoinAndGem::GetGemUser() const { return Read(KEY_GEM_USER); }
void TheCoinAndGem::SaveGemUser(int pGem) { Write(KEY_GEM_USER, pGem); }

int TheCoinAndGem::CreditGems(int pDelta) {
    const int gems = Read(KEY_GEM_USER) + pDelta;
    Write(KEY_GEM_USER, gems);
    if (Instance) Instance->GEM_USER = gems;
    return gems;
}

int TheCoinAndGem::Get_Skill_Freeze() const { return Read(KEY_SKILL_FREEZE); }
int TheCoinAndGem::Get_Skill_Defense() const { return Read(KEY_SKILL_DEFENSE); }
int TheCoinAndGem::Get_Skill_Explosion() const { return Read(KEY_SKILL_EXPLOSION); }
int TheCoinAndGem::Get_Skill_A() const { return Read(KEY_SKILL_A); }
void TheCoinAndGem::Save_Skill_Freeze(int pTime) { Write(KEY_SKILL_FREEZE, pTime); }
void TheCoinAndGem::Save_Skill_Defense(int pTime) { Write(KEY_SKILL_DEFENSE, pTime); }
void TheCoinAndGem::Save_Skill_Explosion(int pTime) { Write(KEY_SKILL_EXPLOSION, pTime); }
void TheCoinAndGem::Save_Skill_A(int pTime) { Write(KEY_SKILL_A, pTime); }

int TheCoinAndGem::GetStatusMusic() const { return Read(KEY_MUSIC); }
int TheCoinAndGem::GetStatusSound() const { return Read(KEY_SOUND); }
void TheCoinAndGem::SaveStatusMusic(int pNum) { Write(KEY_MUSIC, pNum); }
void TheCoinAndGem::SaveStatusSound(int pNum) { Write(KEY_SOUND, pNum); }

int TheCoinAndGem::Time_GetYear() const { return Read(KEY_YEAR); }
int TheCoinAndGem::Time_GetMonth() const { return Read(KEY_MONTH); }
int TheCoinAndGem::Time_GetDay() const { return Read(KEY_DAY); }
void TheCoinAndGem::Time_SaveYear(int pYear) { Write(KEY_YEAR, pYear); }
void TheCoinAndGem::Time_SaveMonth(int pMonth) { Write(KEY_MONTH, pMonth); }
void TheCoinAndGem::Time_SaveDay(int pDay) { Write(KEY_DAY, pDay); }
