#pragma once
// The player's wallet and switches that outlive a battle: gems, the four skill stocks, music and
// sound, the first-run flag and the last daily-gift date. A thin layer over the key-value store:
// every read goes to the store, every write is flushed at once, and a missing key reads as 0.
//
// GEM_USER and the skill counts are an in-memory copy for the screens. Whoever changes a copy
// passes the new value to the matching save in the same step; the saves never touch the copy.
#include <string>

#include "platform/core/Component.h"

class TheCoinAndGem : public platform::Component {
public:
    static inline TheCoinAndGem* Instance = nullptr;

    // The store's keys; the whole program uses these and no others.
    static constexpr char KEY_GEM_USER[] = "GemUser";
    static constexpr char KEY_SKILL_FREEZE[] = "SkillFreeze";
    static constexpr char KEY_SKILL_DEFENSE[] = "SkillDefense";
    static constexpr char KEY_SKILL_EXPLOSION[] = "SkillExplosion";
    static constexpr char KEY_SKILL_A[] = "SkillA";
    static constexpr char KEY_MUSIC[] = "Music";
    static constexpr char KEY_SOUND[] = "Sound";
    static constexpr char KEY_FIRST_TIME[] = "FirstTime";
    static constexpr char KEY_YEAR[] = "year";
    static constexpr char KEY_MONTH[] = "month";
    static constexpr char KEY_DAY[] = "day";
    static constexpr char KEY_GAME_LANGUAGE[] = "GameLanguage";
    static constexpr char KEY_GAME_DIFFCULT[] = "GameDiffcult";

    int GEM_USER = 0;
    int SKILL_FREEZE = 0;
    int SKILL_A = 0;
    int SKILL_EXPLOSION = 0;
    int SKILL_DEFENSE = 0;
    int m_iFirstTime = 0;
    int m_iOnOffMusic = 0;
    int m_iOnOffSound = 0;

    void Awake() override;
    void OnDestroy() override;

    // First-run grants when "FirstTime" is 0, then reloads every in-memory field from the store.
    void Init();

    int GetGemUser() const;
    void SaveGemUser(int pGem);
    // Adds pDelta (a loss when negative) to the stored balance, not to the in-memory copy, which
    // may be stale after a write straight to the store (the skill shop, the money cheat); the copy
    // then follows the store. Returns the new balance. Works without a store component in the
    // scene, so a prize won while a screen closes still reaches the disk.
    static int CreditGems(int pDelta);
    // The stored balance, with or without a store component in the scene.
    static int StoredGems() { return Read(KEY_GEM_USER); }

    int Get_Skill_Freeze() const;
    int Get_Skill_Defense() const;
    int Get_Skill_Explosion() const;
    int Get_Skill_A() const;
    void Save_Skill_Freeze(int pTime);
    void Save_Skill_Defense(int pTime);
    void Save_Skill_Explosion(int pTime);
    void Save_Skill_A(int pTime);

    int GetStatusMusic() const;
    int GetStatusSound() const;
    void SaveStatusMusic(int pNum);
    void SaveStatusSound(int pNum);

    int Time_GetYear() const;
    int Time_GetMonth() const;
    int Time_GetDay() const;
    void Time_SaveYear(int pYear);
    void Time_SaveMonth(int pMonth);
    void Time_SaveDay(int pDay);

private:
    static int Read(const std::string& key);
    static void Write(const std::string& key, int value);
    // While set, Write keeps values in memory only; the first start writes its defaults at once.
    static bool holdWrites_;
};
