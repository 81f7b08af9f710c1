// The choice of a race: its event and bracket, where the player was in the lists, the race start, and brackets
// bought open with cash.

#include "Menus/MainMenu/MainMenuCallbacks.h"
#include "Menus/MainMenu/MenuMain.h"

#include "App/Game.h"
#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuServices.h"
#include "Online/CTrackingManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <json/value.h>

namespace mainmenu
{

namespace
{

// The same name creates, fills and closes the pop-up, so all of these calls must use this
// constant.
constexpr const char* kUnlockPopUp = "unlock_bracket_with_cash";
// Serves both as the kind given at creation and as the state that the filled pop-up asks for.
constexpr int32_t kPopUpNormal = 1;
constexpr int32_t kUnlockFormatText = MakeTextId(3, 316);  ///< "%d": the stars the bracket asks for
constexpr int32_t kUnlockButtonText = MakeTextId(3, 317);
constexpr int32_t kBracketCategory = 117036;
constexpr int32_t kSpendAction = 111547;

// Without a manager the answer is None, which matches no screen, so callers can compare it without
// a check of their own.
eMenus CurrentMenu()
{
    MenuManager* manager = MenuManager::Instance();
    return manager ? manager->GetCurrentMenuId() : eMenus::None;
}

/// Every locked bracket that the unlock price of `bracketId` counts: those of the championships before its own and
/// of its own up to it, in the order of the lists.
std::vector<int32_t> BracketsPaidFor(int32_t bracketId)
{
    std::vector<int32_t> paid;
    // Championship orders are counted from 1. An order below 1 gives an empty list.
    const int32_t ownOrder = GameDataManager::GetInstance().GetChampionshipOfBracket(bracketId).m_order;
    // For the second bracket of the championship with order 3, this walks all brackets of orders 1
    // and 2 and then the first two of order 3, keeping the locked ones.
    for (int order = 1; order <= ownOrder; ++order)
    {
        for (const int id : GameDataManager::GetInstance().GetChampionshipBrackets(order))
        {
            const std::vector<int>& events = GameDataManager::GetInstance().GetBracketGroup(id);
            // The first event stands for the whole bracket, as in IsBracketUnlocked. A bracket
            // without events counts as locked, and testing for that first keeps front() off an
            // empty list.
            if (events.empty() || !GameDataManager::GetInstance().IsRaceEventUnlocked(events.front()))
                paid.push_back(id);
            // Tested after the push, so the wanted bracket is itself in the list when it is
            // locked.
            if (order == ownOrder && id == bracketId)
                return paid;
        }
    }
    // Reached only if the bracket is missing from its championship's own list.
    return paid;
}

swfplayer::ASObject* BarObject()
{
    return MenuFreemium::NewScriptObject();
}

// A null object is ignored, as in SetValue, so the pop-up can be put together without a check
// after each BarObject call.
void SetText(swfplayer::ASObject* object, const char* name, const std::string& text)
{
    if (object)
        object->writeMember(swfplayer::String(name), swfplayer::ASValue(swfplayer::String(text.c_str())));
}

void SetValue(swfplayer::ASObject* object, const char* name, const swfplayer::ASValue& value)
{
    if (object)
        object->writeMember(swfplayer::String(name), value);
}

}  // namespace

// Has to run before StartEventRace, which takes no argument and starts whatever event is stored
// here. Without a loaded menu the earlier choice stays.
void SelectEventID(const FunctionCall& call)
{
    if (!MenuMain::GetLoaded())
        return;
    const int32_t eventId = IntArg(call, 0);
    MenuMain::m_selectedEventId = eventId;
    // The game gets its own copy of the choice, with the event's track turned from an id into a
    // position in the track list.
    if (g_game)
    {
        g_game->m_raceEventId = eventId;
        g_game->m_trackIndex =
            FindTrackIndex(GetTrackList(), GameDataManager::GetInstance().GetRaceEventTrackId(eventId));
    }
}

void SelectBracketID(const FunctionCall& call)
{
    if (MenuMain::GetLoaded())
        MenuMain::m_selectedBracketId = IntArg(call, 0);
}

void StartEventRace(const FunctionCall&)
{
    if (g_game)
        g_game->StartRaceEvent(MenuMain::m_selectedEventId);
    // Read and reported even when there is no game to start, since only the start itself depends
    // on g_game.
    const int32_t boosts = GameDataManager::GetInstance().GetCrewManager().GetBoostTotal(true);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->setRaceSummaryParam("boost_no", boosts);
}

void IsEventUnlocked(const FunctionCall& call)
{
    *call.result = GameDataManager::GetInstance().IsRaceEventUnlocked(IntArg(call, 0));
}

void IsBracketUnlocked(const FunctionCall& call)
{
    const int32_t bracketId = IntArg(call, 0);
    // A bracket that lists its cars passes this test whether or not the player owns one. A bracket
    // without a list needs an owned car that fits, and -1 means that there is none.
    const bool enterable = !GameDataManager::GetInstance().GetBracket(bracketId).m_carIds.empty() ||
                           GetCurrentProfile().GetOwnedCarInBracket(bracketId) != -1;
    // A bracket without events stays locked, and the test for it must come before front().
    const std::vector<int>& events = GameDataManager::GetInstance().GetBracketGroup(bracketId);
    *call.result = enterable && !events.empty() && GameDataManager::GetInstance().IsRaceEventUnlocked(events.front());
}

// Reading the flag also clears it. After an unlock the first call answers true and the next one
// false, so the script has to keep the answer if it needs it twice.
void IsNewEventUnlocked(const FunctionCall& call)
{
    *call.result = std::exchange(MenuMain::m_newEventUnlocked, false);
}

void IsCurrentCarDamaged(const FunctionCall& call)
{
    *call.result = GetCurrentProfile().IsCurrentCarDamaged();
}

void RepairCurrentCarDamage(const FunctionCall&)
{
    GetCurrentProfile().RepairCurrentCar();
}

void GetLastPlayedEventASIndex(const FunctionCall& call)
{
    // Uses find and not the index operator, so asking about an unknown key adds no entry. Such a
    // key gives 0, the first place in the list.
    const auto found = MenuMain::m_lastPlayedEventIndex.find(IntArg(call, 0));
    *call.result = static_cast<double>(found == MenuMain::m_lastPlayedEventIndex.end() ? 0 : found->second);
}

void SetLastPlayedEventASIndex(const FunctionCall& call)
{
    // Adds the key or overwrites its earlier value, so GetLastPlayedEventASIndex returns the
    // latest one.
    MenuMain::m_lastPlayedEventIndex[IntArg(call, 0)] = IntArg(call, 1);
}

void SetLastPlayedBracket(const FunctionCall& call)
{
    // A map of its own, separate from the event indices above.
    MenuMain::m_lastPlayedBracket[IntArg(call, 0)] = IntArg(call, 1);
}

void GetLastSelectedChampionship(const FunctionCall& call)
{
    *call.result = static_cast<double>(MenuMain::m_lastSelectedChampionshipId);
}

void SetLastSelectedChampionship(const FunctionCall& call)
{
    MenuMain::m_lastSelectedChampionshipId = IntArg(call, 0);
}

// Buying a bracket open

void TryToUnlockBracketWithCash(const FunctionCall& call)
{
    // The first of two steps: it only shows the offer and spends nothing.
    // SelectToUnlockBracketWithCash makes the purchase, and ClosePopUpToUnlockBracketWithCash
    // drops it.
    const int32_t bracketId = IntArg(call, 0);
    // Kept here because the buy button's callback passes no bracket id.
    MenuMain::m_bracketToUnlockWithCash = bracketId;
    const int32_t price = GameDataManager::GetInstance().GetBracketUnlockPrice(bracketId);
    const int32_t stars = GameDataManager::GetInstance().GetBracketRequiredStars(bracketId);
    // The pop-up is created first and receives its contents through UpdatePopUp at the end.
    MenuFreemium::CreateNewPopUp(kUnlockPopUp, kPopUpNormal);

    swfplayer::ASObject* popUp = BarObject();
    if (!popUp)
        return;
    swfplayer::ASObject* close = BarObject();
    // The close button and the negative action name the same callback, so either way out also
    // forgets the stored bracket.
    SetText(close, "m_onClickFunction", "CBClosePopUpToUnlockBracketWithCash");
    SetValue(popUp, "CloseButton_state", swfplayer::ASValue(close));
    SetText(popUp, "NegativeActionFunction", "CBClosePopUpToUnlockBracketWithCash");
    swfplayer::ASObject* buy = BarObject();
    SetText(buy, "m_text", GetText(kUnlockButtonText));
    // For display only. The purchase works out the price again.
    SetValue(buy, "m_textPrice", swfplayer::ASValue(static_cast<double>(price)));
    SetText(buy, "m_iconFrame", "cash");
    SetText(buy, "m_onClickFunction", "CBSelectToUnlockBracketWithCash");
    SetValue(popUp, "BuyButton_state", swfplayer::ASValue(buy));
    // Puts the star count in place of "%d": with 12 stars required, the message contains 12.
    const std::string message = FillFormat(GetText(kUnlockFormatText), {std::to_string(stars)});
    swfplayer::ASObject* text = BarObject();
    SetText(text, "m_text", message);
    SetValue(popUp, "NormalStateText_state", swfplayer::ASValue(text));
    SetValue(popUp, "m_desiredState", swfplayer::ASValue(static_cast<double>(kPopUpNormal)));
    MenuFreemium::UpdatePopUp(kUnlockPopUp, popUp);
}

void SelectToUnlockBracketWithCash(const FunctionCall&)
{
    MenuFreemium::ClosePopUp(kUnlockPopUp);
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    if (tracking)
        tracking->keepPendingParams({"redirection", "oor_cash", "oor_currency"});
    // Takes the id and resets it in one step, so a second press finds -1 and cannot pay twice for
    // one offer.
    const int32_t bracketId = std::exchange(MenuMain::m_bracketToUnlockWithCash, -1);
    if (bracketId == -1)
        return;

    const int32_t price = GameDataManager::GetInstance().GetBracketUnlockPrice(bracketId);
    // The price counts every locked bracket on the way, so every one of them opens.
    const std::vector<int32_t> paidFor = BracketsPaidFor(bracketId);
    // The price is cash alone, so the other amount is 0. If the payment fails, nothing is unlocked
    // and nothing is saved.
    if (!GetCurrentProfile().TrySpend(0, static_cast<uint32_t>(price)))
        return;
    MenuFreemium::SetFreemiumBarData();
    // The list had to be built before this loop: BracketsPaidFor picks brackets by their lock, so
    // calling it afterwards would miss those just opened.
    for (const int32_t id : paidFor)
        GameDataManager::GetInstance().SetBracketEventsUnlocked(id, true);
    // Covers a bracket that the list left out. For one that is in the list, it repeats the same
    // setting.
    GameDataManager::GetInstance().SetBracketEventsUnlocked(bracketId, true);
    ProfileSaveManager::GetInstance().SaveCurrentProfile();

    // Read once, both to choose the movie to refresh and to report where the purchase was made.
    const eMenus current = CurrentMenu();
    // Only these two screens are told to refresh their brackets; on other menus the unlock goes
    // ahead without a movie call.
    if (current == eMenus::MainMenu102)
        MenuMain::CallMovie("menu_campaignChampionship", "refreshUnlockedBracket");
    else if (current == eMenus::MainMenu114)
        MenuMain::CallMovie("menu_carBrackets", "refreshUnlockedBracket");

    // Reached only after a paid unlock, so these parameters never describe a refused purchase.
    if (tracking)
    {
        Json::Value parameters(Json::objectValue);
        parameters["item_categ"] = kBracketCategory;
        parameters["item_name"] = GameDataManager::GetInstance().GetBracket(bracketId).m_itemId;
        parameters["item_number"] = 1;
        parameters["spend_action"] = kSpendAction;
        parameters["price_discount"] = 0;
        parameters["car_name"] = 0;
        parameters["car_power"] = 0;
        parameters["purchase_location"] = CTrackingManager::getLocationIdForMenu(ToInt(current));
        parameters["oor_cash"] = 0;
        parameters["oor_currency"] = 0;
        tracking->setPendingParams(parameters);
    }
}

void ClosePopUpToUnlockBracketWithCash(const FunctionCall&)
{
    MenuFreemium::ClosePopUp(kUnlockPopUp);
    // With the id back at -1, a late call of SelectToUnlockBracketWithCash returns before it
    // spends anything.
    MenuMain::m_bracketToUnlockWithCash = -1;
}

}  // namespace mainmenu
