#pragma once
// Which language the device asks for. The platform reports locales ("en", "ar_EG", "pt-BR",
// "zh_Hans"); the game speaks in LanguageId. A language override from the command line wins.
#include <optional>
#include <string>
#include <vector>

#include "localisation/LanguageId.h"

class DeviceLanguage {
public:
    // One locale to an identifier; Unknown for anything the list does not name.
    static LanguageId FromLocale(const std::string& locale);
    // The first of the user's locales that names a language we know of (Unknown if none does).
    static LanguageId FromLocales(const std::vector<std::string>& locales);
    // The override if one is set, else the platform's preferred languages mapped as above.
    static LanguageId Current();

    static void SetOverride(std::optional<LanguageId> language) { override_ = language; }
    static std::optional<LanguageId> Override() { return override_; }

private:
    static inline std::optional<LanguageId> override_;
};
