/*
 * Holds the fixed table of languages and looks rows up by value or by name. The enumeration's
 * value is the row number, so both directions are plain index arithmetic.
 */
#include "App/Text/Language.h"

#include <algorithm>
#include <iterator>

namespace
{

// Rows must stand in the order of the enumeration. The assertion below catches a missing row but
// not two swapped ones.
constexpr LanguageInfo kLanguages[] = {
    {"", "ID.bar", "en", 0, ' '},         {"english", "UK.bar", "en", 0, ','},   {"french", "FR.bar", "fr", 1, ' '},
    {"german", "DE.bar", "de", 2, '.'},   {"spanish", "SP.bar", "es", 4, ' '},   {"italian", "IT.bar", "it", 3, '.'},
    {"japanese", "JP.bar", "ja", 5, ','}, {"brazilian", "BR.bar", "pt", 8, '.'}, {"chinese", "SC.bar", "zh", 7, ','},
    {"korean", "KR.bar", "ko", 6, ','},   {"russian", "RU.bar", "ru", 9, ' '},   {"turkish", "TR.bar", "tr", 10, ' '},
    {"arabic", "AR.bar", "ar", 11, ','},
};
static_assert(std::size(kLanguages) == static_cast<size_t>(Language::Arabic) + 1);

}  // namespace

bool IsValidLanguage(Language language)
{
    // A negative value becomes a huge unsigned one, so this single comparison rejects both ends.
    return static_cast<size_t>(language) < std::size(kLanguages);
}

const LanguageInfo& GetLanguageInfo(Language language)
{
    return kLanguages[IsValidLanguage(language) ? static_cast<size_t>(language) : 0];
}

Language FindLanguage(std::string_view name)
{
    const LanguageInfo* found = std::ranges::find(kLanguages, name, &LanguageInfo::name);
    // The distance from the table's start is the value: "french" is found in row 2, which is
    // Language::French.
    return found == std::end(kLanguages) ? Language::None : static_cast<Language>(found - kLanguages);
}
