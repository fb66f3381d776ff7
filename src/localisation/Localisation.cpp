/*
 * Turns string keys into text through one in-memory table, rebuilt whole each time a language is
 * loaded. LoadLanguage reads the table for CurrentLanguage, falls back to English, stores the
 * requested language and then calls the subscribers, so CurrentLanguage has to be set before it
 * runs. A lookup made before any load detects the device language and loads its table itself. The
 * state is static, so all callers share one language and one table.
 */
#include "localisation/Localisation.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "localisation/DeviceLanguage.h"
#include "platform/core/AppContext.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticState.h"
#include "platform/render/PictureId.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Resources.h"

using platform::Log;

// Returns the static members to their starting values without notifying anyone. Clearing the event
// leaves its id counter running, so an id still held from before the reset cannot remove a later
// subscription.
struct LocalisationStaticReset {
    static void Run() {
        Localisation::LanguageChanged.Clear();
        Localisation::CurrentLanguage = LanguageId::English;
        Localisation::stringsDict.clear();
        Localisation::languageXMLFile = platform::XmlDocument();
        Localisation::languageAsset.clear();
        Localisation::isLanguageLoaded = false;
        Localisation::arabicFont = platform::kNoPicture;
    }
};

namespace {
const platform::StaticState::Registration reset([] { LocalisationStaticReset::Run(); });

bool warnedNoStore = false;
const platform::StaticState::Registration resetWarning([] { warnedNoStore = false; });

// Can return null, so callers test the result. The flag limits the warning to one until the static
// state is reset.
platform::KeyValueStore* Store() {
    platform::KeyValueStore* prefs = platform::AppContext::Prefs();
    if (!prefs && !warnedNoStore) {
        warnedNoStore = true;
        Log::Warning("Localisation: no key-value store; the language choice is not kept");
    }
    return prefs;
}

std::string TablePath(LanguageId language) { return "Localisation/" + LanguageName(language); }
} // namespace

// ---- LanguageChangedEvent ------------------------------------------------------------------

int LanguageChangedEvent::Add(Callback callback) {
    // Ids start at 1 and are not reused, which leaves 0 free for LocalisedRTLTextBase to mean "not
    // subscribed".
    int id = nextId_++;
    callbacks_.emplace_back(id, std::move(callback));
    return id;
}

void LanguageChangedEvent::Remove(int id) {
    // An id that is not on the list removes nothing, so removing twice is harmless.
    std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
}

void LanguageChangedEvent::Invoke() {
    // By id, looked up again before each call: a subscriber may remove itself or another one (a
    // label that gets switched off) while we are in the loop, and a removed one must not be
    // called. Those added during the loop wait for the next table.
    std::vector<int> ids;
    ids.reserve(callbacks_.size());
    for (const auto& entry : callbacks_) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                               [id](const auto& entry) { return entry.first == id; });
        // Calling an empty std::function would throw, so such an entry is passed over like a
        // removed one.
        if (it == callbacks_.end() || !it->second) continue;
        Callback copy = it->second; // the vector may change under the call
        copy();
    }
}

// ---- Lookups -------------------------------------------------------------------------------

std::string Localisation::GetString(const std::string& searchString, const platform::SceneObject* context) {
    // LoadLanguage sets the flag before it raises its event, so a subscriber that looks up a
    // string from its callback does not start a second load.
    if (!isLanguageLoaded) {
        DetectLanguage();
        LoadLanguage();
    }
    // Uses find rather than operator[], which would insert an empty text for a missing key and
    // make HasKey and EntryCount wrong from then on.
    auto it = stringsDict.find(searchString);
    if (it != stringsDict.end()) return it->second;
    std::string line = "Unknown string: '" + searchString + "'";
    if (context) line += " (object '" + context->Name() + "')";
    Log::Error(line);
    return "^" + searchString;
}

std::string Localisation::GetStringWithValues(const std::string& searchString,
                                              const std::vector<std::string>& values) {
    // Scans the text once, left to right, and copies values without scanning them again, so braces
    // inside a value stay as they are. With the single value "50", "{{0}} costs {0}" becomes "{0}
    // costs 50".
    const std::string format = GetString(searchString);
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders; otherwise the second brace of "{{0}}"
        // would open a placeholder.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t close = format.find('}', i + 1);
            std::string digits = close == std::string::npos ? "" : format.substr(i + 1, close - i - 1);
            // At most five digits keeps stoul well within range. "{}", "{name}" and a brace that
            // is never closed are not numeric, so their characters are copied as ordinary text.
            bool numeric = !digits.empty() && digits.size() < 6 &&
                           std::all_of(digits.begin(), digits.end(),
                                       [](char d) { return std::isdigit(static_cast<unsigned char>(d)); });
            if (numeric) {
                std::size_t index = std::stoul(digits);
                if (index < values.size()) {
                    out += values[index];
                } else {
                    // A translation that wants more values than the caller gives must not
                    // take the screen down; show the placeholder so the gap is visible.
                    Log::Error("Localisation: '" + searchString + "' has {" + digits + "} but only " +
                               std::to_string(values.size()) + " values were given");
                    out.append(format, i, close - i + 1);
                }
                // Stops on the closing brace; the loop's own increment then steps past it.
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// ---- Language choice -----------------------------------------------------------------------

void Localisation::DetectLanguage() {
    // Reads no stored choice and loads nothing: until LoadLanguage follows, the table in memory
    // may belong to another language.
    CurrentLanguage = DeviceLanguage::Current();
    const std::string name = LanguageName(CurrentLanguage);
    Log::Info(name);
    Log::Info("LoadLanguage: " + name);
}

// Sets CurrentLanguage as well as returning it, but does not load the table. A stored 10 gives
// English, while 43 is out of range and leads to the device language.
LanguageId Localisation::GetSavedLanguage() {
    platform::KeyValueStore* prefs = Store();
    // HasKey is asked first because the default of 0 is itself a language, Afrikaans, and could
    // not be told from a missing value.
    if (prefs && prefs->HasKey(KEY_GAME_LANGUAGE)) {
        int stored = prefs->GetInt(KEY_GAME_LANGUAGE, 0);
        if (auto language = LanguageFromNumber(stored)) {
            CurrentLanguage = *language;
            Log::Info(LanguageName(CurrentLanguage));
            return CurrentLanguage;
        }
        // A number from a damaged or newer store: fall back to the device, which is what a
        // missing key would give, rather than carry a language that has no name.
        Log::Warning("Localisation: stored language " + std::to_string(stored) +
                     " is not a language; the device language is used");
    }
    CurrentLanguage = DeviceLanguage::Current();
    return CurrentLanguage;
}

void Localisation::SaveLanguage(LanguageId language) {
    // Not flushed on purpose: the next save of any other setting carries it to disk.
    if (platform::KeyValueStore* prefs = Store()) prefs->SetInt(KEY_GAME_LANGUAGE, static_cast<int>(language));
}

void Localisation::SetLanguageOverride(const std::string& languageName) {
    if (auto language = LanguageFromName(languageName)) {
        DeviceLanguage::SetOverride(*language);
        Log::Info("Localisation: language set to " + LanguageName(*language) + " from the command line");
        return;
    }
    // Drops an override left by an earlier call, so an unknown name does not keep the previous one
    // in force.
    DeviceLanguage::SetOverride(std::nullopt);
    Log::Error("Localisation: unknown language '" + languageName +
               "' (use a name such as English or Arabic); the device language is used");
}

void Localisation::InitializeLocalisation() {
    // Loads even if an earlier lookup has already done so, which means subscribers may be called a
    // second time.
    CurrentLanguage = DeviceLanguage::Current();
    LoadLanguage();
}

// ---- Loading -------------------------------------------------------------------------------

bool Localisation::ReadTable(const std::string& text, LanguageId fileLanguage) {
    // Parses into a local document, so malformed text returns false with the table and the kept
    // document untouched. Well-formed XML without entries still counts as read. The caller must
    // empty stringsDict first, or old keys would be reported as duplicates and keep their old
    // texts.
    platform::XmlDocument document;
    if (!document.Parse(text)) return false;
    const std::string fileName = LanguageName(fileLanguage);
    for (const platform::XmlNode& node : document.SelectNodes("//string")) {
        if (!node.HasAttribute("name")) {
            Log::Warning("Localisation: a string entry without a name in " + fileName + " is skipped");
            continue;
        }
        std::string key = node.Attribute("name");
        // The first entry with a given name wins; later ones are logged and dropped.
        if (stringsDict.count(key) != 0) {
            Log::Error("Alias '" + key + "' уже существует в файле " + fileName);
            continue;
        }
        stringsDict.emplace(std::move(key), node.InnerText());
    }
    // Moved only after the loop, which is still walking the nodes of this document.
    languageXMLFile = std::move(document);
    return true;
}

void Localisation::LoadLanguage() {
    // Emptied before anything is read, so no text of the previous language survives into the new
    // table, even when loading fails.
    stringsDict.clear();
    languageXMLFile = platform::XmlDocument();
    languageAsset.clear();

    arabicFont = ArabicFont();

    // Kept apart from CurrentLanguage so that a fallback changes only which file is read. If Thai
    // is wanted but has no table, the English file is loaded while CurrentLanguage stays Thai.
    LanguageId fileLanguage = CurrentLanguage;
    if (!platform::Resources::ResolveFile(TablePath(fileLanguage), platform::Resources::kTextExtensions)) {
        Log::Error("Файл с языком " + LanguageName(CurrentLanguage) + " не найден, загружен стандартный: English");
        fileLanguage = LanguageId::English;
    }

    std::optional<std::string> text = platform::Resources::LoadText(TablePath(fileLanguage));
    bool read = text && ReadTable(*text, fileLanguage);
    // English has no further fallback, so a failed English table is not tried again.
    if (!read && fileLanguage != LanguageId::English) {
        // A damaged table would put "^" keys on every screen; English at least reads.
        Log::Error("Localisation: the table " + LanguageName(fileLanguage) +
                   " could not be read; English is used instead");
        stringsDict.clear();
        fileLanguage = LanguageId::English;
        text = platform::Resources::LoadText(TablePath(fileLanguage));
        read = text && ReadTable(*text, fileLanguage);
    }
    if (read) {
        languageAsset = TablePath(fileLanguage);
    } else {
        stringsDict.clear();
        Log::Error("Localisation: no string table could be loaded; every text shows its key");
    }

    // Marked loaded even without a table, so a broken install logs once per lookup instead of
    // re-reading the files on every label.
    isLanguageLoaded = true;
    // Stores the requested language, not the fallback, so a table that becomes available later can
    // be used without choosing again.
    SaveLanguage(CurrentLanguage);
    // Comes last so that callbacks find the new table, the loaded flag and CurrentLanguage already
    // in place.
    LanguageChanged.Invoke();
}

platform::PictureId Localisation::ArabicFont() { return platform::PictureRegistry::Intern(ARABIC_FONT); }
platform::PictureId Localisation::DefaultFont() { return platform::PictureRegistry::Intern(DEFAULT_FONT); }
