/*
 * Maps between a language's number, its enum value and its table name through one array indexed by
 * the enum value. Numbers are range-checked before the array is read, and names are found by a
 * linear search that ignores case.
 */
#include "localisation/LanguageId.h"

#include <array>
#include <cctype>

namespace {
// Relies on Unknown having the highest number: a language numbered above it would fail the range
// checks below.
constexpr int kCount = static_cast<int>(LanguageId::Unknown) + 1;

// Indexed by the identifier's number; the names are the table files' names.
constexpr std::array<const char*, kCount> kNames{
    "Afrikaans",  "Arabic",     "Basque",     "Belarusian", "Bulgarian",     "Catalan",
    "Chinese",    "Czech",      "Danish",     "Dutch",      "English",       "Estonian",
    "Faroese",    "Finnish",    "French",     "German",     "Greek",         "Hebrew",
    "Hungarian",  "Icelandic",  "Indonesian", "Italian",    "Japanese",      "Korean",
    "Latvian",    "Lithuanian", "Norwegian",  "Polish",     "Portuguese",    "Romanian",
    "Russian",    "SerboCroatian", "Slovak",  "Slovenian",  "Spanish",       "Swedish",
    "Thai",       "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown"};

bool EqualsIgnoreCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        // The casts matter because tolower is undefined for a negative char, which a non-ASCII
        // byte can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Both must end together: "Eng" against "English" stops at i = 3 with 'l' still to come, so it
    // is no match.
    return i == a.size() && b[i] == '\0';
}
} // namespace

std::string LanguageName(LanguageId id) {
    int n = static_cast<int>(id);
    if (n < 0 || n >= kCount) return "Unknown";
    return kNames[static_cast<std::size_t>(n)];
}

std::optional<LanguageId> LanguageFromNumber(int number) {
    if (number < 0 || number >= kCount) return std::nullopt;
    return static_cast<LanguageId>(number);
}

std::optional<LanguageId> LanguageFromName(const std::string& name) {
    for (int n = 0; n < kCount; ++n) {
        auto id = static_cast<LanguageId>(n);
        if (id == LanguageId::Unknown) continue;
        if (EqualsIgnoreCase(name, kNames[static_cast<std::size_t>(n)])) return id;
    }
    return std::nullopt;
}
