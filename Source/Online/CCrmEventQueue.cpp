/*
 * Hands named game events to the customer-relations service and carries out the pop-up and gift
 * actions it sends back. An event goes straight through once startCrm has run and the tutorial
 * step is done; until then it waits in a bounded backlog, which flush empties on a later frame.
 * Actions arrive through static listeners that get the queue back as a plain pointer. A gift is
 * paid out inside its listener, while a pop-up is only stored there and shown by flush at a
 * fitting moment.
 */
#include "Online/CCrmEventQueue.h"

#include "App/Core/Log.h"
#include "Online/CTrackingManager.h"
#include "Online/Tracking/TrackingGameServices.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/ProfileSaveManager.h"
#include "nimbar/crm/CrmAction.h"
#include "nimbar/crm/CrmManager.h"

namespace
{

constexpr const char* kRaceStateName = "GS_Race";

/// `eMenus` ids of the screens that the queue tells apart.
constexpr int32_t kMainMenuLoad = 2;
constexpr int32_t kGarage = 19;
constexpr int32_t kShop = 23;
constexpr int32_t kCarDealer = 24;
constexpr int32_t kRaceLoad = 29;
constexpr int32_t kRaceCountdown = 31;  ///< the first race phase; the pause menus and the results follow
constexpr int32_t kRaceResults = 53;    ///< the last of them
constexpr int32_t kSocial = 56;
constexpr int32_t kMultiplayer = 58;
constexpr int32_t kMultiplayer611 = 64;  ///< two screens of the multiplayer hub that count as social
constexpr int32_t kMultiplayer614 = 67;

/// The main-menu and race loading states, every race phase, the pause menus and the race results.
bool IsRaceOrLoadingState(int32_t state)
{
    // The range includes both ends: 31 and 53 match, 30 does not.
    return state == kMainMenuLoad || state == kRaceLoad || (state >= kRaceCountdown && state <= kRaceResults);
}

bool IsThroughTutorial()
{
    return GetCurrentProfile().IsTutorialDone(TutorialStep::FirstUpgradeDone);
}

/// The "section" of "enter_section" for a change of screen; null for none.
const char* SectionOf(int previous, int next)
{
    switch (next)
    {
    case kGarage: return "inventory";
    // The shop and the car dealer count as one section, so going from 23 to 24 or back gives null,
    // while 19 to 23 gives "offline_store".
    case kShop: return previous != kCarDealer ? "offline_store" : nullptr;
    case kCarDealer: return previous != kShop ? "offline_store" : nullptr;
    case kMultiplayer: return "multiplayer";
    case kSocial: return "social";
    case kMultiplayer611:
    // Counts only when entered from screen 58; going from 64 to 67 gives null, and no event is
    // sent.
    case kMultiplayer614: return previous == kMultiplayer ? "social" : nullptr;
    default: return nullptr;
    }
}

}  // namespace

CCrmEventQueue::CCrmEventQueue()
{
    nimbar::CrmManager* crm = nimbar::CrmManager::GetInstance();
    // The service keeps this object's address for its listeners, so the object must not outlive
    // its registration; the destructor takes it back.
    crm->RegisterEventListener(nimbar::kCrmPopup, &onCrmPopup, this);
    crm->RegisterEventListener(nimbar::kCrmGiveObject, &onCrmGiveObject, this);
    crm->RegisterEventListener(nimbar::kCrmLaunchUrl, &onCrmLaunchUrl, this);
    crm->RegisterEventListener(nimbar::kCrmLaunchStore, &onCrmLaunchStore, this);
}

CCrmEventQueue::~CCrmEventQueue()
{
    nimbar::CrmManager::GetInstance()->UnregisterListener(this);
}

bool CCrmEventQueue::MayDeliver() const
{
    // Asked anew for each event, because the tutorial step belongs to whichever profile is
    // current.
    return m_enabled && IsThroughTutorial();
}

void CCrmEventQueue::pushEvent(const std::string& name, const Json::Value& parameters)
{
    if (MayDeliver())
    {
        // Goes out at once even if older events still wait for flush, so the service may see a new
        // event before them.
        nimbar::CrmManager::GetInstance()->OnEvent(name, parameters);
        return;
    }
    // Dropping one before adding one holds the size at 500 and keeps the newest events.
    if (m_queue.size() >= kMaxBacklog)
    {
        m_queue.pop_front();
        ++m_droppedEvents;
    }
    m_queue.emplace_back(name, parameters);
}

void CCrmEventQueue::flush(int frameTimeMs)
{
    // Due actions run first, so a pop-up they report through onCrmPopup can be shown by the last
    // call in the same frame.
    nimbar::CrmManager::GetInstance()->ExecutePendingActions(frameTimeMs);
    DrainBacklog();
    ShowPendingPopup();
}

void CCrmEventQueue::DrainBacklog()
{
    const TrackingGameServices* services = CTrackingManager::GetServices();
    // Without the services object the current screen is unknown, so the backlog waits.
    if (m_queue.empty() || !services || IsRaceOrLoadingState(services->GetCurrentStateId()) ||
        services->IsLoadingScreenShown())
        return;
    // Undeliverable events stay where they are, in order, rather than going round the queue.
    if (!MayDeliver())
        return;
    nimbar::CrmManager* crm = nimbar::CrmManager::GetInstance();
    while (!m_queue.empty())
    {
        // The event is moved out and popped before the call, so the loop holds no reference into
        // the queue while the service runs.
        auto [name, parameters] = std::move(m_queue.front());
        m_queue.pop_front();
        crm->OnEvent(name, parameters);
    }
}

void CCrmEventQueue::ShowPendingPopup()
{
    const TrackingGameServices* services = CTrackingManager::GetServices();
    // Narrower than the test in DrainBacklog: loading states do not hold a pop-up back here, only
    // the race state does.
    if (!m_popupPending || !services || services->GetCurrentStateName() == kRaceStateName || !IsThroughTutorial())
        return;
    nimbar::CrmManager* crm = nimbar::CrmManager::GetInstance();
    // A pop-up that is not ready keeps its data and is asked about again on the next flush.
    if (!crm->IsPopupReady(m_pendingPopup))
        return;
    crm->ShowPopup(m_pendingPopup);
    m_pendingPopup = Json::Value();
    m_popupPending = false;
}

void CCrmEventQueue::onGameStateEvent(int currentMenu, int newMenu)
{
    const char* section = SectionOf(currentMenu, newMenu);
    if (!section)
        return;
    Json::Value parameters(Json::objectValue);
    parameters["section"] = section;
    pushEvent("enter_section", parameters);
}

void CCrmEventQueue::startCrm(const Json::Value& configuration)
{
    // Cleared before Initialize, so a pop-up left from an earlier start is dropped but one
    // reported during this start is kept.
    m_popupPending = false;
    nimbar::CrmManager::GetInstance()->Initialize(configuration);
    m_enabled = true;
}

bool CCrmEventQueue::isCrmReady() const
{
    return nimbar::CrmManager::GetInstance()->IsInitialized();
}

int CCrmEventQueue::shutdownCrm()
{
    return nimbar::CrmManager::GetInstance()->Shutdown();
}

bool CCrmEventQueue::onCrmPopup(void* queue, bool, Json::Value data)
{
    auto* self = static_cast<CCrmEventQueue*>(queue);
    // There is one slot: a second pop-up arriving before the first is shown replaces it.
    self->m_pendingPopup = std::move(data);
    self->m_popupPending = true;
    return true;
}

bool CCrmEventQueue::onCrmGiveObject(void*, bool, Json::Value data)
{
    if (!IsThroughTutorial() || !data.isObject())
        return false;
    const Json::Value* item = data.find("item", "item" + 4);
    const Json::Value* quantity = data.find("quantity", "quantity" + 8);
    if (!item || !quantity || !item->isString() || !quantity->isIntegral() || quantity->isBool())
        return false;
    const int64_t amount = quantity->asLargestInt();
    // The range is checked on the 64-bit value, before the cast below; 4294967297 would otherwise
    // shrink to a gift of 1.
    if (amount <= 0 || amount > kMaxGiftQuantity)
    {
        LogWarning("CRM gift of %lld %s refused", static_cast<long long>(amount), item->asString().c_str());
        return false;
    }
    if (PriceManager* prices = PriceManager::FindInstance())
        prices->GiveItem(item->asString(), static_cast<int32_t>(amount));
    return true;
}

bool CCrmEventQueue::onCrmLaunchUrl(void*, bool, Json::Value)
{
    return true;
}

bool CCrmEventQueue::onCrmLaunchStore(void*, bool, Json::Value)
{
    return true;
}
