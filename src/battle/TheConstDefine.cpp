#include "battle/TheConstDefine.h"

#include "platform/core/StaticState.h"

std::string TheConstDefine::GIFT_LIFE = "giftlife";

namespace {
// GIFT_LIFE is a plain string field, not a constant; put it back like every other static.
const platform::StaticState::Registration reset([] { TheConstDefine::GIFT_LIFE = "giftlife"; });
} // namespace
