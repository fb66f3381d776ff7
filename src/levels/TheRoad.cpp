/*
 * Returns a group to its empty state, ready for refilling.
 */
#include "levels/TheRoad.h"

void TheRoad::Init() {
    m_NameEnemy.clear();
    m_iIdOfRoad = 0;
    m_iNumberEnemy = 0;
}
