#pragma once
// Where the game's data files are: the shipped level descriptions and, in the persistent folder,
// one progress file per world. Worlds are counted from 0 here and from 1 in every name.
#include <string>

class ThePathDataManager {
public:
    // "Data/GameData/World_<w+1>": the shipped level description of a world.
    static std::string GetPathWorld(int _indexOfWorld);
    // Persistent folder + "/UserData_<w+1>.xml". Without a persistent folder (a bare tool run)
    // the plain file name comes back, and the reason is logged.
    static std::string GetPath_UserData(int _indexOfWorld);

    // "UserData_<w+1>.xml": the progress file's name inside the persistent folder.
    static std::string GetFileName_UserData(int _indexOfWorld);
    // "Data/UserData/UserData_<w+1>": the shipped default of that progress file.
    static std::string GetResource_DefaultUserData(int _indexOfWorld);
};
