// What the movies may ask about the device, the screen, the clock and the language, and a few debug switches.

#include "App/Game.h"
#include "App/GameApp.h"
#include "App/Text/StringManager.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/MenuManager.h"
#include "Online/COnlineManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Scenes/TrackScene.h"
#include "States/Race/RaceOverlay.h"
#include "ombrel/Timer.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <cmath>
#include <cstdio>

namespace
{

using swfplayer::FunctionCall;

// IsIphone5Resolution needs both sides to match exactly; 640 by 1136 does not count.
constexpr int kIphone5Width = 1136;
constexpr int kIphone5Height = 640;

/// By the string manager's language; Russian and Turkish menus show the English names.
constexpr const char* kLanguageNames[] = {"english",   "english", "french", "german",  "spanish", "italian", "japanese",
                                          "brazilian", "chinese", "korean", "english", "english", "arabic"};

// A callback whose answer is fixed at compile time. The type comes from the argument: Answer<1>
// gives an int and Answer<true> a bool.
template <auto Value>
void Answer(const FunctionCall& fn)
{
    *fn.result = Value;
}

// Keeps a name callable without any effect; the result is left untouched.
void Nothing(const FunctionCall&) {}

void GetDeviceType(const FunctionCall& fn)
{
    *fn.result = g_deviceModel;
}

void IsIphone5Resolution(const FunctionCall& fn)
{
    *fn.result = MenuManager::GetScreenWidth() == kIphone5Width && MenuManager::GetScreenHeight() == kIphone5Height;
}

void GetViewportWidth(const FunctionCall& fn)
{
    *fn.result = MenuManager::GetScreenWidth();
}

void GetViewportHeight(const FunctionCall& fn)
{
    *fn.result = MenuManager::GetScreenHeight();
}

void GetAspectRatio(const FunctionCall& fn)
{
    // A height of 0 gives 0.0 instead of a division by zero. The cast comes before the division to
    // keep the fraction: 1136 by 640 gives 1.775.
    const int height = MenuManager::GetScreenHeight();
    *fn.result = height > 0 ? static_cast<double>(MenuManager::GetScreenWidth()) / height : 0.0;
}

void GetFlashScaleCoefficient(const FunctionCall& fn)
{
    *fn.result = MenuManager::GetFlashScaleCoefficient();
}

void GetTime(const FunctionCall& fn)
{
    *fn.result = static_cast<double>(ombrel::timer::getRealTime());
}

void GetLastDeltaTime(const FunctionCall& fn)
{
    *fn.result = MenuManager::GetLastFrameTime();
}

void GetFormattedEventTime(const FunctionCall& fn)
{
    const float seconds = static_cast<float>(fn.arg(0).toNumber());
    // NaN, infinities and huge values are answered here, because converting a float that does not
    // fit an int is undefined in the casts below.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1.0e9f)
    {
        *fn.result = "0:00.00";
        return;
    }
    // Each part is taken from what the larger ones leave: 83.5 gives 1 minute, 23 seconds and 50
    // hundredths, "1:23.50". Hundredths are cut, not rounded, so 59.999 gives "0:59.99" and does
    // not spill into a third digit.
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    const int wholeSeconds = static_cast<int>(seconds - static_cast<float>(minutes * 60));
    const int hundredths =
        static_cast<int>((seconds - static_cast<float>(wholeSeconds) - static_cast<float>(minutes * 60)) * 100.0f);
    char text[64];
    std::snprintf(text, sizeof text, "%1d:%02d.%02d", minutes, wholeSeconds, hundredths);
    *fn.result = text;
}

void FormatTime(const FunctionCall& fn)
{
    // The width grows with the time: 3599 gives "59:59", 3600 gives "01:00:00", 359999 gives
    // "99:59:59" and 360000 gives "100:00:00". Zero and negative times give a single space.
    const int total = fn.arg(0).toInt();
    if (total <= 0)
    {
        *fn.result = " ";
        return;
    }
    const int hours = total / 3600;
    const int minutes = total / 60 % 60;
    const int seconds = total % 60;
    char text[64];
    if (total < 3600)
        std::snprintf(text, sizeof text, "%02d:%02d", total / 60, seconds);
    else if (total <= 359999)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%03d:%02d:%02d", hours, minutes, seconds);
    *fn.result = text;
}

void CGetCurrentLanguage(const FunctionCall& fn)
{
    const int language = g_stringManager ? static_cast<int>(StringManager::GetInstance().GetLanguage()) : 0;
    // Guards the table lookup below. Index 0, which also stands for a missing string manager, and
    // any number past the table's end are answered with "english".
    const bool known = language >= 1 && language < static_cast<int>(std::size(kLanguageNames));
    auto* answer = new swfplayer::ASObject(fn.getPlayer());
    answer->setMember("sCurrentLanguage", known ? kLanguageNames[language] : "english");
    fn.result->setObject(answer);
}

// Unlike CGetCurrentLanguage, which wraps the name of the string manager's language in an object,
// this gives the profile's language as a plain number.
void GGetCurrentLanguage(const FunctionCall& fn)
{
    *fn.result = static_cast<int>(GetCurrentProfile().GetLanguage());
}

void GGetUnitsSystem(const FunctionCall& fn)
{
    *fn.result = static_cast<double>(GetCurrentProfile().GetUnits());
}

void HasInternet(const FunctionCall& fn)
{
    COnlineManager::GetInstance();
    *fn.result = COnlineManager::isNetworkReachable();
}

void HasRetrievedServerTime(const FunctionCall& fn)
{
    *fn.result = COnlineManager::GetInstance().isServerTimeSynced();
}

void RequestServerTimeSynch(const FunctionCall&)
{
    // Sets no result; whether the clock is synced is asked separately through
    // HasRetrievedServerTime.
    COnlineManager::GetInstance().requestServerTime();
}

void ShowMinimap(const FunctionCall& fn)
{
    // True selects overlay mode 1 and false mode 0. Without a game object the call is ignored.
    if (g_game)
        g_game->GetRaceOverlay().SetMode(fn.arg(0).toBool() ? 1 : 0);
}

/// Null while the current scene is not a race's.
TrackScene* CurrentTrackScene()
{
    // The cast also gives null when there is no current scene, so the two debug switches below do
    // nothing outside a race.
    return g_game ? dynamic_cast<TrackScene*>(g_game->GetCurrentScene()) : nullptr;
}

void ToggleAIUpdates(const FunctionCall&)
{
    if (TrackScene* scene = CurrentTrackScene())
        scene->ToggleAIUpdates();
}

void ToggleAIControl(const FunctionCall&)
{
    if (TrackScene* scene = CurrentTrackScene())
        scene->ToggleAIControl();
}

// The names must match the movies' calls exactly. The platform questions have fixed answers, 1 for
// iOS and 0 for Android, AMAZ and SKT, given as numbers and not as booleans.
constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBIsAndroid", Answer<0>},
    {"CBGetDeviceType", GetDeviceType},
    {"CBIsIphone5Resolution", IsIphone5Resolution},
    {"CBIsAMAZ", Answer<0>},
    {"CBIsSKT", Answer<0>},
    {"CBIsIOS", Answer<1>},
    {"CBGetTime", GetTime},
    {"CBGetLastDeltaTime", GetLastDeltaTime},
    {"CBGGetFormattedEventTime", GetFormattedEventTime},
    {"CBCGetCurrentLanguage", CGetCurrentLanguage},
    {"CBGGetCurrentLanguage", GGetCurrentLanguage},
    {"CBHasInternet", HasInternet},
    {"CBGHasRetrievedServerTime", HasRetrievedServerTime},
    {"CBGRequestServerTimeSynch", RequestServerTimeSynch},
    {"CBCIsDebugMode", Answer<true>},
    {"CBGetViewportWidth", GetViewportWidth},
    {"CBGetViewportHeight", GetViewportHeight},
    {"CBGetAspectRatio", GetAspectRatio},
    {"CBGetFlashScaleCoefficient", GetFlashScaleCoefficient},
    {"CBIsResizeLayoutEnabled", Answer<true>},
    {"CBBeginProfileEvent", Nothing},
    {"CBEndProfileEvent", Nothing},
    {"CBShouldShowStatsDebugInfo", Answer<false>},
    {"CBShowMinimap", ShowMinimap},
    {"CBIsCheatingEnabled", Answer<false>},
    {"CBGToggleAIUpdates", ToggleAIUpdates},
    {"CBGToggleAIControl", ToggleAIControl},
    {"CBGGetUnitsSystem", GGetUnitsSystem},
    {"CBGFormatTime", FormatTime},
};

}  // namespace

void RegisterMenuDeviceCallbacks()
{
    // Registers the whole table, so adding a callback takes a row in kCallbacks and no change
    // here.
    for (const swfplayer::NativeMethod& callback : kCallbacks)
        swfplayer::registerNativeFunction(callback.name, callback.callback);
}
