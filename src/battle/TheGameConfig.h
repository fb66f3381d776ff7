/*
 * Supplies the battle's numbers as static members, so nothing here runs and no object of the class
 * is needed. The constants are built into whatever includes the header, so changing one means
 * recompiling its users. The one mutable member is an index that stands apart from the factors it
 * selects; the code that reads it has to make that choice. Damage is laid out as six blocks of
 * seven named levels rather than arrays, so a reader must map tower kind and level to a name
 * itself.
 */
#pragma once
// Battle balance in one place, so tuning a fight never means hunting through the units. Only the
// chosen difficulty changes while the game runs; everything else is a compile-time constant.

class TheGameConfig {
public:
    static constexpr int COIN_PER_WAVE = 20;
    static constexpr float BALLAND_FACTOR_WAVE_3 = 0.2f;
    static constexpr float BALLAND_FACTOR_WAVE_4 = 0.1f;
    static constexpr int NUM_LIFE_WHEN_WATCH_VIDEO_REWARD = 10;
    static constexpr int NUM_LIFE_WHEN_BUY_LIFE = 50;
    static constexpr int PRICE_WHEN_BUY_LIFE_AT_GAME_OVER = 10;
    static constexpr int GIFT_COIN_1 = 5;
    static constexpr int GIFT_COIN_2 = 10;
    static constexpr int GIFT_COIN_3 = 15;

    // 0 easy, 1 normal, 2 hard; world selection sets it from the stored choice. Defined in the
    // .cpp on purpose: whoever uses it links that file, and with it the reset that tests rely on.
    static int GAME_DIFFICULT;
    // Factors for the index above, which is not a factor itself: 0 goes with 0.4, 1 with 0.8, 2
    // with 1.5. Normal is not neutral: a value of 100 scaled by it becomes 80.
    static constexpr float GAME_DIFFICULT_EASY = 0.4f;
    static constexpr float GAME_DIFFICULT_NORMAL = 0.8f;
    static constexpr float GAME_DIFFICULT_HARD = 1.5f;

    // In these pairs the MIN must stay at or below its MAX.
    static constexpr int NUM_SOLDIER_ENEMY_WAVE_0_MIN = 5;
    static constexpr int NUM_SOLDIER_ENEMY_WAVE_0_MAX = 10;
    static constexpr int NUM_SOLDIER_ENEMY_EVERY_WAVE_MIN = 5;
    static constexpr int NUM_SOLDIER_ENEMY_EVERY_WAVE_MAX = 7;
    static constexpr int NUM_ENEMY_EVERY_WAVE_MIN = 2;
    static constexpr int NUM_ENEMY_EVERY_WAVE_MAX = 5;

    // Hearts at battle start. The stars of a win depend on the hearts left, so changing this also
    // shifts how hard they are to earn.
    static constexpr int BLOOD_PLAYER = 30;

    static constexpr float SKILL_TIME_FREZZE = 10.0f;
    static constexpr int HESO_COIN = 5;
    static constexpr float SKILL_TIME_SUPPER_COIN = 20.0f;

    // Anti-air stands before rocket here, the reverse of the damage blocks below, so matching the
    // groups by position would swap the two.
    static constexpr int PRICE_PLAYER_OF_SOLIDER_1 = 20;
    static constexpr int PRICE_PLAYER_OF_SOLIDER_2 = 22;
    static constexpr int PRICE_PLAYER_OF_SOLIDER_3 = 25;
    static constexpr int PRICE_PLAYER_OF_CANON = 50;
    static constexpr int PRICE_PLAYER_OF_CANONARIPLANE = 75;
    static constexpr int PRICE_PLAYER_OF_ROCKET = 100;

    static constexpr float DISTANCE_PLAYER_OF_SOLIDER_1 = 2.0f;
    static constexpr float DISTANCE_PLAYER_OF_SOLIDER_2 = 2.0f;
    static constexpr float DISTANCE_PLAYER_OF_SOLIDER_3 = 2.0f;
    static constexpr float DISTANCE_PLAYER_OF_CANON = 3.0f;
    static constexpr float DISTANCE_PLAYER_OF_CANONARIPLANE = 3.0f;
    static constexpr float DISTANCE_PLAYER_OF_ROCKET = 3.0f;

    // A longer delay means fewer shots, so weigh it together with the damage: a level 1 cannon
    // deals 150 every 2.5, or 60 per unit of time, and a level 1 rocket 250 every 2.5, or 100.
    static constexpr float TIME_DELAY_SHOT_SOLDIER_1 = 1.0f;
    static constexpr float TIME_DELAY_SHOT_SOLDIER_2 = 1.5f;
    static constexpr float TIME_DELAY_SHOT_SOLDIER_3 = 2.0f;
    static constexpr float TIME_DELAY_SHOT_CANON = 2.5f;
    static constexpr float TIME_DELAY_SHOT_CANONAIRPLANE = 2.5f;
    static constexpr float TIME_DELAY_SHOT_ROCKET = 2.5f;

    // Damage per shot by tower level. The rocket block stands before the anti-air block; pick a
    // block by its name, never by the tower kind's number.
    static constexpr int DAM_SOLDIER_LEVEL_1 = 40;
    static constexpr int DAM_SOLDIER_LEVEL_2 = 45;
    static constexpr int DAM_SOLDIER_LEVEL_3 = 50;
    static constexpr int DAM_SOLDIER_LEVEL_4 = 55;
    static constexpr int DAM_SOLDIER_LEVEL_5 = 60;
    static constexpr int DAM_SOLDIER_LEVEL_6 = 65;
    // Level 7 is the last step: the controller's level-up button stops at Level_7, so an eighth
    // value here would not be reached through it.
    static constexpr int DAM_SOLDIER_LEVEL_7 = 70;

    // The steps are uneven (+7 up to level 4, then +14, +10, +20), so a level's damage cannot be
    // computed from the first value and a fixed step.
    static constexpr int DAM_SOLDIER_PE_LEVEL_1 = 50;
    static constexpr int DAM_SOLDIER_PE_LEVEL_2 = 57;
    static constexpr int DAM_SOLDIER_PE_LEVEL_3 = 64;
    static constexpr int DAM_SOLDIER_PE_LEVEL_4 = 71;
    static constexpr int DAM_SOLDIER_PE_LEVEL_5 = 85;
    static constexpr int DAM_SOLDIER_PE_LEVEL_6 = 95;
    static constexpr int DAM_SOLDIER_PE_LEVEL_7 = 115;

    static constexpr int DAM_SOLDIER_QU_LEVEL_1 = 70;
    static constexpr int DAM_SOLDIER_QU_LEVEL_2 = 78;
    static constexpr int DAM_SOLDIER_QU_LEVEL_3 = 86;
    static constexpr int DAM_SOLDIER_QU_LEVEL_4 = 100;
    static constexpr int DAM_SOLDIER_QU_LEVEL_5 = 110;
    static constexpr int DAM_SOLDIER_QU_LEVEL_6 = 120;
    static constexpr int DAM_SOLDIER_QU_LEVEL_7 = 130;

    // The level-up price is the same at each step while the gain is not: level 2 adds 10, level 4
    // adds 60.
    static constexpr int DAM_CANON_LEVEL_1 = 150;
    static constexpr int DAM_CANON_LEVEL_2 = 160;
    static constexpr int DAM_CANON_LEVEL_3 = 180;
    static constexpr int DAM_CANON_LEVEL_4 = 240;
    static constexpr int DAM_CANON_LEVEL_5 = 300;
    static constexpr int DAM_CANON_LEVEL_6 = 350;
    static constexpr int DAM_CANON_LEVEL_7 = 390;

    static constexpr int DAM_ROCKET_LEVEL_1 = 250;
    static constexpr int DAM_ROCKET_LEVEL_2 = 260;
    static constexpr int DAM_ROCKET_LEVEL_3 = 280;
    static constexpr int DAM_ROCKET_LEVEL_4 = 350;
    static constexpr int DAM_ROCKET_LEVEL_5 = 400;
    static constexpr int DAM_ROCKET_LEVEL_6 = 450;
    static constexpr int DAM_ROCKET_LEVEL_7 = 500;

    // Equal to the rocket block except at level 3 (270 against 280) and level 4 (300 against 350),
    // so mixing up the two blocks shows only at those levels.
    static constexpr int DAM_CANON_AIRPLANE_LEVEL_1 = 250;
    static constexpr int DAM_CANON_AIRPLANE_LEVEL_2 = 260;
    static constexpr int DAM_CANON_AIRPLANE_LEVEL_3 = 270;
    static constexpr int DAM_CANON_AIRPLANE_LEVEL_4 = 300;
    static constexpr int DAM_CANON_AIRPLANE_LEVEL_5 = 400;
    static constexpr int DAM_CANON_AIRPLANE_LEVEL_6 = 450;
    static constexpr int DAM_CANON_AIRPLANE_LEVEL_7 = 500;
};
