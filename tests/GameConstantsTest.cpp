// The figures other parts derive from the balance tables: the truncations are where a float or
// an integer division could quietly shift a threshold by one.
#include <gtest/gtest.h>

#include <string>

#include "battle/TheConstDefine.h"
#include "battle/TheGameConfig.h"
#include "battle/TheIndexLevelManager.h"
#include "battle/ThePriceConfig.h"
#include "platform/core/StaticState.h"

namespace {

TEST(GameConstants, StarThresholdsTruncateFromTheHomeHearts) {
    // One star below 9 hearts, three above 25: truncations of 30 x 0.3 and 30 x 0.85 in floats.
    EXPECT_EQ(static_cast<int>(TheGameConfig::BLOOD_PLAYER * 0.3f), 9);
    EXPECT_EQ(static_cast<int>(TheGameConfig::BLOOD_PLAYER * 0.85f), 25);
}

TEST(GameConstants, SellPriceIsHalfTheBuildPriceTruncated) {
    struct Case { int price; int sell; };
    const Case cases[] = {
        {TheGameConfig::PRICE_PLAYER_OF_SOLIDER_1, 10}, {TheGameConfig::PRICE_PLAYER_OF_SOLIDER_2, 11},
        {TheGameConfig::PRICE_PLAYER_OF_SOLIDER_3, 12}, {TheGameConfig::PRICE_PLAYER_OF_CANON, 25},
        {TheGameConfig::PRICE_PLAYER_OF_CANONARIPLANE, 37}, {TheGameConfig::PRICE_PLAYER_OF_ROCKET, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(c.price / 2, c.sell) << "build price " << c.price;
}

TEST(GameConstants, DifficultyScalesHeartsByTruncatedProduct) {
    // d + trunc(d x factor) for d = 100: about 1.4, 1.8 and 2.5 times d.
    const int d = 100;
    EXPECT_EQ(d + static_cast<int>(d * TheGameConfig::GAME_DIFFICULT_EASY), 140);
    EXPECT_EQ(d + static_cast<int>(d * TheGameConfig::GAME_DIFFICULT_NORMAL), 180);
    EXPECT_EQ(d + static_cast<int>(d * TheGameConfig::GAME_DIFFICULT_HARD), 250);
}

TEST(GameConstants, RocketAndAntiAirDamageBlocksAreNotSwapped) {
    // Declared rocket first; a lookup by position would hand the anti-air tower rocket damage.
    EXPECT_EQ(TheGameConfig::DAM_ROCKET_LEVEL_3, 280);
    EXPECT_EQ(TheGameConfig::DAM_CANON_AIRPLANE_LEVEL_3, 270);
    EXPECT_EQ(TheGameConfig::DAM_SOLDIER_PE_LEVEL_4, 71);
}

TEST(GameConstants, RunTimeValuesResetWithTheStaticState) {
    TheGameConfig::GAME_DIFFICULT = 3; // world selection accepts it; the battle treats it as no factor
    TheIndexLevelManager::INDEX_WORKD = 2;
    TheIndexLevelManager::INDEX_LEVEL = 17;
    TheConstDefine::GIFT_LIFE = "changed";
    platform::StaticState::ResetAll();
    EXPECT_EQ(TheGameConfig::GAME_DIFFICULT, 0);
    EXPECT_EQ(TheIndexLevelManager::INDEX_WORKD, 0);
    EXPECT_EQ(TheIndexLevelManager::INDEX_LEVEL, 0);
    EXPECT_EQ(TheConstDefine::GIFT_LIFE, "giftlife");
    EXPECT_EQ(std::string(TheConstDefine::NAME_SCENE_GAMEPLAY), "Gameplay");
}

} // namespace
