#pragma once
// The world and level the player picked, zero-based. They outlive scene changes (the battle and
// the victory screen read what the selection screens wrote) but not the run: a new run starts
// at world 0, level 0. Shown to the player one-based. Defined in the .cpp so that whoever uses
// them also links their reset.

class TheIndexLevelManager {
public:
    static int INDEX_LEVEL;
    static int INDEX_WORKD;
};
