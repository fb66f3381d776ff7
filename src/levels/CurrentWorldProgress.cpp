#include "levels/CurrentWorldProgress.h"

#include "platform/core/StaticState.h"

std::vector<int> CurrentWorldProgress::m_ListStart;
std::vector<int> CurrentWorldProgress::m_ListLabelDiffcuft;

namespace {
const platform::StaticState::Registration reset([] {
    CurrentWorldProgress::m_ListStart.clear();
    CurrentWorldProgress::m_ListLabelDiffcuft.clear();
});
}
