#pragma once
// The one translation service: picks the language, loads its string table from
// "Localisation/<Name>", answers lookups by key and tells subscribers when a table has been
// loaded. Static, so the table and the language survive every scene load.
//
// A key that is missing shows as "^" + key, so a forgotten entry is visible on screen and in the
// log instead of silently showing the English phrase.
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "localisation/LanguageId.h"
#include "platform/render/PictureId.h"
#include "platform/storage/XmlDocument.h"

namespace platform {
class SceneObject;
}

// Callbacks without arguments, called in subscription order. A callback removed while the event
// is being raised is not called any more, so a component may unsubscribe from inside a callback.
class LanguageChangedEvent {
public:
    using Callback = std::function<void()>;
    // Returns the id to remove it with.
    int Add(Callback callback);
    void Remove(int id);
    void Invoke();
    void Clear() { callbacks_.clear(); }
    int Count() const { return static_cast<int>(callbacks_.size()); }

private:
    std::vector<std::pair<int, Callback>> callbacks_;
    int nextId_ = 1;
};

class Localisation {
public:
    static constexpr char KEY_GAME_LANGUAGE[] = "GameLanguage";
    static constexpr char ARABIC_FONT[] = "Universal Fonts/ArabicFont";
    static constexpr char DEFAULT_FONT[] = "Universal Fonts/DefaultFont";

    static inline LanguageChangedEvent LanguageChanged;
    // The language whose table is wanted; it keeps the requested language even when English
    // had to stand in for a missing table.
    static inline LanguageId CurrentLanguage = LanguageId::English;

    // Loads a table first if none is loaded. context: the object that asks, named in the log.
    static std::string GetString(const std::string& searchString,
                                 const platform::SceneObject* context = nullptr);
    // GetString(searchString) with "{0}", "{1}", ... replaced by values; "{{" and "}}" give
    // braces. A placeholder without a value stays as written and is logged.
    static std::string GetStringWithValues(const std::string& searchString,
                                           const std::vector<std::string>& values);
    static bool IsLoaded() { return isLanguageLoaded; }

    static void DetectLanguage();
    static void LoadLanguage();
    static LanguageId GetSavedLanguage();
    static void SaveLanguage(LanguageId language);
    // Once per run, right after the first scene is loaded.
    static void InitializeLocalisation();

    static platform::PictureId ArabicFont();
    static platform::PictureId DefaultFont();

    // "--lang NAME" from the command line, before the first scene: NAME as the table files spell
    // it, any case. An unknown name is logged and the device language is used as usual.
    static void SetLanguageOverride(const std::string& languageName);

    // Number of entries in the loaded table (tests and the language cheat's diagnostics).
    static int EntryCount() { return static_cast<int>(stringsDict.size()); }
    static bool HasKey(const std::string& key) { return stringsDict.count(key) != 0; }

private:
    friend struct LocalisationStaticReset;

    static bool ReadTable(const std::string& text, LanguageId fileLanguage);

    static inline std::unordered_map<std::string, std::string> stringsDict;
    static inline platform::XmlDocument languageXMLFile;
    static inline std::string languageAsset; // resource path of the loaded table
    static inline bool isLanguageLoaded = false;
    static inline platform::PictureId arabicFont = platform::kNoPicture;
};
