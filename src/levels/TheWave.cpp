/*
 * Empties a wave, dropping its groups along with their count.
 */
#include "levels/TheWave.h"

void TheWave::Init() {
    m_iTotalRoad = 0;
    m_theRoad.clear();
}
