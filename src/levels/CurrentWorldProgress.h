#pragma once
// The star and difficulty-mark lists of the world being played, one entry per level. The level
// selection fills them from the world's progress file when it opens; the battle writes the won
// level into them and saves them. They are static because the battle runs after the selection
// screen has closed, and a return to level selection must show the new values at once.
// Defined in the .cpp so that whoever uses them also links their reset.
#include <vector>

class CurrentWorldProgress {
public:
    static std::vector<int> m_ListStart;          // stars, 0 = not won
    static std::vector<int> m_ListLabelDiffcuft;  // 0 = none, 1 easy, 2 normal, 3 hard
};
