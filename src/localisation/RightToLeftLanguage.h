#pragma once
// The languages that read right to left. Every one of them gets the same label treatment (the
// right-to-left font, a few pixels more and forced right-to-left shaping), so a new one needs only
// a line here.
#include "localisation/LanguageId.h"

inline bool IsRightToLeftLanguage(LanguageId pLanguage) {
    return pLanguage == LanguageId::Arabic || pLanguage == LanguageId::Hebrew;
}
