#include "Menus/Race/MenuHUD.h"

#include "App/Game.h"
#include "App/StringManager.h"
#include "App/TextUtils.h"
#include "Data/DataBase.h"
#include "Menus/Race/RaceMenuLinks.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Control/CarControls.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace hud;

namespace
{

constexpr int kAssistIconsTimeMs = 3000;
constexpr int kOvertakeBonusTimeMs = 3000;

swfplayer::ASValue Number(double value)
{
    return swfplayer::ASValue(value);
}

}  // namespace

std::string MenuHUD::FormatTime(int timeMs, int withHundredths)
{
    // Each part is taken positive on its own, as the sign is written once in front.
    const int minutes = std::abs(timeMs / 60000);
    const int seconds = std::abs((timeMs / 1000) % 60);
    const int hundredths = std::abs((timeMs % 1000) / 10);
    const char* sign = timeMs < 0 ? "-" : "";
    char text[48];
    if (withHundredths == 1)
        std::snprintf(text, sizeof text, "%s%02d:%02d.%02d", sign, minutes, seconds, hundredths);
    else
        std::snprintf(text, sizeof text, "%s%02d:%02d", sign, minutes, seconds);
    return text;
}

std::string FormatTimeSeconds(int seconds)
{
    if (seconds < 1)
        return {};
    char text[48];
    if (seconds < 3600)
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    else if (seconds <= 35999)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return text;
}

// Operations for the rest of the game

MenuHUD* MenuHUD::GetLoaded()
{
    return nullptr;
}

namespace
{

/// The root of the loaded HUD movie; an empty handle when none is loaded.
swfplayer::CharacterHandle HudRoot()
{
    return {};
}

swfplayer::CharacterHandle HudClip()
{
    return {};
}

void CallRoot(const char* method, std::initializer_list<swfplayer::ASValue> arguments = {})
{
    HudRoot().invokeMethod(method, arguments);
}

}  // namespace

void MenuHUD::OpenIGM()
{
    const RaceCarBase* player = FindLocalRacer();
    if (!player || player->HasFinished())
        return;
    s_paused = true;
    g_game->ChangeState(eMenus::Pause401, 1);
    HideHUD();
    CallRoot("HideCountDown");
}

void MenuHUD::HideHUD()
{
    if (!s_hudShown || !GetLoaded())
        return;
    s_hudShown = false;
    HudClip().invokeMethod("hideAndDisableAllControlSchemes");
    HudClip().invokeMethod("instantHideAssists");
    CallRoot("HideHUD");
    SetRaceOverlayMode(0);
}

void MenuHUD::Show3()
{
    CallRoot("Show3");
}

void MenuHUD::Show2()
{
    CallRoot("Show2");
}

void MenuHUD::Show1()
{
    CallRoot("Show1");
}

void MenuHUD::ShowGo()
{
    CallRoot("ShowGo");
    if (MenuHUD* hud = GetLoaded())
        hud->m_assistIconsTimeMs = kAssistIconsTimeMs;
    s_controlSchemeDirty = false;
    const DrivingAids aids = ReadDrivingAids(FindLocalRacer());
    s_brakingAidShown = aids.braking > kAidShownLevel;
    s_steeringAidShown = aids.steering > kAidShownLevel;
    CallRoot("SetAssists", {s_brakingAidShown, s_steeringAidShown});
    CallRoot("ShowAssistIcons");
}

void MenuHUD::HideControls()
{
    CallRoot("HideControls");
}

void MenuHUD::HideInfo()
{
    CallRoot("HideInfo");
}

void MenuHUD::ShowLookBackButton()
{
    CallRoot("ShowLookBackButton");
}

void MenuHUD::HideLookBackButton()
{
    CallRoot("HideLookBackButton");
}

void MenuHUD::ToggleSpeedMeterVisibility(bool visible)
{
    CallRoot("toggleSpeedMeterVisibility", {visible});
}

void MenuHUD::ShowTouchToContinue(bool show)
{
    CallRoot("ShowTouchToContinue", {show});
}

void MenuHUD::ShowDynamicXP(int kind, int xp)
{
    CallRoot("ShowDynamicXP", {Number(kind), Number(xp)});
}

void MenuHUD::ClearDynamicXPPopUps()
{
    CallRoot("ClearDynamicXPPopUps");
}

void MenuHUD::SetEliminatedData(int slot, const std::string& avatar, const std::string& message,
                                const std::string& bonus)
{
    CallRoot("SetEliminatedData", {Number(slot), avatar.c_str(), message.c_str(), bonus.c_str()});
}

void MenuHUD::HideEliminatedSlots()
{
    CallRoot("HideEliminatedSlots");
}

void MenuHUD::SetControlSchemeTutorialVisible(int show)
{
    CallRoot(show == 1 ? "ShowControlSchemeTutorial" : "HideControlSchemeTutorial");
}

void MenuHUD::RequestControlSchemeRefresh()
{
    s_controlSchemeDirty = true;
}
