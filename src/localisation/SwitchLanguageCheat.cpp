/*
 * Steps through the language tables in the resource folder, one per button press, and wraps at the
 * end. Awake builds the list and finds the current language in it, and the button listener exists
 * only between OnEnable and OnDisable. A switch goes through Localisation::LoadLanguage, so it
 * also stores the choice and notifies subscribers.
 */
#include "localisation/SwitchLanguageCheat.h"

#include <optional>

#include "localisation/LanguageId.h"
#include "localisation/Localisation.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Resources.h"

using platform::Log;

namespace {
constexpr char kFolder[] = "Localisation";

// The language a table's name stands for, spelled exactly as the language list spells it.
std::optional<LanguageId> LanguageOfTable(const std::string& pName) {
    // The lookup ignores case but the table path is built from the listed spelling, so "arabic" is
    // found and then rejected because it differs from "Arabic".
    std::optional<LanguageId> language = LanguageFromName(pName);
    if (language && LanguageName(*language) == pName) return language;
    return std::nullopt;
}
} // namespace

void SwitchLanguageCheat::Awake() {
    _languages.clear();
    for (const std::string& path : platform::Resources::ListTextResources(kFolder)) {
        // "Localisation/Arabic" gives "Arabic". Without a slash, npos + 1 wraps to 0 and the whole
        // path is the name.
        std::string name = path.substr(path.find_last_of('/') + 1);
        // Anything else in the folder (notes, a stray file) would load English under a wrong name.
        if (!LanguageOfTable(name)) {
            Log::Warning("SwitchLanguageCheat: '" + path + "' is not a language table; skipped");
            continue;
        }
        _languages.push_back(std::move(name));
    }
    const std::string current = LanguageName(Localisation::CurrentLanguage);
    // If the current language has no table in the list, the index and the label stay as they were.
    for (int i = 0; i < static_cast<int>(_languages.size()); ++i) {
        if (_languages[i] != current) continue;
        _currentIndex = i;
        if (platform::RichLabel* label = currentLanguage.Get()) label->SetText(current);
        break;
    }
}

void SwitchLanguageCheat::OnEnable() {
    platform::Button* button = swithLanguageButton.Get();
    if (!button) {
        Log::Warning("SwitchLanguageCheat on " + GameObject().Name() + ": the scene gives no swithLanguageButton");
        return;
    }
    platform::Ref<SwitchLanguageCheat> self(this);
    listener_ = button->AddListener([self] {
        if (self) self->SwithLanguageCheat();
    });
}

void SwitchLanguageCheat::OnDisable() {
    if (platform::Button* button = swithLanguageButton.Get()) button->RemoveListener(listener_);
    listener_ = 0;
}

void SwitchLanguageCheat::SwithLanguageCheat() {
    if (_languages.empty()) {
        Log::Warning("SwitchLanguageCheat: no language tables are shipped; nothing to switch to");
        return;
    }
    // With three tables, index 2 goes to (2 + 1) % 3 = 0. The empty check above also prevents a
    // modulo by zero.
    _currentIndex = (_currentIndex + 1) % static_cast<int>(_languages.size());
    const std::string& name = _languages[_currentIndex];
    if (platform::RichLabel* label = currentLanguage.Get()) label->SetText(name);
    // Dereferencing is valid because Awake kept only names that LanguageOfTable accepts. The
    // assignment must precede LoadLanguage, which reads CurrentLanguage to pick the file.
    Localisation::CurrentLanguage = *LanguageOfTable(name);
    Localisation::LoadLanguage();
    Log::Info("LoadLanguage: " + name);
}
