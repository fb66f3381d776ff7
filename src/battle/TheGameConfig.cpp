#include "battle/TheGameConfig.h"

#include "platform/core/StaticState.h"

int TheGameConfig::GAME_DIFFICULT = 0;

namespace {
// The difficulty is the one battle value that changes at run time; a fresh start is easy until
// world selection reads the stored choice.
const platform::StaticState::Registration reset([] { TheGameConfig::GAME_DIFFICULT = 0; });
} // namespace
