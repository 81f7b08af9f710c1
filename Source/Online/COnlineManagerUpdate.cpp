// The per-frame update: the replies that finished since the last frame, then the frame's online steps in their
// fixed order.

#include "Online/COnlineManager.h"

#include "App/Device/LocalNotificationManager.h"
#include "Online/CAdLinkHandler.h"
#include "Online/CAdPointCutManager.h"
#include "Online/CChallengeManager.h"
#include "Online/CClanManager.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CImageDownloadQueue.h"
#include "Online/CLeaderboardManager.h"
#include "Online/CSocialManager.h"
#include "Online/OnlineServices.h"
#include "Online/OnlineText.h"
#include "Platform/Platform.h"
#include "Profile/Crew/TimersManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Events/DateTime.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/Json.h"
#include "host/Clock.h"

#include <algorithm>

namespace
{

constexpr int kNoInternetText = 196705;
constexpr int32_t kFirstMultiplayerScreen = 54;
constexpr int32_t kLastMultiplayerScreen = 68;
constexpr int32_t kCarDealerScreen = 24;
constexpr int32_t kFirstMainMenuEvent = 52018;

// Unsigned subtraction wraps, so a clock that went back looks very old instead of giving a
// negative age: Age(100, 160) is 4294967236, more than any positive interval.
uint32_t Age(uint32_t now, uint32_t then)
{
    // Unsigned on purpose: a time earlier than `then` counts as too old.
    return now - then;
}

}  // namespace

void COnlineManager::update(int32_t dtMs)
{
    // Replies are handled before the steps, so a flag that a handler sets here is acted on in the
    // same frame.
    for (const OnlineRequestRouter::Finished& finished : m_router.TakeFinished())
        route(finished);
    runUpdateSteps(dtMs);
}

void COnlineManager::runUpdateSteps(int32_t dtMs)
{
    OnlineServices* game = services();
    checkReachabilityAfterResume();

    const uint32_t now = getServerTime();
    // A time of zero means there is no config to age, so this timer stays idle. The comparison is
    // strict: with an interval of 600, an age of 600 still waits and 601 asks again.
    if (m_onlineConfigTime != 0 && Age(now, m_onlineConfigTime) > static_cast<uint32_t>(m_onlineConfigIntervalS))
    {
        // Stamped when the request is sent, not when the reply comes; otherwise every frame until
        // the reply would send another request.
        m_onlineConfigTime = now;
        requestOnlineConfig();
        m_onlineConfigStale = false;
    }

    if (m_quorraConfigPending)
    {
        m_quorraConfigPending = false;
        // `current` and `expiry` are references into `m_quorraState`, so the lock has to last
        // until the end of this block.
        std::lock_guard lock(m_quorraMutex);
        const Json::Value& current =
            cvwebtools::json::Member(cvwebtools::json::Element(m_quorraState, 0), "quorraConfig");
        if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
            crm->startCrm(current);
        const Json::Value& expiry = cvwebtools::json::Member(current, "expiry");
        if (expiry.isString())
            m_quorraExpiry = ParseDateTime(expiry.asString());
    }

    // Tried again each frame until the manager reports that it has started, as the two conditions
    // can come true in any order and long after launch.
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance();
        ads && m_initialized && m_offerServiceLocated && !ads->isStarted())
        ads->start();
    CImageDownloadQueue::instance().update();

    // Event groups depend on the server's clock. onApplicationEvent() clears `m_serverTimeValid`,
    // so the groups then stand still until the time is known again.
    if (TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance(); events && m_serverTimeValid)
        events->UpdateGroups();

    // Shown once, until onApplicationResumed() clears the flag. While the message is empty the
    // flag stays down, so a text that arrives later is still shown.
    if (m_updateRequirement == 2 && !m_updateAlertShown && !m_updateMessage.empty())
    {
        m_updateAlertShown = true;
        Platform::ShowUpdateAlertSingle(m_updateMessage.c_str(), m_updateOkText.c_str());
    }

    if (m_firstMainMenuEventPending && game && game->GetCurrentStateName() == "GS_MenuMain")
    {
        if (CSocialManager* social = CSocialManager::FindInstance())
            social->onTrackingEvent(kFirstMainMenuEvent, 1);
        m_firstMainMenuEventPending = false;
    }

    updateSaveUploadTimer(dtMs);

    // While a conflict is pending, the periodic upload in the step above is held back. Before the
    // first upgrade of the tutorial is done, the dialog can appear only on the car dealer screen;
    // after it, in any menu.
    if (m_saveConflictPending && game && game->IsInMenus() &&
        (game->GetCurrentStateId() == kCarDealerScreen ||
         GetCurrentProfile().IsTutorialDone(TutorialStep::FirstUpgradeDone)))
    {
        showSaveConflictDialog();
        m_saveConflictPending = false;
    }

    if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
        crm->flush(dtMs);
    if (PriceManager* prices = PriceManager::FindInstance())
        prices->Update();
    syncProfile(dtMs);
    if (CLeaderboardManager* leaderboards = CLeaderboardManager::FindInstance())
        leaderboards->update();
    if (TimersManager* timers = TimersManager::FindInstance())
        timers->Update();
    if (LocalNotificationManager* notifications = LocalNotificationManager::FindInstance())
        notifications->Update();
    if (CChallengeManager::HasInstance())
        CChallengeManager::GetInstance().update(dtMs);
    // Made here when no one has asked for it yet, so that the player's team is looked after from the start.
    CClanManager::GetInstance().update(static_cast<uint32_t>(std::max(dtMs, 0)));
    if (CAdLinkHandler* links = CAdLinkHandler::FindInstance())
        links->update();

    // Placed after the managers' updates, so that a save asked for by one of them is written in
    // this frame, and several requests end in one write. The flag falls before the save, so a
    // request raised during it is kept for the next frame.
    if (m_saveProfileNow)
    {
        m_saveProfileNow = false;
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
    }
    if (m_writeConfigFileNow)
    {
        writeConfigFile();
        m_writeConfigFileNow = false;
    }
    if (m_dropClanInfo)
    {
        // JsonCpp's removeMember() throws on a value such as a number or an array, hence the type
        // check. The request counts as done even when there is no object to change.
        if (Json::Value& profile = GetCurrentProfile().profile; profile.isObject())
            profile.removeMember("_clan_info");
        m_dropClanInfo = false;
    }
    updateStatusReports();
}

// Until the tutorial step is done the countdown is not restarted, so it stays at or below zero and
// the first frame after that step can upload at once.
void COnlineManager::updateSaveUploadTimer(int32_t dtMs)
{
    m_saveUploadCountdownMs -= dtMs;
    if (m_saveUploadCountdownMs > 0)
        return;
    if (GetCurrentProfile().IsTutorialDone(TutorialStep::FirstUpgradeDone))
    {
        // Seconds to milliseconds: a period of 60 restarts the countdown at 60000.
        // `m_saveUploadNow` passes over the dirty, conflict and checked conditions, but not over
        // the countdown or the tutorial.
        m_saveUploadCountdownMs = m_saveUploadPeriodS * 1000;
        if ((m_saveDirty && !m_saveConflictPending && m_onlineSaveChecked) || m_saveUploadNow)
            uploadSave();
    }
    m_saveUploadNow = false;
}

void COnlineManager::onApplicationResumed()
{
    m_updateAlertShown = false;
    m_resumeCheckPending = true;
    // If no config time is set, the age is the server time itself, which normally exceeds the
    // interval and marks the config as stale. The mark stays until the timer in runUpdateSteps()
    // clears it, so another resume before then asks again.
    if (!m_onlineConfigStale &&
        Age(getServerTime(), m_onlineConfigTime) > static_cast<uint32_t>(m_onlineConfigIntervalS))
        m_onlineConfigStale = true;
    if (m_onlineConfigStale)
        requestOnlineConfig();
    if (m_loginState == LoginState::Failed)
        initOnlineServices();
}

void COnlineManager::onApplicationEvent(int32_t elapsedMs)
{
    if (ProfileSaveManager::HasInstance() && ProfileSaveManager::GetInstance().GetCurrentSlot() >= 0)
    {
        PlayerProfile& profile = GetCurrentProfile();
        if (!profile.profile.isObject())
            profile.profile = Json::Value(Json::objectValue);
        const uint32_t played = cvwebtools::json::AsUInt(cvwebtools::json::Member(profile.profile, "total_playtime"));
        // Whole seconds only: 59999 ms adds 59, and the rest is dropped. A negative duration adds
        // nothing.
        profile.profile["total_playtime"] = played + static_cast<uint32_t>(std::max(elapsedMs, 0) / 1000);
        profile.online.ODTime = static_cast<int32_t>(host::CalendarSeconds());
        profile.online.SessTime = elapsedMs;
    }
    // The next time the game comes back, its clock is asked for again before it is trusted.
    m_serverTimeValid = false;
}

void COnlineManager::checkReachabilityAfterResume()
{
    // One check per resume: the flag falls before the network is asked, whatever the answer.
    if (!m_resumeCheckPending)
        return;
    m_resumeCheckPending = false;
    if (isNetworkReachable())
        return;
    OnlineServices* game = services();
    // -1 stands for no game and lies outside the multiplayer range, whose two ends are both
    // included. The banner below is hidden on every screen.
    const int32_t screen = game ? game->GetCurrentStateId() : -1;
    if (game && screen >= kFirstMultiplayerScreen && screen <= kLastMultiplayerScreen)
    {
        game->ShowNoInternetPopUp(OnlineText(kNoInternetText));
    }
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
        ads->hideBanner();
}

void COnlineManager::applyReceivedConfig()
{
    Json::Value document;
    bool received = false;
    bool missing = false;
    {
        std::lock_guard lock(m_onlineConfigMutex);
        // Missing wins over received. If both flags are set, the received document keeps its flag
        // and waits for the next call.
        missing = std::exchange(m_onlineConfigMissing, false);
        if (!missing && m_onlineConfigReceived)
        {
            m_onlineConfigReceived = false;
            received = true;
            // Moved out under the lock, so the parser works on a local value that no other thread
            // can change.
            document = std::exchange(m_onlineConfig, Json::Value());
        }
    }
    // The parser reaches other managers, so it runs with no lock of this manager held.
    if (missing)
        parseOnlineConfig(Json::Value());
    else if (received)
    {
        parseOnlineConfig(document);
        m_saveProfileNow = true;
    }
    if ((missing || received) && m_statusListener)
        m_statusListener(kOnlineConfigEvent, 1);
}
