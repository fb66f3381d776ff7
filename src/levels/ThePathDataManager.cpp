/*
 * Turns a world index into file names and resource paths, adding one on the way, so index 0 gives
 * "World_1" and "UserData_1.xml". Only the full progress path depends on the running program,
 * through the persistent folder.
 */
#include "levels/ThePathDataManager.h"

#include "platform/core/AppContext.h"
#include "platform/core/Log.h"
#include "platform/storage/PersistentFolder.h"

using namespace platform;

std::string ThePathDataManager::GetPathWorld(int _indexOfWorld) {
    return "Data/GameData/World_" + std::to_string(_indexOfWorld + 1);
}

std::string ThePathDataManager::GetFileName_UserData(int _indexOfWorld) {
    return "UserData_" + std::to_string(_indexOfWorld + 1) + ".xml";
}

std::string ThePathDataManager::GetResource_DefaultUserData(int _indexOfWorld) {
    // Unlike the progress file's name, this resource path carries no extension.
    return "Data/UserData/UserData_" + std::to_string(_indexOfWorld + 1);
}

std::string ThePathDataManager::GetPath_UserData(int _indexOfWorld) {
    const std::string name = GetFileName_UserData(_indexOfWorld);
    if (PersistentFolder* folder = AppContext::Folder()) return folder->PathOf(name);
    Log::Error("ThePathDataManager: no persistent folder, " + name + " has no place to live");
    return name;
}
