#pragma once
// Puts the shipped default progress files into the persistent folder on first start, so that the
// menu and the selection screens always find one file per world. A file that is already there is
// never replaced (progress survives updates), unless it is damaged: then it is set aside and
// restored (see TheLoadXmlManager).
#include <string>
#include <vector>

#include "platform/core/Component.h"

class InitDataToSDAndroid : public platform::Component {
public:
    // The copier of the scene loaded last, set when it is created.
    static inline InitDataToSDAndroid* Instance = nullptr;

    // Resource paths of the default progress files ("Data/UserData/UserData_1", ...); the file
    // written is the resource's own name + ".xml". Six slots until the scene fills them.
    std::vector<std::string> m_data = std::vector<std::string>(6);
    // True once every default has been looked at and, where needed, copied.
    bool m_bLoadDataDone = false;

    void Awake() override;
    void OnDestroy() override;

    // The same work without a component, for the start-up of the app (before any scene reads a
    // progress file). Returns how many files were written fresh.
    static int CopyMissingDefaults(const std::vector<std::string>& pData);
    // The defaults the game ships: one per world.
    static std::vector<std::string> ShippedDefaults();
    static constexpr int NUM_WORLD_DEFAULTS = 6;
};
