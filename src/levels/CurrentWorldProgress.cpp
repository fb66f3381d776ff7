/*
 * Keeps one world's star and mark lists in static storage, fills both through TheLoadXmlManager
 * and tells callers whether a level index may be used on them.
 */
#include "levels/CurrentWorldProgress.h"

#include "levels/TheLoadXmlManager.h"
#include "platform/core/StaticState.h"

std::vector<int> CurrentWorldProgress::m_ListStart;
std::vector<int> CurrentWorldProgress::m_ListLabelDiffcuft;
int CurrentWorldProgress::m_iWorld = -1;

namespace {
const platform::StaticState::Registration reset([] {
    CurrentWorldProgress::m_ListStart.clear();
    CurrentWorldProgress::m_ListLabelDiffcuft.clear();
    CurrentWorldProgress::m_iWorld = -1;
});
}

void CurrentWorldProgress::LoadWorld(int pWorld) {
    TheLoadXmlManager::LoadStarWorldfromXml(m_ListStart, pWorld);
    TheLoadXmlManager::LoadLabelDiffcuftfromXml(m_ListLabelDiffcuft, pWorld);
    m_iWorld = pWorld;
}

// The lists are read separately, so both lengths count: with 10 stars and 8 marks, level 8 is
// refused.
bool CurrentWorldProgress::HoldsLevel(int pWorld, int pLevel) {
    return m_iWorld == pWorld && pLevel >= 0 && pLevel < static_cast<int>(m_ListStart.size()) &&
           pLevel < static_cast<int>(m_ListLabelDiffcuft.size());
}
