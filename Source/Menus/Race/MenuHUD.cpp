/*
 * Drives the HUD movie during a race. Each update reads a HudRaceView and Present passes it
 * through the Send functions, which compare many values with those sent last and call the movie
 * only on a change; timers and the rival marker go out every frame. The last sent values are
 * mostly static members, so LoadMovie must reset them for a new movie. Other game code reaches the
 * loaded movie through static functions such as ShowGo and HideHUD. In the other direction, the
 * movie calls MenuHUDCallbacks for input, pause and driving aids. Factories for three race menus
 * close the file.
 */
#include "Menus/Race/MenuHUD.h"

#include "Menus/Race/MenuReward.h"
#include "Menus/Race/RaceTutorial.h"

#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Data/DataBase.h"
#include "Menus/MenuManager.h"
#include "Menus/Race/RaceMenuLinks.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Control/CarControls.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace hud;

namespace
{

// Both times are counted down with the dtMs given to update, so they run only on frames in which a
// race view is presented.
constexpr int kAssistIconsTimeMs = 3000;
constexpr int kOvertakeBonusTimeMs = 3000;

// ActionScript numbers are doubles, so ints, floats and enum values are all wrapped through this
// one conversion.
swfplayer::ASValue Number(double value)
{
    return swfplayer::ASValue(value);
}

}  // namespace

MenuHUD::MenuHUD(const MenuMovieDesc& row) : BaseMenu<MenuHUD>(row) {}

MenuHUD::~MenuHUD() = default;

void MenuHUD::ResetStatics()
{
    // These members are static and outlive the menu object. The -1 entries stand for "nothing sent
    // yet", so the first frame after a load differs from them and sends its values. The flags
    // match how a fresh movie starts, for example with no wrong-way sign on screen.
    s_hudShown = true;
    s_paused = false;
    s_controlSchemeDirty = false;
    s_lastSpeed = -1;
    s_lastPosition = -1;
    s_lastRacerCount = -1;
    s_lastLap = -1;
    s_lastLapCount = -1;
    s_wrongWayShown = false;
    s_lastRewoundTenths = -1;
    s_targetTimesSent = false;
    s_lastGear = -1;
    s_brakingAidShown = false;
    s_steeringAidShown = false;
    s_lastInfoValue = -1;
    s_lastInfoColor = 0;
    s_lastOvertaken = -1;
    s_lastTimeToOvertake = -1;
    s_kingOfTheHillRacers.fill(nullptr);
    s_kingOfTheHillScores.fill(-1);
    s_kingOfTheHillOwnScore = -1;
    s_kingOfTheHillOwnRank = -1;
    s_kingOfTheHillCockpit = false;
}

std::string MenuHUD::FormatTime(int timeMs, int withHundredths)
{
    // Each part is taken positive on its own, as the sign is written once in front.
    const int minutes = std::abs(timeMs / 60000);
    // Example: -65432 ms gives 1, 5 and 43, which with the sign is "-01:05.43". Minutes are not
    // split into hours, so 3725678 ms reads "62:05.67".
    const int seconds = std::abs((timeMs / 1000) % 60);
    const int hundredths = std::abs((timeMs % 1000) / 10);
    const char* sign = timeMs < 0 ? "-" : "";
    char text[48];
    // Only the value 1 adds hundredths; any other value gives minutes and seconds.
    if (withHundredths == 1)
        std::snprintf(text, sizeof text, "%s%02d:%02d.%02d", sign, minutes, seconds, hundredths);
    else
        std::snprintf(text, sizeof text, "%s%02d:%02d", sign, minutes, seconds);
    return text;
}

std::string FormatTimeSeconds(int seconds)
{
    // Zero and negative times give an empty text rather than "00:00".
    if (seconds < 1)
        return {};
    char text[48];
    // The hours appear only when needed: 3599 gives "59:59", 3725 gives "01:02:05" and 36000 gives
    // "10:00:00".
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
    // Looked up on each call and not stored, so a menu that has been unloaded is not reached
    // through an old pointer. The cast also gives null when no movie is loaded in that slot.
    MenuManager* manager = MenuManager::Instance();
    return manager ? dynamic_cast<MenuHUD*>(manager->GetMovie(kMovieHUD)) : nullptr;
}

namespace
{

/// The root of the loaded HUD movie; an empty handle when none is loaded.
swfplayer::CharacterHandle HudRoot()
{
    MenuHUD* hud = MenuHUD::GetLoaded();
    return hud ? hud->getRootHandle() : swfplayer::CharacterHandle();
}

// The clip named "MenuHUD" inside the movie. Control schemes, assist icons and the `forceHide`
// flag belong to it, while the other HUD calls go to the root.
swfplayer::CharacterHandle HudClip()
{
    MenuHUD* hud = MenuHUD::GetLoaded();
    return hud ? hud->find("MenuHUD") : swfplayer::CharacterHandle();
}

void CallRoot(const char* method, std::initializer_list<swfplayer::ASValue> arguments = {})
{
    HudRoot().invokeMethod(method, arguments);
}

}  // namespace

void MenuHUD::OpenIGM()
{
    const RaceCarBase* player = FindLocalRacer();
    // After the finish the pause menu no longer opens from the HUD, and without a player's car
    // there is no race to pause.
    if (!player || player->HasFinished())
        return;
    // While this is set, SendRival hides its marker and SendAssistIcons holds its countdown. It is
    // cleared by the movie's CBResetPauseFlag or by loading the movie again.
    s_paused = true;
    OpenPauseMenu();
    HideHUD();
    HideCountDown();
}

void MenuHUD::HideCountDown()
{
    CallRoot("HideCountDown");
}

void MenuHUD::HideHUD()
{
    // Repeated calls do nothing. Without a loaded movie the flag is left alone, so it is not
    // marked hidden when nothing was hidden.
    if (!s_hudShown || !GetLoaded())
        return;
    // Clearing the flag also arms ShowHudIfRacing, which brings the HUD back on the next frame in
    // which the race runs.
    s_hudShown = false;
    HudClip().invokeMethod("hideAndDisableAllControlSchemes");
    HudClip().invokeMethod("instantHideAssists");
    CallRoot("HideHUD");
    // Mode 0 takes the race overlay away together with the HUD; ShowHudIfRacing and RestoreMinimap
    // return it with mode 1.
    SetRaceOverlayMode(0);
}

void MenuHUD::RestoreMinimap()
{
    // The overlay comes back only when the HUD itself is up and the movie does not ask to stay
    // hidden through `forceHide`.
    if (s_hudShown && GetLoaded() && !HudClip().getMemberByString("forceHide").toBool())
        SetRaceOverlayMode(1);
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
    // Starts the three seconds during which SendAssistIcons keeps the icons up to date.
    if (MenuHUD* hud = GetLoaded())
        hud->m_assistIconsTimeMs = kAssistIconsTimeMs;
    // A refresh of the control scheme that was requested before the start is dropped here.
    s_controlSchemeDirty = false;
    const DrivingAids aids = ReadDrivingAids(FindLocalRacer());
    // The states are stored as they are sent, so SendAssistIcons calls the movie again only if an
    // aid changes after the start.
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
    // Only 1 shows the tutorial; any other value hides it.
    CallRoot(show == 1 ? "ShowControlSchemeTutorial" : "HideControlSchemeTutorial");
}

void MenuHUD::RequestControlSchemeRefresh()
{
    // Only a flag is set: SendControlScheme acts on it in the next frame in which the race runs,
    // and several requests before then become one call.
    s_controlSchemeDirty = true;
}

// The per-frame update

void MenuHUD::update(int dtMs, bool passOn)
{
    if (!getRoot())
        return;
    // The movie's scripts exist once it has run its first frame; values sent before then would be lost.
    if (m_movieStarted)
        if (const std::optional<HudRaceView> view = ReadHudRaceView())
            Present(*view, dtMs);
    // The movie advances after the new values have been sent, so it can show them in the same
    // frame.
    FlashFX::update(dtMs, passOn);
    // Set after the advance, so the first update presents nothing and the second is the first to
    // send values.
    m_movieStarted = true;
}

void MenuHUD::Present(const HudRaceView& view, int dtMs)
{
    // Has to come first: when the HUD returns, it clears the stored info value, and
    // SendRaceTypeValues then sends the info line again in this same frame.
    ShowHudIfRacing(view);
    SendControlScheme(view);
    SendSpeed(view);
    SendRival(view);
    SendPlaceAndLaps(view);
    SendWrongWay(view);
    SendRewind(view);
    SendRaceTypeValues(view, dtMs);
    SendGearAndRpm(view);
    SendAssistIcons(view, dtMs);
}

namespace
{

const char* UnitText(bool imperial)
{
    // A missing string manager or text becomes an empty string, because the result is passed to a
    // "%s" format, which must not get null.
    const char* text = g_stringManager ? g_stringManager->GetText(imperial ? kTextFeet : kTextMetres) : nullptr;
    return text ? text : "";
}

/// A localised format that takes an int distance and the unit text.
std::string FormatDistance(int textId, int distance, bool imperial)
{
    const char* format = g_stringManager ? g_stringManager->GetText(textId) : nullptr;
    return FillFormat(format ? format : "", {std::to_string(distance), UnitText(imperial)});
}

const char* PlainText(int textId)
{
    const char* text = g_stringManager ? g_stringManager->GetText(textId) : nullptr;
    return text ? text : "";
}

/// Metres, or feet in imperial units, truncated.
int ShownDistance(float metres, bool imperial)
{
    // Metres are truncated before the conversion, so feet move in steps of a whole metre: 10.9 m
    // counts as 10 m and shows as 32 ft. The sign is dropped, since the texts around the number
    // say whether the car is ahead or behind.
    const int whole = static_cast<int>(std::fabs(metres));
    return imperial ? static_cast<int>(static_cast<float>(whole) * kFeetPerMetre) : whole;
}

}  // namespace

void MenuHUD::ShowHudIfRacing(const HudRaceView& view)
{
    if (s_hudShown || !view.raceRunning)
        return;
    // Set even when `forceHide` keeps the HUD away, so the movie is asked once per return and not
    // every frame.
    s_hudShown = true;
    const bool forceHide = find("MenuHUD").getMemberByString("forceHide").toBool();
    if (!forceHide)
    {
        getRootHandle().invokeMethod("ShowHUD");
        SetRaceOverlayMode(1);
    }
    // Makes the next info line count as changed, so it is sent even if the distance is the same as
    // before the HUD was hidden.
    s_lastInfoValue = -1;
}

void MenuHUD::SendControlScheme(const HudRaceView& view)
{
    // Outside the running race the flag stays set and the request waits.
    if (!s_controlSchemeDirty || !view.raceRunning)
        return;
    s_controlSchemeDirty = false;
    find("MenuHUD").invokeMethod("setControlScheme");
}

void MenuHUD::SendSpeed(const HudRaceView& view)
{
    // In the cockpit view the movie's own speed display is sent 0.
    float speed = view.cockpitView ? 0.0f : view.speedKmh;
    if (view.imperial)
        speed *= kMphPerKmh;
    // Reversing shows as a positive speed, and fractions are cut off: -12.7 becomes 12. Comparing
    // the whole number avoids a call for each small change.
    const int shown = static_cast<int>(std::fabs(speed));
    if (shown == s_lastSpeed)
        return;
    getRootHandle().invokeMethod("SetSpeed", {Number(shown)});
    s_lastSpeed = shown;
}

void MenuHUD::SendRival(const HudRaceView& view)
{
    constexpr float kRivalRangeSquared = 9801.0f;  // 99 m
    constexpr float kLevelWithPlayer = 0.9f;

    // A shown rival lies strictly between -1 and 1, so -1000 is far outside that range and is what
    // the movie gets when there is no marker.
    double side = -1000.0;
    swfplayer::ASValue distance = Number(0);
    if (view.place < view.racerCount && view.racerCount >= 2 && !view.countdown)
    {
        // When no car is found for the next place, a vector along the player's own axis is used.
        // It is at right angles to the lateral axis, so the marker sits in the middle with a gap
        // of 0.0.
        vector3df v = view.rival.found ? view.rival.fromRival : -view.forward;
        const float gap = view.rival.found ? view.rival.gap : 0.0f;
        const float lengthSquared = v.getLengthSquared();
        // Two cars at exactly the same position have no direction; skipping the division keeps the
        // vector at zero instead of making it NaN.
        if (lengthSquared != 0.0f)
            v /= std::sqrt(lengthSquared);
        const float s = v.dot(view.lateral);
        // Squared lengths are compared, so 99 m is tested as 9801. A sideways share of 0.9 or more
        // means that the car is practically level with the player and gets no marker. Below that
        // the share is scaled to the full range: 0.45 becomes a side of 0.5.
        if (lengthSquared < kRivalRangeSquared && std::fabs(s) < kLevelWithPlayer)
        {
            const float shownGap = view.imperial ? gap * kFeetPerMetre : gap;
            char text[64];
            std::snprintf(text, sizeof text, "%2.1f %s", shownGap, UnitText(view.imperial));
            side = s / kLevelWithPlayer;
            distance = swfplayer::ASValue(text);
        }
    }
    // Nothing is cached here, so the call is made every frame; a pause only changes which of the
    // two methods is called.
    getRootHandle().invokeMethod(s_paused ? "HideRival" : "SetRival", {Number(side), distance});
}

void MenuHUD::SendPlaceAndLaps(const HudRaceView& view)
{
    const auto type = static_cast<RaceType>(view.raceType);
    // Other race types show neither place nor laps, so nothing is sent and the stored values stay
    // as they were.
    if (type != RaceType::Standard && type != RaceType::Knockout && type != RaceType::KingOfTheHill)
        return;

    if (view.place != s_lastPosition || view.racerCount != s_lastRacerCount)
    {
        getRootHandle().invokeMethod("SetPosition", {Number(view.place), Number(view.racerCount)});
        s_lastPosition = view.place;
        s_lastRacerCount = view.racerCount;
    }

    // Lap 0, before the start line, shows as 1.
    int lap = view.trackLapFlag == 0 ? 1 : std::max(view.lap, 1);
    // A knockout race counts one lap less: with a lap count of 5 the display reads "of 4". The lap
    // is then capped at this total, so a car that has finished lap 4 does not show lap 5.
    const int lapTotal = type == RaceType::Knockout ? view.lapCount - 1 : view.lapCount;
    if (lapTotal < lap)
        lap = lapTotal;
    if (lap != s_lastLap || lapTotal != s_lastLapCount)
    {
        getRootHandle().invokeMethod("SetLaps", {Number(lap), Number(lapTotal)});
        s_lastLap = lap;
        s_lastLapCount = lapTotal;
    }
}

void MenuHUD::SendWrongWay(const HudRaceView& view)
{
    const bool wrongWay = !view.rightWay;
    if (wrongWay == s_wrongWayShown)
        return;
    getRootHandle().invokeMethod(wrongWay ? "ShowWrongWaySign" : "HideWrongWaySign");
    s_wrongWayShown = wrongWay;
}

void MenuHUD::SendRewind(const HudRaceView& view)
{
    if (!view.rewinding)
    {
        // The stored -1 means that no rewind is on screen, so HideRewind is called once when a
        // rewind ends and not on every normal frame.
        if (s_lastRewoundTenths != -1)
            getRootHandle().invokeMethod("HideRewind");
        s_lastRewoundTenths = -1;
        return;
    }
    // The text changes ten times a second at most: 2340 ms gives 23 tenths and shows "-2.3 s".
    const int tenths = view.rewoundMs / 100;
    if (tenths == s_lastRewoundTenths)
        return;
    char text[32];
    std::snprintf(text, sizeof text, "-%d.%d s", tenths / 10, tenths % 10);
    getRootHandle().invokeMethod("ShowRewind", {text});
    s_lastRewoundTenths = tenths;
}

void MenuHUD::SendRaceTypeValues(const HudRaceView& view, int dtMs)
{
    switch (static_cast<RaceType>(view.raceType))
    {
    case RaceType::Qualification: {
        // The three thresholds do not change during a race, so they are sent once for each load of
        // the movie.
        if (!s_targetTimesSent)
        {
            getRootHandle().invokeMethod(
                "SetTargetTimes",
                {Number(view.referenceTime1Ms), Number(view.referenceTime2Ms), Number(view.referenceTime3Ms)});
            s_targetTimesSent = true;
        }
        // On the first lap the time left runs down with the current lap. From lap 2 on it shows
        // the margin of the best lap: a threshold of 90000 and a best lap of 85000 give
        // "00:05.00". It stops at zero when the threshold is passed.
        const int lapTime = view.lap < 2 ? view.lapTimeMs : view.bestLapMs;
        const int left = std::max(view.referenceTime3Ms - lapTime, 0);
        getRootHandle().invokeMethod("SetTimeLeft", {FormatTime(left, 1).c_str()});
        break;
    }
    case RaceType::Standard: {
        // Before the start line is crossed the lap timer is held at zero while the race timer
        // already runs.
        const int lapTime = view.highestLap < 0 ? 0 : view.lapTimeMs;
        getRootHandle().invokeMethod("Set2Timers",
                                     {FormatTime(view.raceTimeMs, 1).c_str(), FormatTime(lapTime, 1).c_str()});
        break;
    }
    case RaceType::Knockout: SendKnockoutInfo(view); break;
    case RaceType::Overtake: SendOvertakeValues(view, dtMs); break;
    case RaceType::OneOnOne: SendOneOnOneInfo(view); break;
    case RaceType::KingOfTheHill: SendKingOfTheHill(view); break;
    default: break;
    }
}

void MenuHUD::SendKnockoutInfo(const HudRaceView& view)
{
    // The last car sees its distance to the car ahead; every other car sees how far back the last
    // car is.
    const bool last = view.place == view.activeRacerCount;
    const std::optional<float> gap = view.GapAtPlace(last ? view.place - 1 : view.activeRacerCount);
    const int kind = last ? kInfoColorAhead : kInfoColorLast;
    // Without a gap, for instance when the player is the only car left and place 0 is asked for,
    // the previous line stays on screen.
    if (!gap)
        return;
    const int distance = ShownDistance(*gap, view.imperial);
    // The kind takes part in the comparison because the same distance needs another text and
    // colour when the player drops to last or leaves it.
    if (distance == s_lastInfoValue && kind == s_lastInfoColor)
        return;
    const std::string text = FormatDistance(last ? kTextDistanceAhead : kTextDistanceToLast, distance, view.imperial);
    getRootHandle().invokeMethod("SetInfo", {text.c_str()});
    s_lastInfoValue = distance;
    if (kind != s_lastInfoColor)
    {
        getRootHandle().invokeMethod("SetInfoColor", {Number(kind)});
        s_lastInfoColor = kind;
    }
}

void MenuHUD::SendOvertakeValues(const HudRaceView& view, int dtMs)
{
    // Once the time has run out the clock stays at zero, rather than counting up again without a sign.
    const int timeLeft = std::max(view.referenceTime1Ms - view.raceTimeMs, 0);
    if (timeLeft != s_lastTimeToOvertake)
    {
        char text[48];
        std::snprintf(text, sizeof text, "%02d:%02d", timeLeft / 60000, (timeLeft / 1000) % 60);
        getRootHandle().invokeMethod("SetTimeToOvertake", {text});
        s_lastTimeToOvertake = timeLeft;
    }

    // With 8 active racers, place 3 counts as 5 overtaken out of 7.
    const int overtaken = view.activeRacerCount - view.place;
    if (overtaken != s_lastOvertaken)
    {
        getRootHandle().invokeMethod("SetOvertake", {Number(overtaken), Number(view.activeRacerCount - 1)});
        s_lastOvertaken = overtaken;
    }

    if (view.overtakeTimeBonus != 0)
    {
        getRootHandle().invokeMethod("SetOvertakeTimeBonus", {Number(view.overtakeTimeBonus)});
        // A new bonus restarts the full display time even if an earlier one is still showing.
        m_overtakeBonusTimeMs = kOvertakeBonusTimeMs;
    }
    // A finished countdown is at 0 or below and does not enter here again, so the bonus is hidden
    // exactly once.
    if (m_overtakeBonusTimeMs >= 1)
    {
        m_overtakeBonusTimeMs -= dtMs;
        if (m_overtakeBonusTimeMs <= 0)
            getRootHandle().invokeMethod("HideOvertakeTimeBonus");
    }

    // The leader has nobody left to overtake, so the info line is left as it is.
    if (view.place == 1)
        return;
    const std::optional<float> gap = view.GapAtPlace(view.place - 1);
    const int distance = ShownDistance(gap.value_or(0.0f), view.imperial);
    if (distance == s_lastInfoValue)
        return;
    const std::string text = FormatDistance(kTextDistanceToOvertake, distance, view.imperial);
    getRootHandle().invokeMethod("SetInfo", {text.c_str()});
    s_lastInfoValue = distance;
}

void MenuHUD::SendOneOnOneInfo(const HudRaceView& view)
{
    constexpr float kLeadToWin = 150.0f;  // m

    const float gap = view.opponentGap.value_or(0.0f);
    std::string text;
    // A positive gap means that the opponent is in front, and then only a plain message is shown
    // without a distance.
    if (gap > 0.0f)
    {
        text = PlainText(kTextRivalAhead);
    }
    else
    {
        // The gap is negative when the opponent is behind. At -100 m, 50 m are still missing; at
        // -160 m the sum would be -10, so it is held at 1. The conversion to feet comes after this
        // limit.
        int missing = std::max(static_cast<int>(gap + kLeadToWin), 1);
        if (view.imperial)
            missing = static_cast<int>(static_cast<float>(missing) * kFeetPerMetre);
        text = FormatDistance(kTextLeadMissing, missing, view.imperial);
    }
    // The cached value is the gap in whole metres and not the number shown, so the line is
    // refreshed only when the gap moves to another metre.
    const int value = static_cast<int>(gap);
    if (value == s_lastInfoValue)
        return;
    getRootHandle().invokeMethod("SetInfo", {text.c_str()});
    s_lastInfoValue = value;
}

void MenuHUD::SendKingOfTheHill(const HudRaceView& view)
{
    const swfplayer::CharacterHandle root = getRootHandle();
    const int rank = view.hillPlayerRank;
    const HudRaceView::HillRacer& player = view.hillPlayer;

    if (view.cockpitView != s_kingOfTheHillCockpit)
    {
        for (int line = 0; line < 4; ++line)
        {
            root.invokeMethod("HideKingOfTheHillInfo", {Number(line)});
            s_kingOfTheHillRacers[line] = nullptr;
            if (line < 3)
                s_kingOfTheHillScores[line] = -1;
        }
        s_kingOfTheHillOwnScore = -1;
        s_kingOfTheHillOwnRank = -1;
        s_kingOfTheHillCockpit = view.cockpitView;
    }

    if (view.cockpitView)
    {
        if (rank != s_kingOfTheHillOwnRank || player.score != s_kingOfTheHillScores[0])
        {
            if (player.score > 0)
            {
                root.invokeMethod("SetKingOfTheHillInfo", {Number(0), Number(rank), Number(player.score), true});
                // The avatar is sent only when another racer takes the line, not on each change of
                // score.
                if (s_kingOfTheHillRacers[0] != player.racer)
                {
                    root.invokeMethod("SetKingOfTheHillAvatar", {Number(0), player.avatar.c_str()});
                    s_kingOfTheHillRacers[0] = player.racer;
                }
            }
            else if (s_kingOfTheHillScores[0] > 0)
            {
                root.invokeMethod("HideKingOfTheHillInfo", {Number(0)});
            }
            s_kingOfTheHillScores[0] = player.score;
        }
    }
    else
    {
        for (int line = 0; line < 3; ++line)
        {
            const std::optional<HudRaceView::HillRacer>& leader = view.hillLeaders[line];
            if (!leader)
                continue;
            if (leader->racer == s_kingOfTheHillRacers[line] && leader->score == s_kingOfTheHillScores[line])
                continue;
            // A leader without points gets no line. The hide call is made only if the line had
            // shown a score, which the stored value still tells at this point.
            if (leader->score < 1)
            {
                if (s_kingOfTheHillScores[line] >= 1)
                    root.invokeMethod("HideKingOfTheHillInfo", {Number(line)});
            }
            else
            {
                root.invokeMethod("SetKingOfTheHillInfo",
                                  {Number(line), Number(line + 1), Number(leader->score), line == rank - 1});
                if (leader->racer != s_kingOfTheHillRacers[line])
                {
                    root.invokeMethod("SetKingOfTheHillAvatar", {Number(line), leader->avatar.c_str()});
                    s_kingOfTheHillRacers[line] = leader->racer;
                }
            }
            s_kingOfTheHillScores[line] = leader->score;
        }

        if (rank != s_kingOfTheHillOwnRank || player.score != s_kingOfTheHillOwnScore)
        {
            s_kingOfTheHillOwnScore = player.score;
            if (rank >= 4 && player.score > 0)
                root.invokeMethod("SetKingOfTheHillInfo", {Number(3), Number(rank), Number(player.score), true});
            else if (s_kingOfTheHillOwnRank > 3 || player.score <= 0)
                root.invokeMethod("HideKingOfTheHillInfo", {Number(3)});
        }
        if (s_kingOfTheHillOwnRank == -1)
            root.invokeMethod("SetKingOfTheHillAvatar", {Number(3), player.avatar.c_str()});
    }
    // Stored last, because both branches above compare with the rank of the previous frame.
    s_kingOfTheHillOwnRank = rank;
}

void MenuHUD::SendGearAndRpm(const HudRaceView& view)
{
    if (view.gear != s_lastGear)
    {
        getRootHandle().invokeMethod("SetGear", {Number(view.gear)});
        s_lastGear = view.gear;
    }
    // 6000 of 8000 rpm gives 75. A car whose redline is 0 gives 0 instead of a division by zero.
    const float percent = view.maxRpm != 0.0f ? view.rpm / view.maxRpm * 100.0f : 0.0f;
    if (percent != m_lastRpmPercent)
    {
        getRootHandle().invokeMethod("SetRPM", {Number(percent)});
        m_lastRpmPercent = percent;
    }
}

void MenuHUD::SendAssistIcons(const HudRaceView& view, int dtMs)
{
    if (m_assistIconsTimeMs <= 0)
        return;
    const bool braking = view.brakingAid > kAidShownLevel;
    const bool steering = view.steeringAid > kAidShownLevel;
    if (braking != s_brakingAidShown || steering != s_steeringAidShown)
    {
        getRootHandle().invokeMethod("SetAssists", {braking, steering});
        s_brakingAidShown = braking;
        s_steeringAidShown = steering;
    }
    // During a pause the icons are hidden but the time does not run, so afterwards they stay for
    // the rest of their three seconds.
    if (s_paused)
    {
        getRootHandle().invokeMethod("instantHideAssists");
    }
    else
    {
        m_assistIconsTimeMs -= dtMs;
        getRootHandle().invokeMethod("instantShowAssists");
    }
    // Reached once per countdown, since the next frame leaves at the top of the function.
    if (m_assistIconsTimeMs < 1)
        getRootHandle().invokeMethod("HideAssistIcons");
}

// The movie's callbacks

struct MenuHUDCallbacks
{
    static void OpenIGM(const swfplayer::FunctionCall&) { MenuHUD::OpenIGM(); }

    static void ChangeCam(const swfplayer::FunctionCall&) { RequestCameraChange(); }

    static void CameraLookBack(const swfplayer::FunctionCall& call) { SetLookBack(call.arg(0).toBool()); }

    // The key is part of the type, so one template serves all four driving keys and each instance
    // can be registered as a plain callback.
    template <int Key>
    static void DrivingKey(const swfplayer::FunctionCall& call)
    {
        SetKeyState(Key, call.arg(0).toBool());
    }

    static void GetControlScheme(const swfplayer::FunctionCall& call)
    {
        *call.result = Number(DataBase::GetInstance().ReadInt(eDBLabel::ControlMethod));
    }

    // The `hud::` prefix is needed: inside this struct the plain name would find this callback
    // itself.
    static void GetRaceType(const swfplayer::FunctionCall& call) { *call.result = Number(hud::GetRaceType()); }

    static void ResetPauseFlag(const swfplayer::FunctionCall&) { MenuHUD::s_paused = false; }

    static void SetWheelValue(const swfplayer::FunctionCall& call)
    {
        // Each call moves the stored value part of the way to the new one. From 0 towards 1 with a
        // factor of 0.2 it becomes 0.2, then 0.36, so jumps of the wheel are softened.
        MenuHUD::s_wheelValue +=
            WheelSmoothing() * (static_cast<float>(call.arg(0).toNumber()) - MenuHUD::s_wheelValue);
    }

    static void ShowNameplate(const swfplayer::FunctionCall& call)
    {
        SetOpponentNameplatesVisible(call.arg(0).toInt() != 0);
    }

    static void HideHud(const swfplayer::FunctionCall&) { MenuHUD::HideHUD(); }

    static void SwitchSteeringAssist(const swfplayer::FunctionCall&) { SwitchAid(false); }

    static void SwitchBreakingAssist(const swfplayer::FunctionCall&) { SwitchAid(true); }

    /// 0.2 at full sensitivity, 0.5 at none.
    static float WheelSmoothing()
    {
        const float sensitivity = static_cast<float>(DataBase::GetInstance().ReadDouble(eDBLabel::Sensitivity));
        // The distance from full sensitivity, limited to 0 to 100 by the two tests below. A
        // sensitivity of 50 gives 0.2 + 0.3 * 50 / 100 = 0.35.
        const float a = 100.0f - sensitivity;
        if (a < 0.0f)
            return 0.2f;
        if (a > 100.0f)
            return 0.5f;
        return 0.2f + 0.3f * a / 100.0f;
    }

    static void SwitchAid(bool braking)
    {
        constexpr uint8_t kAidOn = 100;
        constexpr uint8_t kSwitchAt = 50;

        PlayerProfile::SettingsData& settings = GetCurrentProfile().settings;
        settings.DASetting = 0;
        uint8_t& level = braking ? settings.DABreaks : settings.DASteer;
        // Turns any stored strength into plain on or off: 0 to 50 becomes 100, and 51 or more
        // becomes 0.
        level = level <= kSwitchAt ? kAidOn : 0;

        // The profile is changed first and the car reloads from it afterwards; in a pro challenge
        // race the controls are told to go without aids.
        const bool withoutAids = IsProChallengeRace();
        if (RaceCarBase* car = FindLocalRacer())
            if (CarControls* controls = car->GetControls())
                controls->ReloadSettings(withoutAids);

        // Opens the three-second window again, in which SendAssistIcons notices the changed level
        // and sends it to the movie.
        if (MenuHUD* hud = MenuHUD::GetLoaded())
            hud->m_assistIconsTimeMs = kAssistIconsTimeMs;
    }
};

void MenuHUD::RegisterCallbacks()
{
    using C = MenuHUDCallbacks;
    // These names are what the movie's scripts call, so their spelling, such as "CBAccerelate" and
    // "CBBreak", must match the movie and not the dictionary.
    constexpr std::pair<const char*, swfplayer::NativeCallback> kCallbacks[] = {
        {"CBOpenIGM", C::OpenIGM},
        {"CBChangeCam", C::ChangeCam},
        {"CBCameraLookBack", C::CameraLookBack},
        {"CBTurnLeft", C::DrivingKey<kKeyTurnLeft>},
        {"CBTurnRight", C::DrivingKey<kKeyTurnRight>},
        {"CBAccerelate", C::DrivingKey<kKeyAccelerate>},
        {"CBBreak", C::DrivingKey<kKeyBrake>},
        {"CBGetControlScheme", C::GetControlScheme},
        {"CBGetRaceType", C::GetRaceType},
        {"CBResetPauseFlag", C::ResetPauseFlag},
        {"CBSetWheelValue", C::SetWheelValue},
        {"CBShowNameplate", C::ShowNameplate},
        {"CBHideHud", C::HideHud},
        {"CBSwitchSteeringAssist", C::SwitchSteeringAssist},
        {"CBSwitchBreakingAssist", C::SwitchBreakingAssist},
    };
    for (const auto& [name, callback] : kCallbacks)
        swfplayer::registerNativeFunction(name, callback);
}

void MenuHUD::LoadMovie()
{
    BaseMenu<MenuHUD>::LoadMovie();
    // A newly loaded movie has not run its first frame, so update must hold the values back once
    // more.
    m_movieStarted = false;
    find("_root").setVisible(true);
    // Cleared with each load, because the new movie knows none of the values sent to the one
    // before.
    ResetStatics();
}

void MenuHUD::OnLoaded()
{
    Activate();
    getRootHandle().invokeMethod("InitCameraMode");
}

// The factories of the three race menus live here, as the race code always links this file.

std::unique_ptr<MenuMovie> CreateMenuHUD()
{
    return std::make_unique<MenuHUD>(GetMenuMovieDesc(kMovieHUD));
}

std::unique_ptr<MenuMovie> CreateMenuReward()
{
    return std::make_unique<MenuReward>(GetMenuMovieDesc(kMovieRewardsMenu));
}

std::unique_ptr<MenuMovie> CreateRaceTutorial()
{
    return std::make_unique<RaceTutorial>(GetMenuMovieDesc(kMovieTutorial));
}

namespace
{

// Nothing refers to these three objects by name; constructing them during static initialisation is
// what makes the menus known, each under its movie's slot.
const MenuFactoryRegistrar kHudFactory{kMovieHUD, &CreateMenuHUD};
const MenuFactoryRegistrar kRewardsFactory{kMovieRewardsMenu, &CreateMenuReward};
const MenuFactoryRegistrar kTutorialFactory{kMovieTutorial, &CreateRaceTutorial};

}  // namespace
