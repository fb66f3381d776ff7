#pragma once
// The music player and the sound player: the two objects that carry TheAudio. World selection
// makes them from these templates; both then live across scene changes.

// Resource paths of the two templates.
inline constexpr char MUSIC_PLAYER_TEMPLATE[] = "Prefabs/Audio/MusicPlayer";
inline constexpr char SOUND_PLAYER_TEMPLATE[] = "Prefabs/Audio/SoundPlayer";

void RegisterAudioTemplates();
