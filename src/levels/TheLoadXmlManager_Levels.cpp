// The level description reader of TheLoadXmlManager; the progress files live in TheLoadXmlManager.cpp.
#include <optional>
#include <string>

#include "levels/TheLevel.h"
#include "levels/TheLoadXmlManager.h"
#include "platform/core/Log.h"
#include "platform/storage/Resources.h"
#include "platform/storage/XmlDocument.h"
#include "platform/storage/XmlNode.h"

using namespace platform;

namespace {

// The groups of one wave node, or the reason they cannot be had.
bool ReadWave(const XmlNode& pWaveNode, TheWave& pWave, std::string& pFault) {
    // A false return can leave pWave holding the groups read before the bad one, so the caller
    // must drop it. The reset makes a reused wave start empty.
    pWave.Init();
    // Every child node counts as a group, so this matches the size of m_theRoad only once the
    // function has returned true.
    pWave.m_iTotalRoad = pWaveNode.ChildCount();
    for (int j = 0; j < pWave.m_iTotalRoad; ++j) {
        const XmlNode group = pWaveNode.Child(j);
        TheRoad road;
        road.Init();
        road.m_NameEnemy = group.Attribute("name");
        // The road is checked before the number, and the first fault ends the read: a group
        // lacking both is reported as "has no road".
        for (const char* attribute : {"road", "number"}) {
            const std::optional<int> value = group.AttributeInt(attribute);
            if (!value) {
                pFault = "group " + std::to_string(j + 1) + " has " +
                         (group.HasAttribute(attribute)
                              ? std::string(attribute) + "=\"" + group.Attribute(attribute) + "\", not a whole number"
                              : std::string("no ") + attribute);
                return false;
            }
            (std::string(attribute) == "road" ? road.m_iIdOfRoad : road.m_iNumberEnemy) = *value;
        }
        pWave.m_theRoad.push_back(std::move(road));
    }
    return true;
}

} // namespace

void TheLoadXmlManager::LoadDataLevelfromXml(TheLevel& pLevel) {
    const std::string path = PathOfDataGame();
    const std::string where = "Level description " + path;
    // Zeroed before the first check, so each refusal below leaves the level with no waves.
    pLevel.M_iNumOfWaveOnThisLevel = 0;

    // Looked up first, so a description that is not there is said once, by the line below.
    const std::optional<std::string> text = Resources::ResolveFile(path, Resources::kTextExtensions)
                                                ? Resources::LoadText(path)
                                                : std::nullopt;
    XmlDocument document;
    if (!text) {
        Log::Error(where + " refused: it cannot be read");
        return;
    }
    // Parsing can succeed and still give no document element, so both are checked before the root
    // is used.
    if (!document.Parse(*text) || !document.Root()) {
        Log::Error(where + " refused: it is not readable XML");
        return;
    }

    const XmlNode root = document.Root();
    // m_iLevel counts from 0 and the log from 1. With 40 levels in the file, m_iLevel 40 is
    // refused as "there is no level 41". A negative index becomes an empty node without asking the
    // root.
    const XmlNode levelNode = pLevel.m_iLevel >= 0 ? root.Child(pLevel.m_iLevel) : XmlNode();
    if (!levelNode) {
        Log::Error(where + " refused: it lists " + std::to_string(root.ChildCount()) + " level(s), there is no level " +
                   std::to_string(pLevel.m_iLevel + 1));
        return;
    }

    // All or nothing: half a level would play as a different level without anyone noticing.
    std::vector<TheWave> waves;
    const int count = levelNode.ChildCount();
    for (int i = 0; i < count; ++i) {
        TheWave wave;
        std::string fault;
        if (!ReadWave(levelNode.Child(i), wave, fault)) {
            Log::Error(where + " refused: level " + std::to_string(pLevel.m_iLevel + 1) + ", wave " +
                       std::to_string(i + 1) + ", " + fault);
            return;
        }
        waves.push_back(std::move(wave));
    }
    // The count covers this read only while the list is appended to, so the two agree only if the
    // list was empty before the call.
    pLevel.M_iNumOfWaveOnThisLevel = count;
    for (TheWave& wave : waves) pLevel.m_listTheWave.push_back(std::move(wave));
    Log::Info("Load Level Done !!!");
}
