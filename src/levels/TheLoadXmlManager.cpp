#include "levels/TheLoadXmlManager.h"

#include <charconv>
#include <map>
#include <optional>
#include <string_view>

#include "battle/TheIndexLevelManager.h"
#include "levels/ThePathDataManager.h"
#include "platform/core/AppContext.h"
#include "platform/core/Log.h"
#include "platform/storage/PersistentFolder.h"
#include "platform/storage/RescueCopies.h"
#include "platform/storage/Resources.h"
#include "platform/storage/XmlDocument.h"
#include "platform/storage/XmlNode.h"

using namespace platform;

namespace {

constexpr int LOWEST_VALUE = 0;
constexpr int HIGHEST_VALUE = 3; // both the stars and the difficulty mark run from 0 to 3

struct LevelMarks {
    int mark = 0;
    int stars = 0;
};

// What one reading of a progress file found.
struct Reading {
    bool readable = false;           // XML with a document element
    std::vector<LevelMarks> levels;  // one per level node; damaged levels read as not won
    std::vector<int> damaged;        // level indices whose values could not be read
};

std::optional<int> ParseMark(std::string_view text) {
    // Hand-edited files tend to carry spaces or line breaks around the number; those are harmless.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    if (value < LOWEST_VALUE || value > HIGHEST_VALUE) return std::nullopt;
    return value;
}

Reading Read(XmlDocument& doc) {
    Reading r;
    const XmlNode root = doc.Root();
    if (!root) return r;
    r.readable = true;
    const int count = root.ChildCount();
    for (int i = 0; i < count; ++i) {
        const XmlNode level = root.Child(i);
        const std::optional<int> mark = ParseMark(level.Child(TheLoadXmlManager::CHILD_DIFFICULT_MARK).InnerText());
        const std::optional<int> stars = ParseMark(level.Child(TheLoadXmlManager::CHILD_STAR).InnerText());
        if (level.ChildCount() < 2 || !mark || !stars) {
            r.damaged.push_back(i);
            r.levels.push_back({});
        } else {
            r.levels.push_back({*mark, *stars});
        }
    }
    return r;
}

Reading ReadText(std::string_view text, XmlDocument& doc) {
    if (!doc.Parse(text)) return {};
    return Read(doc);
}

// "1-20, 23, 25-30" for level indices in increasing order (shown counted from 1).
std::string LevelList(const std::vector<int>& pLevels) {
    std::string s;
    for (size_t i = 0; i < pLevels.size();) {
        size_t j = i;
        while (j + 1 < pLevels.size() && pLevels[j + 1] == pLevels[j] + 1) ++j;
        s += (s.empty() ? "" : ", ") + std::to_string(pLevels[i] + 1);
        if (j > i) s += "-" + std::to_string(pLevels[j] + 1);
        i = j + 1;
    }
    return s;
}

// Only what a level node whose values both read holds counts as kept.
Reading ReadSalvage(std::string_view text, XmlDocument& doc) {
    doc.ParsePartial(text);
    Reading r = Read(doc);
    r.readable = false;
    return r;
}

// The last sound reading of each progress file, by path, with the very bytes it was read from.
// Every battle looks at all six files and finds them as it left them; the same bytes are then
// not parsed again. Only identical text is taken, so a file changed in any way is read afresh.
struct KnownReading {
    std::string text;
    Reading reading;
};
std::map<std::string, KnownReading>& KnownReadings() {
    static std::map<std::string, KnownReading> known;
    return known;
}

// How progress saves flush their folder: at once, unless batch play defers it to its result lines.
FolderFlush progressFlush = FolderFlush::Now;

// The progress file's reading, after restoring it where it was missing or damaged. `ok` is false
// when there is nothing readable at all. `textOut`, when given, receives the file's text as it
// now stands (empty when there is none).
Reading EnsureSound(const std::string& fileName, const std::string& defaultResource, bool& ok,
                    std::string* textOut = nullptr) {
    ok = false;
    if (textOut) textOut->clear();
    PersistentFolder* folder = AppContext::Folder();
    if (!folder) {
        Log::Error("progress: no persistent folder, " + fileName + " cannot be read or written");
        return {};
    }

    // A folder or FIFO in the file's place goes aside once; the file then counts as missing.
    if (!SetAsideIfNotAFile(folder->PathOf(fileName))) return {};
    const std::string path = folder->PathOf(fileName);
    const std::optional<std::string> text = folder->ReadText(fileName);
    XmlDocument doc;
    Reading found;
    if (text) {
        auto known = KnownReadings().find(path);
        if (known != KnownReadings().end() && known->second.text == *text) {
            ok = true;
            if (textOut) *textOut = *text;
            return known->second.reading;
        }
        found = ReadText(*text, doc);
        if (found.readable && found.damaged.empty()) {
            ok = true;
            if (textOut) *textOut = *text;
            KnownReadings()[path] = {*text, found};
            return found;
        }
    }

    // Only a missing or damaged file needs the shipped default.
    const std::optional<std::string> shipped = Resources::LoadText(defaultResource);
    XmlDocument shippedDoc;
    const Reading shippedReading = shipped ? ReadText(*shipped, shippedDoc) : Reading{};
    const bool canRestore = shippedReading.readable;

    if (!text) {
        if (!canRestore) {
            Log::Error("progress: " + fileName + " is missing and there is no readable default \"" +
                       defaultResource + "\" to restore it from");
            return {};
        }
        if (!folder->WriteTextAtomic(fileName, *shipped)) {
            Log::Error("progress: " + fileName + " is missing and could not be written again");
            return {};
        }
        Log::Warning("progress: " + fileName + " was missing, restored the shipped default");
        ok = true;
        if (textOut) *textOut = *shipped;
        return shippedReading;
    }

    std::string what = !found.readable ? std::string("is not readable XML (cut short or damaged)") : std::string();
    if (found.readable && !found.damaged.empty()) what = "has unreadable marks at level(s) " + LevelList(found.damaged);

    if (!canRestore) {
        // Nothing to restore from: leave the file for a human to look at, and play on with what
        // can be read (damaged levels count as not won).
        Log::Error("progress: " + fileName + " " + what + "; there is no readable default \"" + defaultResource +
                   "\", the file is left as it is and the damaged levels count as not won");
        ok = found.readable;
        if (textOut && ok) *textOut = *text;
        return found;
    }

    // Keep the damaged file before anything overwrites it; without that copy, touch nothing.
    const std::string asidePath = NextRescuePath(folder->PathOf(fileName));
    const std::string aside = asidePath.substr(asidePath.find_last_of('/') + 1);
    if (!folder->WriteTextAtomic(aside, *text)) {
        Log::Error("progress: " + fileName + " " + what + ", and the copy " + aside +
                   " could not be written; the file is left as it is");
        ok = found.readable;
        if (textOut && ok) *textOut = *text;
        return found;
    }
    PruneRescueCopies(asidePath.substr(0, asidePath.rfind(".corrupt-")));

    // What of the damaged file can still be believed: every level whose two values read, and for
    // a file cut short, the levels before the cut.
    XmlDocument salvageDoc;
    const Reading salvage = found.readable ? found : ReadSalvage(*text, salvageDoc);

    // The shipped default, with every level that could still be read carried over.
    const XmlNode root = shippedDoc.Root();
    Reading repaired = shippedReading;
    repaired.damaged.clear();
    std::vector<int> kept, reset, fromDefault;
    for (int i = 0; i < static_cast<int>(repaired.levels.size()); ++i) {
        bool damaged = false;
        for (int d : salvage.damaged) damaged = damaged || d == i;
        if (i >= static_cast<int>(salvage.levels.size())) {
            fromDefault.push_back(i);
            continue;
        }
        if (damaged) {
            repaired.levels[i] = {};
            reset.push_back(i);
        } else {
            repaired.levels[i] = salvage.levels[i];
            kept.push_back(i);
        }
        const XmlNode level = root.Child(i);
        level.Child(TheLoadXmlManager::CHILD_DIFFICULT_MARK).SetInnerText(std::to_string(repaired.levels[i].mark));
        level.Child(TheLoadXmlManager::CHILD_STAR).SetInnerText(std::to_string(repaired.levels[i].stars));
    }
    const std::string restored = shippedDoc.ToString();
    if (!folder->WriteTextAtomic(fileName, restored)) {
        Log::Error("progress: " + fileName + " " + what + ", and the restored file could not be written; kept " +
                   aside + " and left the file as it is");
        ok = found.readable;
        if (textOut && ok) *textOut = *text;
        return found;
    }
    std::string outcome;
    if (kept.empty())
        outcome = "no level could be read";
    else
        outcome = "level(s) " + LevelList(kept) + " kept as read";
    if (!reset.empty()) outcome += ", level(s) " + LevelList(reset) + " set to not won";
    if (!fromDefault.empty()) outcome += ", level(s) " + LevelList(fromDefault) + " restored from the shipped default";
    Log::Warning("progress: " + fileName + " " + what + "; the whole file was kept as " + aside + "; " + outcome);
    ok = true;
    if (textOut) *textOut = restored;
    return repaired;
}

} // namespace

void TheLoadXmlManager::SetFolderFlush(FolderFlush pFlush) { progressFlush = pFlush; }

std::string TheLoadXmlManager::PathOfDataGame() {
    return ThePathDataManager::GetPathWorld(TheIndexLevelManager::INDEX_WORKD);
}

bool TheLoadXmlManager::CheckUserData(const std::string& pFileName, const std::string& pDefaultResource) {
    bool ok = false;
    EnsureSound(pFileName, pDefaultResource, ok);
    return ok;
}

void TheLoadXmlManager::LoadStarWorldfromXml(std::vector<int>& pList, int pIndexOfWorld) {
    LoadColumn(pList, pIndexOfWorld, CHILD_STAR);
}

void TheLoadXmlManager::LoadLabelDiffcuftfromXml(std::vector<int>& pList, int pIndexOfWorld) {
    LoadColumn(pList, pIndexOfWorld, CHILD_DIFFICULT_MARK);
}

void TheLoadXmlManager::SaveStarWorldToXml(const std::vector<int>& pList) { SaveColumns(&pList, nullptr); }

void TheLoadXmlManager::SaveLabelDiffcuftToXml(const std::vector<int>& pList) { SaveColumns(nullptr, &pList); }

void TheLoadXmlManager::SaveStarsAndMarksToXml(const std::vector<int>& pStars, const std::vector<int>& pMarks) {
    SaveColumns(&pStars, &pMarks);
}

void TheLoadXmlManager::LoadColumn(std::vector<int>& pList, int pIndexOfWorld, int pChild) {
    pList.clear();
    bool ok = false;
    const Reading r = EnsureSound(ThePathDataManager::GetFileName_UserData(pIndexOfWorld),
                                  ThePathDataManager::GetResource_DefaultUserData(pIndexOfWorld), ok);
    for (const LevelMarks& level : r.levels) pList.push_back(pChild == CHILD_STAR ? level.stars : level.mark);
}

void TheLoadXmlManager::SaveColumns(const std::vector<int>* pStars, const std::vector<int>* pMarks) {
    const int world = TheIndexLevelManager::INDEX_WORKD;
    const std::string fileName = ThePathDataManager::GetFileName_UserData(world);
    bool ok = false;
    std::string text;
    EnsureSound(fileName, ThePathDataManager::GetResource_DefaultUserData(world), ok, &text);
    PersistentFolder* folder = AppContext::Folder();
    XmlDocument doc;
    if (!ok || !folder || !doc.Parse(text) || !doc.Root()) {
        Log::Error("progress: " + fileName + " could not be read, the progress of this win is not saved");
        return;
    }

    const XmlNode root = doc.Root();
    const int count = root.ChildCount();
    auto write = [&](const std::vector<int>& pList, int pChild) {
        for (int i = 0; i < count; ++i) {
            if (i >= static_cast<int>(pList.size())) {
                // A list from another file: write what it covers and keep the rest as it was.
                Log::Warning("progress: " + std::to_string(pList.size()) + " values for the " + std::to_string(count) +
                             " levels of " + fileName + "; the other levels keep their values");
                break;
            }
            XmlNode value = root.Child(i).Child(pChild);
            if (value) value.SetInnerText(std::to_string(pList[i]));
        }
    };
    if (pStars) write(*pStars, CHILD_STAR);
    if (pMarks) write(*pMarks, CHILD_DIFFICULT_MARK);
    // A file that already holds every value is not written again: that would only wait for the disk.
    const std::string saved = doc.ToString();
    if (saved != text && !folder->WriteTextAtomic(fileName, saved, progressFlush)) {
        Log::Error("progress: " + fileName + " could not be written, the progress of this win is not saved");
        return;
    }
    for (int each = (pStars ? 1 : 0) + (pMarks ? 1 : 0); each > 0; --each) Log::Info("SAVE STAR DONE !");
}
