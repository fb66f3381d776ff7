#pragma once
// Collider layers of the battle. Enemies sit on their own layer so a tap on a build spot or a
// tower under a passing unit still reaches the spot or the tower.
#include <cstdint>

inline constexpr uint32_t LAYER_DEFAULT = 1u << 0;
inline constexpr uint32_t LAYER_ENEMY = 1u << 2;
// What a tap on the map may hit.
inline constexpr uint32_t LAYER_MASK_TAP = ~LAYER_ENEMY;
