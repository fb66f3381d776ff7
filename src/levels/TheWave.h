#pragma once
// One wave of a level description: its groups in file order.
#include <vector>

#include "levels/TheRoad.h"

class TheWave {
public:
    int m_iTotalRoad = 0;
    std::vector<TheRoad> m_theRoad;

    void Init();
};
