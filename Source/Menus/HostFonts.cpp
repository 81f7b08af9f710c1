/*
 * Picks the font file for a menu text: a language with a fixed font wins outright, otherwise the
 * face name and both style flags must match a table row exactly.
 */
#include "Menus/HostFonts.h"

#include "App/Text/Language.h"

#include <cstring>

namespace
{

constexpr HostFontEntry kFonts[] = {
    {"Accidental Presidency", "ACCID.ttf"},
    {"Arial", "ACCID.ttf"},
    {"DIN-BlackAlternate", "SourceSansPro-Black.ttf"},
    {"DINMEdTest", "SourceSansPro-Black.ttf"},
    {"NanumGothic", "NanumGothic_2011.09.ttf"},
    {"Kelson Sans RU", "Kelson_Sans_Regular_RU.otf"},
    {"NewRodinPro-B", "NewRodinPro-B.ttf"},
    {"Font CN", "Fontin.ttf"},
    {"Source Sans Pro Black", "SourceSansPro-Black.ttf"},
    {"Palatino Sans Arabic", "PalatinoSansArabic-Regular.ttf"},
};

struct LanguageFont
{
    Language language;
    int entry;
};

// The numbers are positions in kFonts, so Korean's 4 means the NanumGothic row; a row inserted or
// moved there shifts them.
constexpr LanguageFont kLanguageFonts[] = {
    {Language::Japanese, 6}, {Language::Chinese, 7}, {Language::Korean, 4},
    {Language::Russian, 5},  {Language::Arabic, 9},
};

}  // namespace

const char* GetHostFontDirectory()
{
    return "./data/fonts";
}

const HostFontEntry* FindHostFont(unsigned language, const char* name, bool bold, bool italic)
{
    // Runs before the null test on name, so these languages get a font even without one.
    for (const LanguageFont& fixed : kLanguageFonts)
        if (language == static_cast<unsigned>(fixed.language))
            return &kFonts[fixed.entry];
    if (!name)
        return nullptr;
    for (const HostFontEntry& entry : kFonts)
        if (std::strcmp(entry.name, name) == 0 && entry.bold == bold && entry.italic == italic)
            return &entry;
    return nullptr;
}
