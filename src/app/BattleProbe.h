#pragma once
// What the app reads off a running battle: the result line scripts parse, and a hash of the
// battle's state that two runs must agree on when they played the same battle to the same frame.
#include <cstdint>
#include <string>

namespace battleprobe {

// "result: win|loss stars=S hearts=H kills=K misses=M waves=W/N coins=C gems=G sim_seconds=T"
std::string ResultLine(bool won, double simSeconds);

// The battle's counters, the store's counts, every unit in play (kind, level, place, health) and
// the random generator. Not the time scale or the panels: a resumed battle waits paused.
uint64_t StateHash();

// 0 while no battle runs; otherwise the state of TheGameStatus (GAME_STATUS) + 1.
int BattleState();
// The victory panel is up: the battle is over for good.
bool VictoryShown();

} // namespace battleprobe
