#pragma once
// Balance of the fourteen enemy kinds. Everything here is fixed at compile time: a value that
// could drift while a battle runs would make the waves of one session unlike the next.
// The soldier's rows keep their historic spelling (SOLIDER, and SOLDIER for the gap) because
// every reader already uses those names.

class TheEnemyConfig {
public:
    // Health added per wave, in health points.
    static constexpr int STEP_BLOOD_SOLIDER = 70;
    static constexpr int STEP_BLOOD_EACH_WAVE_TANK_1 = 85;
    static constexpr int STEP_BLOOD_EACH_WAVE_TANK_2 = 85;
    static constexpr int STEP_BLOOD_EACH_WAVE_TANK_3 = 85;
    static constexpr int STEP_BLOOD_EACH_WAVE_TANK_4 = 85;
    static constexpr int STEP_BLOOD_EACH_WAVE_TANK_5 = 85;
    static constexpr int STEP_BLOOD_EACH_WAVE_AIRPLANE_1 = 95;
    static constexpr int STEP_BLOOD_EACH_WAVE_AIRPLANE_2 = 95;
    static constexpr int STEP_BLOOD_EACH_WAVE_AIRPLANE_3 = 95;
    static constexpr int STEP_BLOOD_EACH_WAVE_AIRPLANE_4 = 95;
    static constexpr int STEP_BLOOD_EACH_WAVE_CAR_1 = 85;
    static constexpr int STEP_BLOOD_EACH_WAVE_CAR_2 = 85;
    static constexpr int STEP_BLOOD_EACH_WAVE_CAR_3 = 85;
    static constexpr int STEP_BLOOD_EACH_WAVE_CAR_4 = 85;

    // Walking speed, map units per second.
    static constexpr float SPEED_MOVABLE_OF_SOLIDER = 0.7f;
    static constexpr float SPEED_MOVABLE_OF_TANK_1 = 0.5f;
    static constexpr float SPEED_MOVABLE_OF_TANK_2 = 0.5f;
    static constexpr float SPEED_MOVABLE_OF_TANK_3 = 0.5f;
    static constexpr float SPEED_MOVABLE_OF_TANK_4 = 0.5f;
    static constexpr float SPEED_MOVABLE_OF_TANK_5 = 0.5f;
    static constexpr float SPEED_MOVABLE_OF_AIRPLANE_1 = 0.6f;
    static constexpr float SPEED_MOVABLE_OF_AIRPLANE_2 = 0.65f;
    static constexpr float SPEED_MOVABLE_OF_AIRPLANE_3 = 0.7f;
    static constexpr float SPEED_MOVABLE_OF_AIRPLANE_4 = 0.75f;
    static constexpr float SPEED_MOVABLE_OF_CAR_1 = 0.6f;
    static constexpr float SPEED_MOVABLE_OF_CAR_2 = 0.6f;
    static constexpr float SPEED_MOVABLE_OF_CAR_3 = 0.6f;
    static constexpr float SPEED_MOVABLE_OF_CAR_4 = 0.6f;

    // Turning speed, degrees per second.
    static constexpr float SPEED_ROTATION_OF_SOLIDER = 70.0f;
    static constexpr float SPEED_ROTATION_OF_TANK_1 = 80.0f;
    static constexpr float SPEED_ROTATION_OF_TANK_2 = 80.0f;
    static constexpr float SPEED_ROTATION_OF_TANK_3 = 80.0f;
    static constexpr float SPEED_ROTATION_OF_TANK_4 = 80.0f;
    static constexpr float SPEED_ROTATION_OF_TANK_5 = 80.0f;
    static constexpr float SPEED_ROTATION_OF_AIRPLANE_1 = 20.0f;
    static constexpr float SPEED_ROTATION_OF_AIRPLANE_2 = 20.0f;
    static constexpr float SPEED_ROTATION_OF_AIRPLANE_3 = 20.0f;
    static constexpr float SPEED_ROTATION_OF_AIRPLANE_4 = 20.0f;
    static constexpr float SPEED_ROTATION_OF_CAR_1 = 80.0f;
    static constexpr float SPEED_ROTATION_OF_CAR_2 = 80.0f;
    static constexpr float SPEED_ROTATION_OF_CAR_3 = 80.0f;
    static constexpr float SPEED_ROTATION_OF_CAR_4 = 80.0f;

    // Gap between two units of one group, in seconds.
    static constexpr float TIME_DELAY_ENEMY_MOVE_SOLDIER = 2.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_TANK_1 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_TANK_2 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_TANK_3 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_TANK_4 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_TANK_5 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_CAR_1 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_CAR_2 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_CAR_3 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_CAR_4 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_AIRPLANE_1 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_AIRPLANE_2 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_AIRPLANE_3 = 3.0f;
    static constexpr float TIME_DELAY_ENEMY_MOVE_AIRPLANE_4 = 3.0f;

    // Coins paid for a kill (before the coin factor of the skill bar).
    static constexpr int PRICE_ENEMY_OF_SOLIDER = 3;
    static constexpr int PRICE_ENEMY_OF_TANK_1 = 5;
    static constexpr int PRICE_ENEMY_OF_TANK_2 = 5;
    static constexpr int PRICE_ENEMY_OF_TANK_3 = 6;
    static constexpr int PRICE_ENEMY_OF_TANK_4 = 6;
    static constexpr int PRICE_ENEMY_OF_TANK_5 = 6;
    static constexpr int PRICE_ENEMY_OF_AIRPLANE_1 = 6;
    static constexpr int PRICE_ENEMY_OF_AIRPLANE_2 = 7;
    static constexpr int PRICE_ENEMY_OF_AIRPLANE_3 = 7;
    static constexpr int PRICE_ENEMY_OF_AIRPLANE_4 = 8;
    static constexpr int PRICE_ENEMY_OF_CAR_1 = 4;
    static constexpr int PRICE_ENEMY_OF_CAR_2 = 5;
    static constexpr int PRICE_ENEMY_OF_CAR_3 = 6;
    static constexpr int PRICE_ENEMY_OF_CAR_4 = 7;

    // Hearts taken at the home; a real so a later balance pass can use fractions, truncated
    // when taken.
    static constexpr float DAM_OF_SOLIDER = 1.0f;
    static constexpr float DAM_OF_TANK_1 = 5.0f;
    static constexpr float DAM_OF_TANK_2 = 5.0f;
    static constexpr float DAM_OF_TANK_3 = 5.0f;
    static constexpr float DAM_OF_TANK_4 = 5.0f;
    static constexpr float DAM_OF_TANK_5 = 5.0f;
    static constexpr float DAM_OF_AIRPLANE_1 = 3.0f;
    static constexpr float DAM_OF_AIRPLANE_2 = 3.0f;
    static constexpr float DAM_OF_AIRPLANE_3 = 3.0f;
    static constexpr float DAM_OF_AIRPLANE_4 = 3.0f;
    static constexpr float DAM_OF_CAR_1 = 2.0f;
    static constexpr float DAM_OF_CAR_2 = 2.0f;
    static constexpr float DAM_OF_CAR_3 = 2.0f;
    static constexpr float DAM_OF_CAR_4 = 2.0f;
};
