#pragma once
// The battle state lives with the other shared enums.
#include "battle/BattleTypes.h"
