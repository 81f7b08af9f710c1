/*
 * Gathers the members of a spending event one by one in `m_pendingSpend` and sends the event as
 * soon as every name in `keys::kSpending` is there. Menu changes and explicit locations supply the
 * redirection, the coin and cash methods supply the currency, the price and the profile's totals.
 * Both sides write into the same document and try to send after each member, so they can come in
 * either order. A sent event leaves a few members behind, with which the next spending starts.
 */
#include "App/Core/SharedKeys.h"
#include "Online/CTrackingManager.h"
#include "Profile/ProfileSaveManager.h"

#include <array>

namespace
{

namespace keys = SharedKeys::Tracking;

constexpr TRACKING_EVENTS kSpendEvent = static_cast<TRACKING_EVENTS>(51908);
constexpr int32_t kCurrencyCoins = 111552;
constexpr int32_t kCurrencyCash = 111551;

constexpr int32_t kFirstLocatedMenu = 4;
constexpr int32_t kLastLocatedMenu = 69;

/// Location ids of the `eMenus` ids 4 to 69; 0 for a screen without one.
constexpr std::array<int32_t, kLastLocatedMenu - kFirstLocatedMenu + 1> kMenuLocations = [] {
    // Built at compile time, where an index outside the table stops the build. The braces zero the
    // entries that no call below sets, such as those of menus 43 and 69.
    std::array<int32_t, kLastLocatedMenu - kFirstLocatedMenu + 1> table{};
    const auto set = [&table](int32_t menu, int32_t location) { table[menu - kFirstLocatedMenu] = location; };
    set(4, 119225);
    for (int32_t menu : {5, 15, 16})
        set(menu, 119226);
    set(7, 119236);
    set(9, 119240);
    set(17, 119228);
    set(19, 119233);
    set(20, 119237);
    set(21, 119234);
    set(23, 119229);
    set(24, 119229);
    set(25, 119235);
    for (int32_t menu = 31; menu <= 53; ++menu)
        if (menu != 43 && menu != 50)
            set(menu, 111825);
    set(50, 119238);
    set(56, 124549);
    set(58, 119227);
    set(59, 119245);
    for (int32_t menu : {63, 64, 67})
        set(menu, 119239);
    return table;
}();

/// What survives into the next spending.
constexpr const char* kKeptAfterSending[] = {keys::kRedirection, keys::kOorCash, keys::kOorCurrency};

bool HasValue(const Json::Value& object, const char* name)
{
    // A missing member and one that holds JSON null both count as no value. `find` takes an object
    // or a null value, so the callers test `isObject` first.
    const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
    return member && !member->isNull();
}

Json::Value SpendStep(int32_t currency, int32_t paid)
{
    // Totals and balance are read at the moment of the call, so it matters whether the caller has
    // already booked the payment in the profile.
    const PlayerProfile& profile = GetCurrentProfile();
    Json::Value step(Json::objectValue);
    step[keys::kCurrency] = currency;
    step[keys::kPrice] = paid;
    step[keys::kTotalCoinsSpent] = Json::UInt(profile.stats.TrCoinsS);
    step[keys::kTotalCashSpent] = Json::UInt(profile.stats.TrCashS);
    step[keys::kCashBalance] = Json::UInt(profile.career.Cash.Get());
    return step;
}

}  // namespace

int32_t CTrackingManager::getLocationIdForMenu(int32_t menuId)
{
    // An id outside the table gives 0, just like a listed menu without a location. Menu 9 reads
    // entry 5 and gives 119240.
    if (menuId < kFirstLocatedMenu || menuId > kLastLocatedMenu)
        return 0;
    return kMenuLocations[menuId - kFirstLocatedMenu];
}

void CTrackingManager::setNextRedirection(int32_t location)
{
    // Holds for one menu change: `onMenuChanged` takes it in place of the old menu's location and
    // sets it back to -1.
    m_nextRedirection = location;
}

void CTrackingManager::onMenuChanged(uint32_t currentMenu, uint32_t newMenu)
{
    int32_t origin = getLocationIdForMenu(static_cast<int32_t>(currentMenu));
    if (m_nextRedirection != -1)
    {
        origin = m_nextRedirection;
        m_nextRedirection = -1;
    }
    setLocationFromMenu(origin, static_cast<int32_t>(newMenu));
}

void CTrackingManager::setLocationFromMenu(int32_t location, int32_t screen)
{
    // A move between screens with the same location is no redirection: from menu 5 to 15 both
    // sides are 119226 and nothing is written. A location of 0 is still written and replaces an
    // older redirection.
    if (location != 0 && location == getLocationIdForMenu(screen))
        return;
    setRedirection(location);
}

void CTrackingManager::setLocation(int32_t location, int32_t other)
{
    if (location == -1 || location == other)
        return;
    setRedirection(location);
}

void CTrackingManager::setRedirection(int32_t location)
{
    if (!m_pendingSpend.isObject())
        m_pendingSpend = Json::Value(Json::objectValue);
    m_pendingSpend[keys::kRedirection] = location;
    trySendPendingEvent();
}

void CTrackingManager::setPendingParams(const Json::Value& parameters)
{
    if (!parameters.isObject())
        return;
    // The event can go out in the middle of this loop. The members that follow then go into the
    // document of the next spending.
    for (const std::string& name : parameters.getMemberNames())
    {
        if (!m_pendingSpend.isObject())
            m_pendingSpend = Json::Value(Json::objectValue);
        m_pendingSpend[name] = parameters[name];
        trySendPendingEvent();
    }
}

void CTrackingManager::trySendPendingEvent()
{
    if (!m_pendingSpend.isObject())
        return;
    // Presence is enough here: a member that holds null counts, unlike in `HasValue`.
    for (const char* name : keys::kSpending)
    {
        if (!m_pendingSpend.isMember(name))
            return;
    }
    addEvent(kSpendEvent, m_pendingSpend);
    Json::Value kept(Json::objectValue);
    for (const char* name : kKeptAfterSending)
    {
        if (HasValue(m_pendingSpend, name))
            kept[name] = m_pendingSpend[name];
    }
    m_pendingSpend = std::move(kept);
}

void CTrackingManager::keepPendingParams(const std::vector<std::string>& names)
{
    // Names without a value are dropped, and an empty list clears the document. Nothing is sent
    // from here.
    Json::Value kept(Json::objectValue);
    for (const std::string& name : names)
    {
        if (m_pendingSpend.isObject() && HasValue(m_pendingSpend, name.c_str()))
            kept[name] = m_pendingSpend[name];
    }
    m_pendingSpend = std::move(kept);
}

bool CTrackingManager::hasPendingParam(const std::string& name) const
{
    return m_pendingSpend.isObject() && HasValue(m_pendingSpend, name.c_str());
}

void CTrackingManager::setCoinsSpendParams(int32_t coins)
{
    setPendingParams(SpendStep(kCurrencyCoins, coins));
}

void CTrackingManager::setCashSpendParams(int32_t cash)
{
    setPendingParams(SpendStep(kCurrencyCash, cash));
}
