#pragma once
// One group of a wave in a level description: so many enemies of one kind on one road.
#include <string>

class TheRoad {
public:
    std::string m_NameEnemy; // enemy template name, as written in the file
    int m_iIdOfRoad = 0;     // road number, kept as written; nothing in the battle reads it
    int m_iNumberEnemy = 0;

    void Init();
};
