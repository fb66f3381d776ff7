/*
 * Defines the two selection indices and registers a callback that puts both back to 0.
 */
#include "battle/TheIndexLevelManager.h"

#include "platform/core/StaticState.h"

int TheIndexLevelManager::INDEX_LEVEL = 0;
int TheIndexLevelManager::INDEX_WORKD = 0;

namespace {
const platform::StaticState::Registration reset([] {
    TheIndexLevelManager::INDEX_LEVEL = 0;
    TheIndexLevelManager::INDEX_WORKD = 0;
});
} // namespace
