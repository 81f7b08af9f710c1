#pragma once

#include <string_view>

/// The few texts that the ad and promotion views carry themselves, by service language index: 0 English, 1 French,
/// 2 German, 3 Italian, 4 Spanish, 5 Japanese, 6 Korean, 7 Chinese, 8 Brazilian Portuguese, 9 Russian, 10 Turkish,
/// 11 Arabic (the link codes are `AdLink::LanguageCode`). The alert texts exist for 0-10 only; callers bound the index,
/// and one past the table reads index 0.
namespace AdTexts
{

/// The lower-case code of the promotion view's images ("en" ... "tr", Spanish "sp"); "en" outside 0-10.
std::string_view ImageLanguageCode(int languageIndex);

std::string_view NoFreeCash(int languageIndex);
/// The video ad's no-internet text.
std::string_view NoInternetVideo(int languageIndex);
/// The in-game browser's and the promotion view's no-internet text.
std::string_view NoInternetBrowser(int languageIndex);
/// The cancel button of every alert: "OK", in Spanish "Acep.".
std::string_view Ok(int languageIndex);
/// The in-game browser's close button.
std::string_view Close(int languageIndex);

}  // namespace AdTexts
