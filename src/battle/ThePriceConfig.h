#pragma once
// Prices in gems and coins. The skill and shop-pack rows have no reader today; they stay so the
// shop can be priced again without digging up old numbers.

class ThePriceConfig {
public:
    static constexpr int PRICE_GEM_OF_SKILL_FEEZE = 15;
    static constexpr int PRICE_GEM_OF_SKILL_DEFENSE = 20;
    static constexpr int PRICE_GEM_OF_SKILL_EXPLOSION = 20;
    static constexpr int PRICE_GEM_OF_SKILL_A = 10;

    static constexpr int SELL_SKILL_FEEZE = 2;
    static constexpr int SELL_SKILL_DEFENSE = 2;
    static constexpr int SELL_SKILL_EXPLOSION = 2;
    static constexpr int SELL_SKILL_A = 2;

    static constexpr float PRICE_DOLLAR_COIN_1 = 0.99f;
    static constexpr float PRICE_DOLLAR_COIN_2 = 0.99f;
    static constexpr float PRICE_DOLLAR_COIN_3 = 3.99f;
    static constexpr float PRICE_DOLLAR_COIN_4 = 6.99f;
    static constexpr float PRICE_DOLLAR_COIN_5 = 12.99f;
    static constexpr float PRICE_DOLLAR_COIN_6 = 19.99f;

    static constexpr int SELL_COIN_1 = 100;
    static constexpr int SELL_COIN_2 = 100;
    static constexpr int SELL_COIN_3 = 400;
    static constexpr int SELL_COIN_4 = 770;
    static constexpr int SELL_COIN_5 = 1560;
    static constexpr int SELL_COIN_6 = 2600;

    // The same for every tower kind and level: one flat price keeps the panel readable.
    static constexpr int PRICE_COIN_TO_UP_EACH_LEVEL_EACH_OF_PLAYERS = 5;
    static constexpr int PRICE_GEM_TO_UP_EACH_LEVEL_EACH_OF_PLAYERS = 1;
    static constexpr int PRICE_GEM_TO_SPIN_THE_WHEEL = 5;
    static constexpr int FREE_COIN_WHEN_COMPLETE_VIDEO_ADS = 10;
};
