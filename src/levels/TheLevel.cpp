/*
 * Keeps one level's wave list, reachable through Instance from Awake until OnDestroy; LoadLevel
 * empties the list before handing the component to the XML reader.
 */
#include "levels/TheLevel.h"

#include "battle/TheIndexLevelManager.h"
#include "levels/TheLoadXmlManager.h"
#include "platform/core/StaticState.h"

TheLevel* TheLevel::Instance = nullptr;

namespace {
const platform::StaticState::Registration reset([] { TheLevel::Instance = nullptr; });
} // namespace

void TheLevel::Awake() {
    Instance = this;
    m_iLevel = TheIndexLevelManager::INDEX_LEVEL;
    m_iWorld = TheIndexLevelManager::INDEX_WORKD;
}

void TheLevel::OnDestroy() {
    // If a newer TheLevel has already taken over Instance, destroying the older one must leave it
    // alone.
    if (Instance == this) Instance = nullptr;
}

void TheLevel::Init() { m_listTheWave.clear(); }

void TheLevel::LoadLevel() {
    Init();
    TheLoadXmlManager::LoadDataLevelfromXml(*this);
}
