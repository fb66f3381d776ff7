// The balance rows that the units and the spawner rely on being alike or apart.
#include <gtest/gtest.h>

#include "units/enemies/TheEnemyConfig.h"

TEST(EnemyConfig, KindsThatDifferOnlyInLooksShareTheirBalance) {
    using C = TheEnemyConfig;
    EXPECT_EQ(C::STEP_BLOOD_EACH_WAVE_TANK_1, C::STEP_BLOOD_EACH_WAVE_TANK_2);
    EXPECT_EQ(C::SPEED_MOVABLE_OF_TANK_1, C::SPEED_MOVABLE_OF_TANK_2);
    EXPECT_EQ(C::SPEED_ROTATION_OF_TANK_1, C::SPEED_ROTATION_OF_TANK_2);
    EXPECT_EQ(C::TIME_DELAY_ENEMY_MOVE_TANK_1, C::TIME_DELAY_ENEMY_MOVE_TANK_2);
    EXPECT_EQ(C::PRICE_ENEMY_OF_TANK_1, C::PRICE_ENEMY_OF_TANK_2);
    EXPECT_EQ(C::DAM_OF_TANK_1, C::DAM_OF_TANK_2);

    // The fastest airplane still turns at a quarter of a car's rate.
    EXPECT_FLOAT_EQ(C::SPEED_MOVABLE_OF_AIRPLANE_4, 0.75f);
    EXPECT_FLOAT_EQ(C::SPEED_ROTATION_OF_AIRPLANE_4 * 4, C::SPEED_ROTATION_OF_CAR_1);
}
