#include "Online/COnlineManager.h"

#include "App/Device/LocalNotificationManager.h"
#include "Profile/Crew/TimersManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/ProfileSaveManager.h"
#include "host/Clock.h"

// With no network the services never start, and every request is refused at once.

void COnlineManager::initOnlineServices()
{
    m_serverTimeOffset = GetCurrentProfile().online.TimeDiff;
    if (!m_initialized)
        onInitFailed();
}

void COnlineManager::onInitFailed()
{
    m_loginState = LoginState::Failed;
    giveUpServerTime();
}

/// Upgrade jobs wait until the question of the time is settled, so a request that cannot be made must count as ended.
void COnlineManager::giveUpServerTime()
{
    m_serverTimePending = false;
    m_serverTimeAnswered = true;
    m_serverTimeDone = true;
    if (m_statusListener)
        m_statusListener(kServerTimeEvent, 0);
}

void COnlineManager::resetState()
{
    m_initialized = false;
    m_loginAllowed = false;
    m_loginState = LoginState::Idle;
    m_serverTimeOffset = 0;
    m_statusListener = nullptr;
    // A new game need not be followed by a new start of the services, and its jobs must finish too.
    requestServerTime();
}

void COnlineManager::update(int32_t)
{
    if (TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance(); events && m_serverTimeValid)
        events->UpdateGroups();
    if (PriceManager* prices = PriceManager::FindInstance())
        prices->Update();
    if (TimersManager* timers = TimersManager::FindInstance())
        timers->Update();
    if (LocalNotificationManager* notifications = LocalNotificationManager::FindInstance())
        notifications->Update();
}

void COnlineManager::onApplicationResumed()
{
    if (m_loginState == LoginState::Failed)
        initOnlineServices();
}

bool COnlineManager::isNetworkReachable()
{
    return false;
}

uint32_t COnlineManager::getServerTime() const
{
    return static_cast<uint32_t>(host::CalendarSeconds() + m_serverTimeOffset);
}

void COnlineManager::requestServerTime()
{
    m_serverTimeValid = false;
    giveUpServerTime();
}

void COnlineManager::updateMainMenuEventFlag(bool saveConflictPending)
{
    m_firstMainMenuEvent = !saveConflictPending && !m_mainMenuSeen;
    m_mainMenuSeen = true;
}

// Without a log-in no online save arrives, so there is never a choice to make.

void COnlineManager::writeLoginSave()
{
    m_saveConflictPending = false;
}

void COnlineManager::requestImmediateSync()
{
    m_saveConflictPending = false;
}

void COnlineManager::notifyListener(int32_t code, int32_t value) const
{
    if (m_listener)
        m_listener(code, value);
}

void COnlineManager::reapplyStoreConfig() {}

void COnlineManager::refreshStoreConfig() {}

void COnlineManager::requestAsset(const std::string&, AssetCallback) {}

void COnlineManager::setSyncNeeded(bool, bool) {}

void COnlineManager::setMyAchievement(int32_t) {}

void COnlineManager::setMyMultipleAchievement(int32_t, int32_t) {}

void COnlineManager::setMyBestLap(int32_t, uint32_t, int32_t, uint32_t) {}

void COnlineManager::setMyRating(uint32_t) {}

void COnlineManager::addCarToInventory(int32_t) {}

void COnlineManager::deleteOnlineSave()
{
    // With no storage service reachable there is no online save to delete.
}

void COnlineManager::handleNetworkErrors()
{
    // With no server configured no request fails on the network, so no error waits for its recovery.
}

void COnlineManager::showNetworkErrors()
{
    // The dialog only opens while the network is reachable, and with no server configured it never is.
}
