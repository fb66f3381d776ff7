#pragma once
// The star and difficulty-mark lists of the world being played, one entry per level. The level
// selection fills them from the world's progress file when it opens (Main_LevelSelection holds
// them under its own names); the battle writes the won level into them and saves them. They are
// static because the battle runs after the selection screen has closed, and a return to level
// selection must show the new values at once.
//
// The lists carry the world they were read from, and the battle reads its own world's lists
// again when the tag is another world's: a list of one world must never be written into another
// world's progress file. Defined in the .cpp so that whoever uses them also links their reset.
#include <vector>

class CurrentWorldProgress {
public:
    static std::vector<int> m_ListStart;          // stars, 0 = not won
    static std::vector<int> m_ListLabelDiffcuft;  // 0 = none, 1 easy, 2 normal, 3 hard
    static int m_iWorld;                          // whose lists these are; -1 = nobody's yet

    // Reads both lists of world pWorld (zero-based) from its progress file and tags them.
    static void LoadWorld(int pWorld);
    // True when the lists are pWorld's and hold an entry for level index pLevel.
    static bool HoldsLevel(int pWorld, int pLevel);
};
