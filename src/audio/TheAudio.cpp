/*
 * Plays the tunes, the one-shot effects and the three engine loops through audio sources found on
 * the component's own object and its children. Start has to run first: it fetches the sources,
 * publishes the component under its tag and applies the stored switch, and until then the play
 * calls do nothing. Tunes and one-shots share the main source, while each loop has its own source
 * and only looks at the main one's mute flag. Missing sources are warned about once in Start and
 * skipped quietly afterwards.
 */
#include "audio/TheAudio.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticState.h"
#include "wallet/TheCoinAndGem.h"

using platform::AudioClip;
using platform::AudioSource;
using platform::Ref;

namespace {
// The published pointers are static and would outlive the players, so a reset of the static state
// empties them.
const platform::StaticState::Registration reset([] {
    TheAudio::Instance_Mu = nullptr;
    TheAudio::Instance_So = nullptr;
});

// The loop source on the named child, or empty (logged: the template is incomplete).
Ref<AudioSource> LoopOnChild(platform::SceneObject& owner, const char* childName) {
    platform::SceneObject* child = owner.FindChild(childName);
    // A missing child and a child without a source both end as null here, so one warning covers
    // both and the caller gets an empty Ref.
    AudioSource* source = child ? child->GetComponent<AudioSource>() : nullptr;
    if (!source) platform::Log::Warning(std::string("TheAudio: no audio source on child ") + childName);
    return Ref<AudioSource>(source);
}
} // namespace

void TheAudio::Start() {
    // A copy that its keep-one guard is removing must not take over the published player: its
    // removal would then leave Instance_Mu empty while the first player still plays.
    if (GameObject().IsDestroyPending()) return;
    platform::Engine::Get().KeepAcrossScenes(&GameObject());
    // Fetched before the tag branches, because they set the mute flag on it.
    m_audioSource = Ref<AudioSource>(GameObject().GetComponent<AudioSource>());
    if (!m_audioSource) platform::Log::Warning("TheAudio: no audio source on " + GameObject().Name());

    TheCoinAndGem* store = TheCoinAndGem::Instance;
    // An object with neither tag is still kept across scenes, but it is published nowhere and no
    // switch is applied to it.
    if (GameObject().CompareTag("isMusic")) {
        Instance_Mu = this;
        // Without the player store we cannot know the switch; stay audible rather than guess.
        if (!store) platform::Log::Warning("TheAudio: no player store, music switch not applied");
        else if (m_audioSource) m_audioSource->SetMute(store->GetStatusMusic() == 0);
    }
    if (GameObject().CompareTag("isSound")) {
        Instance_So = this;
        m_audioSound_Car = LoopOnChild(GameObject(), "SoundExtral_Car");
        m_audioSound_Tank = LoopOnChild(GameObject(), "SoundExtral_Tank");
        m_audioSound_Airplane = LoopOnChild(GameObject(), "SoundExtral_Airplane");
        // Leaves the loops stopped and muted; PlayLoop lifts the mute when it starts one.
        Stop_SoundExtral();
        if (!store) {
            platform::Log::Warning("TheAudio: no player store, sound switch not applied");
        } else {
            platform::Log::Info("TheCoinAndGem.Instance.m_iOnOffSound " + std::to_string(store->m_iOnOffSound));
            // A stored 0 means off, and any other value leaves the source audible. The loops need
            // no switch of their own, since PlayLoop checks this flag.
            if (m_audioSource) m_audioSource->SetMute(store->GetStatusSound() == 0);
        }
    }
}

// The comparison lets a copy that was never published go without clearing the pointer to the
// player still in use.
void TheAudio::OnDestroy() {
    if (Instance_Mu == this) Instance_Mu = nullptr;
    if (Instance_So == this) Instance_So = nullptr;
}

// ---- music ----

void TheAudio::PlaySoundMenu() {
    if (!m_audioSource) return;
    m_audioSource->Stop();
    m_audioSource->SetClip(m_auSoundtrack_Menu);
    m_audioSource->Play();
}

void TheAudio::PlaySoundtrack() {
    if (!m_audioSource) return;
    // Drawn before the stop, so an empty list leaves the current tune playing.
    const AudioClip* clip = PickOne(m_auSoundtrack);
    if (!clip) return;
    m_audioSource->Stop();
    m_audioSource->SetClip(clip);
    m_audioSource->Play();
}

void TheAudio::Stop() {
    if (m_audioSource) m_audioSource->Stop();
}

// A player without a source counts as not muted.
bool TheAudio::isMute() const { return m_audioSource && m_audioSource->Mute(); }

// ---- engine loops ----

void TheAudio::PlayLoop(const std::vector<bool>& list, const Ref<AudioSource>& loop) {
    // With sound off the loop is left exactly as it is: neither started nor stopped.
    if (!m_audioSource || m_audioSource->Mute() || !loop) return;
    // Callers update the list first and then call. Going from 0 to 1 entries starts the loop, 1 to
    // 2 changes nothing, 2 to 1 finds it already playing and does not restart it, and 1 to 0 stops
    // it.
    if (list.size() == 1 && !loop->IsPlaying()) {
        // Stop_SoundExtral leaves the loop muted, so without this it would run unheard.
        loop->SetMute(false);
        loop->Play();
    } else if (list.empty()) {
        loop->Stop();
    }
}

void TheAudio::Play_Sound_Car() { PlayLoop(m_listControlSoundCar, m_audioSound_Car); }
void TheAudio::Play_Sound_Tank() { PlayLoop(m_listControlSoundTank, m_audioSound_Tank); }
void TheAudio::Play_Sound_Airplane() { PlayLoop(m_listControlAirplane, m_audioSound_Airplane); }

// The unit lists are not touched, so a later Play_Sound call with exactly one entry can start its
// loop again.
void TheAudio::Stop_SoundExtral() {
    // Mute first, so nothing of the loop is heard while it is being stopped.
    if (m_audioSound_Car) m_audioSound_Car->SetMute(true);
    if (m_audioSound_Tank) m_audioSound_Tank->SetMute(true);
    if (m_audioSound_Airplane) m_audioSound_Airplane->SetMute(true);
    if (m_audioSound_Car) m_audioSound_Car->Stop();
    if (m_audioSound_Tank) m_audioSound_Tank->Stop();
    if (m_audioSound_Airplane) m_audioSound_Airplane->Stop();
}

// ---- one-shots ----

void TheAudio::PlayOneShot(const AudioClip* clip, float volume) {
    if (m_audioSource) m_audioSource->PlayOneShot(clip, volume);
}

const AudioClip* TheAudio::PickOne(const std::vector<const AudioClip*>& clips) {
    // An empty list is a broken template; a draw from it would read past the end.
    if (clips.empty()) {
        platform::Log::Warning("TheAudio: empty clip list");
        return nullptr;
    }
    // Relies on Range leaving out its upper bound: three clips give index 0, 1 or 2.
    return clips[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(clips.size())))];
}

void TheAudio::Click(float v) { PlayOneShot(m_auClick, v); }
void TheAudio::SoldierShot(float v) { PlayOneShot(m_auSoldierShot, v); }
void TheAudio::SoldierShotMachine(float v) { PlayOneShot(m_auGunMachine, v); }
void TheAudio::SoldierShotLaser(float v) { PlayOneShot(m_auShotLaser, v); }
void TheAudio::ShotCanon(float v) { PlayOneShot(m_auShotCanon, v); }
void TheAudio::ShotAirPlane(float v) { PlayOneShot(m_auShotAirplane, v); }
void TheAudio::ShotRocket(float v) { PlayOneShot(m_auShotRocket, v); }
void TheAudio::Explosion(float v) { PlayOneShot(m_auExplosion, v); }
void TheAudio::EnemySoldierdie(float v) {
    // A null from PickOne means there is nothing to play, and the effect is skipped.
    if (const AudioClip* clip = PickOne(m_auSoldierEnemyDie)) PlayOneShot(clip, v);
}
void TheAudio::Sound_Explosion(float v) {
    if (const AudioClip* clip = PickOne(m_arrSoundExplosion)) PlayOneShot(clip, v);
}
void TheAudio::HomeLostBlood(float v) { PlayOneShot(m_auLostBlood, v); }
void TheAudio::MoveBoard(float v) { PlayOneShot(m_auMoveBoard, v); }
void TheAudio::MoveBoardSingle(float v) { PlayOneShot(m_auMoveBoardSingle, v); }
void TheAudio::Sound_Coin(float v) { PlayOneShot(m_auCoin, v); }

void TheAudio::Sound_WIN(float v) {
    // The tune sits on the other player's source, so it is stopped through Instance_Mu. Nothing
    // here starts it again, and the engine loops are left alone.
    if (Instance_Mu) Instance_Mu->Stop();
    PlayOneShot(M_auWIN, v);
}

void TheAudio::Sound_LOSE(float v) {
    // Stopped before the one-shot, so the order also holds if this is called on the music player
    // itself.
    if (Instance_Mu) Instance_Mu->Stop();
    PlayOneShot(m_auLOSE, v);
}

void TheAudio::Sound_Star(float v) { PlayOneShot(m_auStar, v); }
void TheAudio::Sound_UsingPlayer(float v) { PlayOneShot(m_auUsingPlayer, v); }
void TheAudio::Sound_TouchPlayerPos(float v) { PlayOneShot(m_auTouchPlayerPos, v); }
void TheAudio::Sound_Propertier_LevelUp(float v) { PlayOneShot(m_auProperties_LevelUp, v); }
void TheAudio::Sound_Propertier_Sell(float v) { PlayOneShot(m_auProperties_Sell, v); }
void TheAudio::Sound_SkillFrezze(float v) { PlayOneShot(m_auSkillFrezze, v); }
void TheAudio::Sound_SkillExplosion(float v) { PlayOneShot(m_auSkillExplosion, v); }
void TheAudio::Sound_SkillDefense(float v) { PlayOneShot(m_auSkillDefense, v); }
void TheAudio::Sound_SkillLevelUp(float v) { PlayOneShot(m_auSkillLevelUp, v); }
// The three move sounds take no volume and play at full. Like every one-shot they use the source
// of the player they are called on: the wave code calls this one and Sound_TankMove on
// Instance_Mu, so there they follow the music switch.
void TheAudio::Sound_AirplaneMove() { PlayOneShot(m_auAirplaneMove, 1.0f); }
void TheAudio::Sound_TankMove() { PlayOneShot(m_auTankMove, 1.0f); }
void TheAudio::Sound_CarMove() { PlayOneShot(m_auCarMove, 1.0f); }
