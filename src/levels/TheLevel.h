#pragma once
// The waves of one level as the world's level description lists them ("Data/GameData/World_<w>").
// The battle composes its waves by its own rules and never asks for this; the description is
// there for whoever wants the plan of a level (tools, tests, a future level preview).
#include <vector>

#include "levels/TheWave.h"
#include "platform/core/Component.h"

class TheLevel : public platform::Component {
public:
    static TheLevel* Instance;

    int m_iLevel = 0; // copied from INDEX_LEVEL when created; the level LoadLevel reads
    int m_iWorld = 0; // copied from INDEX_WORKD when created; the reader takes INDEX_WORKD itself
    int M_iNumOfWaveOnThisLevel = 0;
    std::vector<TheWave> m_listTheWave;

    void Awake() override;
    void OnDestroy() override;

    // A new, empty wave list.
    void Init();
    // Init, then read this level's waves from the current world's description.
    void LoadLevel();
};
