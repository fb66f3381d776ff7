#pragma once
// Keep-one guard for the music player: the first object carrying it survives scene changes, any
// later copy removes itself, so two menu tunes never play over each other.
#include "platform/core/Component.h"

class MusicManager : public platform::Component {
public:
    static inline MusicManager* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
};
