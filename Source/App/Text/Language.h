#pragma once

#include <string_view>

/// The values are stored in the profile.
enum class Language : int
{
    None = 0,  ///< Shows each text's name in place of the text.
    English,
    French,
    German,
    Spanish,
    Italian,
    Japanese,
    Brazilian,
    Chinese,
    Korean,
    Russian,
    Turkish,
    Arabic,
};

/// The languages that have texts, from 1; `Language::None` is not counted.
inline constexpr int kLanguageCount = static_cast<int>(Language::Arabic);

struct LanguageInfo
{
    std::string_view name;  ///< As the menus call it.
    const char* fileName;   ///< Its string-pack file.
    std::string_view code;  ///< ISO 639-1.
    int serviceIndex;       ///< Its number in the online services.
    char thousandsSeparator;
};

bool IsValidLanguage(Language language);
/// A value outside the enumeration answers as Language::None.
const LanguageInfo& GetLanguageInfo(Language language);
/// Language::None for an unknown name.
Language FindLanguage(std::string_view name);
