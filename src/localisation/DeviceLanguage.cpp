#include "localisation/DeviceLanguage.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "platform/core/AppContext.h"
#include "platform/core/StaticState.h"

namespace {
const platform::StaticState::Registration reset([] { DeviceLanguage::SetOverride(std::nullopt); });

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ISO 639 codes to our languages. Old and alternative codes are listed too, because some
// systems still report them ("iw" for Hebrew, "in" for Indonesian, "no" for Norwegian).
constexpr std::pair<std::string_view, LanguageId> kCodes[] = {
    {"af", LanguageId::Afrikaans},   {"ar", LanguageId::Arabic},     {"eu", LanguageId::Basque},
    {"be", LanguageId::Belarusian},  {"bg", LanguageId::Bulgarian},  {"ca", LanguageId::Catalan},
    {"cs", LanguageId::Czech},       {"da", LanguageId::Danish},     {"nl", LanguageId::Dutch},
    {"en", LanguageId::English},     {"et", LanguageId::Estonian},   {"fo", LanguageId::Faroese},
    {"fi", LanguageId::Finnish},     {"fr", LanguageId::French},     {"de", LanguageId::German},
    {"el", LanguageId::Greek},       {"he", LanguageId::Hebrew},     {"iw", LanguageId::Hebrew},
    {"hu", LanguageId::Hungarian},   {"is", LanguageId::Icelandic},  {"id", LanguageId::Indonesian},
    {"in", LanguageId::Indonesian},  {"it", LanguageId::Italian},    {"ja", LanguageId::Japanese},
    {"ko", LanguageId::Korean},      {"lv", LanguageId::Latvian},    {"lt", LanguageId::Lithuanian},
    {"no", LanguageId::Norwegian},   {"nb", LanguageId::Norwegian},  {"nn", LanguageId::Norwegian},
    {"pl", LanguageId::Polish},      {"pt", LanguageId::Portuguese}, {"ro", LanguageId::Romanian},
    {"mo", LanguageId::Romanian},    {"ru", LanguageId::Russian},    {"sh", LanguageId::SerboCroatian},
    {"sr", LanguageId::SerboCroatian}, {"hr", LanguageId::SerboCroatian}, {"bs", LanguageId::SerboCroatian},
    {"sk", LanguageId::Slovak},      {"sl", LanguageId::Slovenian},  {"es", LanguageId::Spanish},
    {"sv", LanguageId::Swedish},     {"th", LanguageId::Thai},       {"tr", LanguageId::Turkish},
    {"uk", LanguageId::Ukrainian},   {"vi", LanguageId::Vietnamese},
};

// Chinese needs the script or, failing that, the region: Traditional in Taiwan, Hong Kong and
// Macao, Simplified everywhere else. A bare "zh" (some desktops report no region) gets Simplified
// too, the script most Chinese readers use: no table is written for plain Chinese, and English
// would be a worse guess.
LanguageId Chinese(const std::vector<std::string>& parts) {
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hant") return LanguageId::ChineseTraditional;
        if (p == "hans") return LanguageId::ChineseSimplified;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "tw" || p == "hk" || p == "mo") return LanguageId::ChineseTraditional;
    }
    return LanguageId::ChineseSimplified;
}
} // namespace

LanguageId DeviceLanguage::FromLocale(const std::string& locale) {
    // "pt_BR.UTF-8@euro" -> "pt_br" -> {"pt", "br"}
    std::string_view s = locale;
    if (auto cut = s.find_first_of(".@"); cut != std::string_view::npos) s = s.substr(0, cut);
    std::string lower = Lower(s);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= lower.size()) {
        std::size_t end = lower.find_first_of("-_", start);
        if (end == std::string::npos) end = lower.size();
        parts.push_back(lower.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty() || parts[0].empty()) return LanguageId::Unknown;
    const std::string& code = parts[0];
    if (code == "zh") return Chinese(parts);
    for (const auto& [c, id] : kCodes) {
        if (code == c) return id;
    }
    return LanguageId::Unknown;
}

LanguageId DeviceLanguage::FromLocales(const std::vector<std::string>& locales) {
    for (const std::string& l : locales) {
        LanguageId id = FromLocale(l);
        if (id != LanguageId::Unknown) return id;
    }
    return LanguageId::Unknown;
}

LanguageId DeviceLanguage::Current() {
    if (override_) return *override_;
    return FromLocales(platform::AppContext::PreferredLanguages());
}
