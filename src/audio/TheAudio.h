#pragma once
// Every tune and every sound effect of the game goes through this one component. Two objects carry
// it at the same time and are told apart by their tag: the music player ("isMusic", published as
// Instance_Mu) and the sound player ("isSound", published as Instance_So). The player's music and
// sound switches are nothing but the mute flags of those two main sources.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class TheAudio : public platform::Component {
public:
    // On the music player: the pause screen sets it when the player leaves a battle for the map
    // screens, so world selection knows to restart the menu tune. Nothing clears it.
    bool IsFromGameScene = false;

    // Set when each player first runs, not when it is created.
    static inline TheAudio* Instance_Mu = nullptr;
    static inline TheAudio* Instance_So = nullptr;

    // Sound player only: one entry per living tank, airplane or car; only the length counts.
    std::vector<bool> m_listControlSoundTank;
    std::vector<bool> m_listControlAirplane;
    std::vector<bool> m_listControlSoundCar;

    // Sound player only: the looping engine noises, found on the children "SoundExtral_Car",
    // "SoundExtral_Tank" and "SoundExtral_Airplane" when it first runs.
    platform::Ref<platform::AudioSource> m_audioSound_Car;
    platform::Ref<platform::AudioSource> m_audioSound_Tank;
    platform::Ref<platform::AudioSource> m_audioSound_Airplane;

    // ---- clips: the scene gives every one of them ----
    const platform::AudioClip* m_auSoundtrack_Menu = nullptr;
    std::vector<const platform::AudioClip*> m_auSoundtrack; // battle tunes, at least one

    // The main source of this player: music, or every one-shot. Taken from its own object on first run.
    platform::Ref<platform::AudioSource> m_audioSource;

    const platform::AudioClip* m_auSoldierShot = nullptr;
    const platform::AudioClip* m_auClick = nullptr;
    const platform::AudioClip* m_auMoveBoard = nullptr;
    const platform::AudioClip* m_auMoveBoardSingle = nullptr;
    const platform::AudioClip* m_auShotRocket = nullptr;
    const platform::AudioClip* m_auShotCanon = nullptr;
    const platform::AudioClip* m_auShotLaser = nullptr;
    const platform::AudioClip* m_auShotAirplane = nullptr;
    const platform::AudioClip* m_auExplosion = nullptr;
    const platform::AudioClip* m_auLostBlood = nullptr;
    std::vector<const platform::AudioClip*> m_auSoldierEnemyDie; // at least one
    const platform::AudioClip* M_auWIN = nullptr;
    const platform::AudioClip* m_auLOSE = nullptr;
    const platform::AudioClip* m_auStar = nullptr;
    const platform::AudioClip* m_auGunMachine = nullptr;
    const platform::AudioClip* m_auUsingPlayer = nullptr;
    const platform::AudioClip* m_auTouchPlayerPos = nullptr;
    const platform::AudioClip* m_auCoin = nullptr;
    const platform::AudioClip* m_auProperties_Sell = nullptr;
    const platform::AudioClip* m_auProperties_LevelUp = nullptr;
    std::vector<const platform::AudioClip*> m_arrSoundExplosion; // at least one
    const platform::AudioClip* m_auAirplaneMove = nullptr;
    const platform::AudioClip* m_auTankMove = nullptr;
    const platform::AudioClip* m_auCarMove = nullptr;
    const platform::AudioClip* m_auSkillFrezze = nullptr;
    const platform::AudioClip* m_auSkillExplosion = nullptr;
    const platform::AudioClip* m_auSkillDefense = nullptr;
    const platform::AudioClip* m_auSkillLevelUp = nullptr;

    void Start() override;
    void OnDestroy() override;

    // ---- music (on Instance_Mu) ----
    void PlaySoundMenu();
    void PlaySoundtrack();
    void Stop();
    bool isMute() const;

    // ---- engine loops (on Instance_So) ----
    void Play_Sound_Car();
    void Play_Sound_Tank();
    void Play_Sound_Airplane();
    void Stop_SoundExtral();

    // ---- one-shots on this player's main source ----
    void Click(float v);
    void SoldierShot(float v);
    void SoldierShotMachine(float v);
    void SoldierShotLaser(float v);
    void ShotCanon(float v);
    void ShotAirPlane(float v);
    void ShotRocket(float v);
    void Explosion(float v);
    void EnemySoldierdie(float v);
    void Sound_Explosion(float v);
    void HomeLostBlood(float v);
    void MoveBoard(float v);
    void MoveBoardSingle(float v);
    void Sound_Coin(float v);
    void Sound_WIN(float v);  // stops the music player's tune first
    void Sound_LOSE(float v); // stops the music player's tune first
    void Sound_Star(float v);
    void Sound_UsingPlayer(float v);
    void Sound_TouchPlayerPos(float v);
    void Sound_Propertier_LevelUp(float v);
    void Sound_Propertier_Sell(float v);
    void Sound_SkillFrezze(float v);
    void Sound_SkillExplosion(float v);
    void Sound_SkillDefense(float v);
    void Sound_SkillLevelUp(float v);
    void Sound_AirplaneMove();
    void Sound_TankMove();
    void Sound_CarMove();

private:
    void PlayOneShot(const platform::AudioClip* clip, float volume);
    // Brings one family's loop in line with the number of living units of that family.
    void PlayLoop(const std::vector<bool>& list, const platform::Ref<platform::AudioSource>& loop);
    static const platform::AudioClip* PickOne(const std::vector<const platform::AudioClip*>& clips);
};
