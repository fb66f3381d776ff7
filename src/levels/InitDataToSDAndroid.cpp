#include "levels/InitDataToSDAndroid.h"

#include "levels/TheLoadXmlManager.h"
#include "levels/ThePathDataManager.h"
#include "platform/core/AppContext.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/storage/PersistentFolder.h"
#include "platform/storage/Resources.h"

using namespace platform;

namespace {
const StaticState::Registration reset([] { InitDataToSDAndroid::Instance = nullptr; });
}

void InitDataToSDAndroid::Awake() {
    Instance = this;
    CopyMissingDefaults(m_data);
    m_bLoadDataDone = true;
}

void InitDataToSDAndroid::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::vector<std::string> InitDataToSDAndroid::ShippedDefaults() {
    std::vector<std::string> paths;
    for (int w = 0; w < NUM_WORLD_DEFAULTS; ++w) paths.push_back(ThePathDataManager::GetResource_DefaultUserData(w));
    return paths;
}

int InitDataToSDAndroid::CopyMissingDefaults(const std::vector<std::string>& pData) {
    PersistentFolder* folder = AppContext::Folder();
    if (!folder) {
        Log::Error("InitDataToSDAndroid: no persistent folder, the progress files cannot be prepared");
        return 0;
    }
    int written = 0;
    for (size_t i = 0; i < pData.size(); ++i) {
        const std::string& resource = pData[i];
        if (resource.empty()) {
            Log::Error("InitDataToSDAndroid: the scene gives no default progress file in slot " + std::to_string(i));
            continue;
        }
        const std::string fileName = resource.substr(resource.find_last_of('/') + 1) + ".xml";
        if (!PersistentFolder::IsPlainFileName(fileName)) {
            Log::Error("InitDataToSDAndroid: \"" + resource + "\" does not name a progress file");
            continue;
        }
        if (folder->Exists(fileName)) {
            // Kept as it is; only a damaged file is set aside and restored.
            TheLoadXmlManager::CheckUserData(fileName, resource);
            continue;
        }
        const std::optional<std::string> text = Resources::LoadText(resource);
        if (!text) {
            Log::Error("InitDataToSDAndroid: no default progress file \"" + resource + "\"");
            continue;
        }
        // A copy of the shipped default holds nothing of the player's: one a power cut takes is
        // copied again at the next start. It need not wait for its folder to reach the disk.
        if (folder->WriteTextAtomic(fileName, *text, FolderFlush::Deferred))
            ++written;
        else
            Log::Error("InitDataToSDAndroid: " + fileName + " could not be written");
    }
    return written;
}
