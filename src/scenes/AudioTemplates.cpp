/*
 * Builds the music player and the sound player and registers both builders as templates. Each
 * player gets an AudioSource and a TheAudio filled from the same clip list; the music player adds
 * a MusicManager, while the sound player adds one child object per looping engine noise.
 * RegisterAudioTemplates has to run before either template path is asked for.
 */
#include "scenes/AudioTemplates.h"

#include <string>

#include "audio/MusicManager.h"
#include "audio/TheAudio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

using platform::AudioClip;
using platform::AudioSource;
using platform::SceneObject;

namespace {

// The name is the path below "Sounds/" without an extension: "Click" loads "Sounds/Click". Clips
// are loaded when a player is built, not when its template is registered.
const AudioClip* Clip(const std::string& name) { return AudioClip::Load("Sounds/" + name); }

// Both players carry every clip: the wave spawner plays its two warnings on the music player, and
// one shared list keeps the two templates from drifting apart.
void GiveClips(TheAudio& a) {
    a.m_auSoundtrack_Menu = Clip("Music_Menu");
    // The list fields hold variants of one sound, and the file names count from 1 while the list
    // index counts from 0: Music_Battle_1 is element 0.
    a.m_auSoundtrack = {Clip("Music_Battle_1"), Clip("Music_Battle_2"), Clip("Music_Battle_3")};
    a.m_auSoldierShot = Clip("SoldierShot");
    a.m_auClick = Clip("Click");
    a.m_auMoveBoard = Clip("MoveBoard");
    a.m_auMoveBoardSingle = Clip("MoveBoardSingle");
    a.m_auShotRocket = Clip("ShotRocket");
    a.m_auShotCanon = Clip("ShotCanon");
    a.m_auShotLaser = Clip("ShotLaser");
    a.m_auShotAirplane = Clip("ShotAirplane");
    a.m_auExplosion = Clip("Explosion");
    a.m_auLostBlood = Clip("LostBlood");
    a.m_auSoldierEnemyDie = {Clip("SoldierDie_1"), Clip("SoldierDie_2"), Clip("SoldierDie_3")};
    a.M_auWIN = Clip("Win");
    a.m_auLOSE = Clip("Lose");
    a.m_auStar = Clip("Star");
    a.m_auGunMachine = Clip("GunMachine");
    a.m_auUsingPlayer = Clip("UsingPlayer");
    a.m_auTouchPlayerPos = Clip("TouchPlayerPos");
    a.m_auCoin = Clip("Coin");
    a.m_auProperties_Sell = Clip("PropertiesSell");
    a.m_auProperties_LevelUp = Clip("PropertiesLevelUp");
    a.m_arrSoundExplosion = {Clip("VehicleExplosion_1"), Clip("VehicleExplosion_2"), Clip("VehicleExplosion_3")};
    a.m_auAirplaneMove = Clip("AirplaneMove");
    a.m_auTankMove = Clip("TankMove");
    a.m_auCarMove = Clip("CarMove");
    a.m_auSkillFrezze = Clip("SkillFreeze");
    a.m_auSkillExplosion = Clip("SkillExplosion");
    a.m_auSkillDefense = Clip("SkillDefense");
    a.m_auSkillLevelUp = Clip("SkillLevelUp");
}

// The object's name and tag repeat the strings given in RegisterAudioTemplates, so a change to one
// belongs in both places.
SceneObject* BuildMusicPlayer(SceneObject* parent) {
    SceneObject* root = platform::Engine::Get().CreateObject("MusicPlayer", parent);
    root->SetTag("isMusic");
    auto* source = root->AddComponent<AudioSource>();
    source->SetLoop(true); // tunes run until the next one replaces them
    source->SetVolume(0.6f);
    // The clips are assigned before MusicManager is added, so TheAudio is already filled when the
    // manager joins the object.
    GiveClips(*root->AddComponent<TheAudio>());
    root->AddComponent<MusicManager>();
    return root;
}

SceneObject* BuildSoundPlayer(SceneObject* parent) {
    platform::Engine& e = platform::Engine::Get();
    SceneObject* root = e.CreateObject("SoundPlayer", parent);
    root->SetTag("isSound");
    // This source stays free of looping for sounds that play once; looping is set per source, so
    // each engine noise needs a source of its own below.
    root->AddComponent<AudioSource>()->SetLoop(false);
    GiveClips(*root->AddComponent<TheAudio>());

    // The engine noises loop by themselves; one start covers every unit of the family.
    const struct {
        const char* child;
        const char* clip;
        float volume;
    } loops[] = {{"SoundExtral_Car", "Loop_Car", 0.35f},
                 {"SoundExtral_Tank", "Loop_Tank", 0.4f},
                 {"SoundExtral_Airplane", "Loop_Airplane", 0.35f}};
    // Each noise sits on its own child, so its clip, volume and mute can change without touching
    // the others or the one-shot source on the root.
    for (const auto& l : loops) {
        SceneObject* child = e.CreateObject(l.child, root);
        auto* s = child->AddComponent<AudioSource>();
        s->SetClip(Clip(l.clip));
        s->SetLoop(true);
        s->SetVolume(l.volume);
        // Starts silent: the volume is set already, so lifting the mute is enough to bring the
        // noise to its proper level.
        s->SetMute(true);
    }
    return root;
}

} // namespace

// Hands over the builders as function pointers together with path, name and tag. The players
// themselves are made later, under the parent passed to the builder.
void RegisterAudioTemplates() {
    platform::Templates::Register({MUSIC_PLAYER_TEMPLATE, "MusicPlayer", "isMusic", &BuildMusicPlayer});
    platform::Templates::Register({SOUND_PLAYER_TEMPLATE, "SoundPlayer", "isSound", &BuildSoundPlayer});
}
