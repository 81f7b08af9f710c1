// The crew screen: the crew members on offer before the next race, the level that each would bring, and buying it.

#include "Menus/MainMenu/MainMenuCallbacks.h"
#include "Menus/MainMenu/MenuMain.h"

#include "App/Game.h"
#include "Data/GameDataManager.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Scenes/StartingGrid.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundNames.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <json/value.h>

#include <cmath>
#include <cstdlib>

namespace mainmenu
{

namespace
{

constexpr int32_t kStartPositionBoost = 4;
constexpr int32_t kCoinsBoost = 5;
constexpr int32_t kStarBoost = 6;
// Compared with an item's m_value3: items with this value are paid for in RetrieveCrewItem, others
// are hired without a charge.
constexpr int32_t kBoughtWithCurrency = 1;
constexpr int32_t kCrewCategory = 108667;
constexpr int32_t kSpendAction = 111547;
/// What `CBRetrieveCrewItem` answers.
constexpr int32_t kBought = 0;
constexpr int32_t kCoinsShort = 2;
constexpr int32_t kCashShort = 3;

/// The race that the crew is hired for: the selected event, or a standard race outside the career.
struct CrewRace
{
    RaceType type = RaceType::Standard;
    bool noBracket = true;
    int32_t opponents = 0;
    int32_t startPosition = 0;  ///< 1-based; 0 or less for none
};

// Without a game or a selected event the defaults of CrewRace apply, so the screen still offers
// what a standard race outside any bracket allows.
CrewRace SelectedRace()
{
    const int32_t eventId = g_game ? g_game->m_raceEventId : -1;
    if (eventId == -1)
        return {};
    const GameDataManager& data = GameDataManager::GetInstance();
    const CTemplateRaceEvent& event = data.GetRaceEvent(eventId);
    return {.type = event.m_eventType,
            .noBracket = event.m_bracketId == kNoBracket,
            .opponents = event.m_opponents,
            .startPosition = event.m_startPosition};
}

CrewManager& Crew()
{
    return GameDataManager::GetInstance().GetCrewManager();
}

int32_t Level()
{
    return static_cast<int32_t>(GetCurrentProfile().career.Lvl.Get());
}

// A missing level counts as 0 percent, which lets callers pass lookups that may have found
// nothing.
int32_t PercentOf(const CTemplateBoost* boost)
{
    return boost ? boost->m_percent : 0;
}

/// The grid place, from 1, that a start-position boost of that strength gives in the race.
int32_t GridPlace(int32_t percent, const CrewRace& race)
{
    // The field is the opponents plus the player, so 7 opponents make 8 cars. The computed index
    // counts from 0, and the final 1 turns it into a place.
    return ComputeGridIndex(static_cast<float>(percent), race.opponents, race.opponents + 1, race.startPosition) + 1;
}

/// The level that buying the item would bring: the one after the active level, else the first.
const CTemplateBoost* TargetLevel(const CTemplateCrewItem& item)
{
    // An active boost on its last level has no successor, and the null that results makes
    // RetrieveCrewItem stop before any payment.
    if (const CTemplateBoost* active = Crew().GetActiveBoost(item.m_id))
        return Crew().FindBoost(active->m_nextBoostId);
    return Crew().FindBoost(item.m_boostId);
}

// Builds what the movie shows for one crew member: the price of the next level, and the strength
// of the previous, active, next and highest levels. The race matters for start-position boosts,
// whose strengths are shown as grid places.
swfplayer::ASObject* CrewEntry(swfplayer::Player* player, const CTemplateCrewItem& item, int32_t index,
                               const CrewRace& race)
{
    const PriceManager& prices = PriceManager::GetInstance();
    const CTemplateBoost* next = Crew().GetNextBoost(item.m_id);
    // Falls back to the item's first level when there is no next one, so the price and the
    // percentages always refer to some level.
    const int32_t nextId = next ? next->m_id : item.m_boostId;
    const CTemplateBoost* nextLevel = Crew().FindBoost(nextId);
    const CTemplateBoost* active = Crew().GetActiveBoost(item.m_id);
    const CTemplateBoost* max = Crew().GetMaxBoost(item.m_id);
    const auto hired = Crew().GetActiveCrew().find(item.m_id);
    // Empty when nobody is hired for this item, which leads to the avatar path for index -1
    // further down.
    const std::string credential = hired == Crew().GetActiveCrew().end() ? std::string() : hired->second.hired;

    int32_t price = 0;
    int32_t oldPrice = 0;
    int32_t discount = 0;
    bool isCoins = false;
    const bool social = prices.GetPriceType(item.m_id) == ePriceType::Social;
    // A social item keeps price, old price and discount at 0 and is sent with obtainType 0.
    if (!social)
    {
        if (prices.GetPriceType(nextId) == ePriceType::Coins)
        {
            // Coin prices rise with the player's level: a factor of 50 adds nothing at level 1 and
            // 200 at level 5.
            const int32_t extra = (nextLevel ? nextLevel->m_priceFactor : 0) * (Level() - 1);
            price = prices.GetPrice(nextId, ePriceType::Coins) + extra;
            oldPrice = prices.GetBasePrice(nextId, ePriceType::Coins) + extra;
            // The surcharge is added to both prices, so the percentage has to be worked out again.
            // With 800 instead of 1000 and a surcharge of 200, the prices are 1000 and 1200, and
            // the discount shown is 16 instead of 20. The zero test protects the division.
            if (prices.GetDiscountPercent(nextId, ePriceType::Coins) >= 1 && oldPrice != 0)
                discount = (oldPrice - price) * 100 / oldPrice;
            isCoins = true;
        }
        else
        {
            // Cash prices carry no level surcharge, so the stored discount percentage can be
            // passed on unchanged.
            price = prices.GetPrice(nextId, ePriceType::Cash);
            oldPrice = prices.GetBasePrice(nextId, ePriceType::Cash);
            discount = prices.GetDiscountPercent(nextId, ePriceType::Cash);
        }
    }

    int32_t boostPerc = PercentOf(active);
    int32_t nextPerc = PercentOf(nextLevel);
    int32_t prevPerc = PercentOf(Crew().GetPreviousBoost(item.m_id));
    int32_t maxPerc = PercentOf(max);
    // Replaces all four percentages by grid places. A level that does not exist has 0 percent here
    // and gives the place for a boost of no strength.
    if (item.m_crewType == kStartPositionBoost)
    {
        boostPerc = GridPlace(boostPerc, race);
        prevPerc = GridPlace(prevPerc, race);
        nextPerc = GridPlace(nextPerc, race);
        maxPerc = GridPlace(maxPerc, race);
    }

    std::string avatar;
    if (const CSocialManager* friends = CSocialManager::FindInstance())
        avatar = friends->getCrewPlayerAvatarPath(credential.empty() ? -1 : friends->findCrewPlayer(credential), false);

    return ScriptObject(player)
        .Set("idx", index)
        .Set("price", price)
        .Set("oldPrice", oldPrice)
        .Set("pricePercentDiscount", discount)
        .Set("objectId", item.m_id)
        .Set("title", FindText(item.m_titleTextId))
        .Set("infoCashCoins", FindText(item.m_infoCashCoinsTextId))
        .Set("infoHire", FindText(item.m_infoHireTextId))
        .Set("infoFinal", FindText(item.m_infoFinalTextId))
        .Set("obtainType", social ? 0 : 1)
        .Set("crewType", item.m_crewType)
        .Set("groupType", item.m_groupType)
        .Set("backGround", item.m_background)
        .Set("isCoins", isCoins)
        .Set("boostId", active ? active->m_id : -1)
        .Set("nextBoostId", nextId)
        .Set("maxBoostId", max ? max->m_id : -1)
        .Set("boostPerc", boostPerc)
        .Set("nextBoostPerc", nextPerc)
        .Set("prevBoostPerc", prevPerc)
        .Set("maxBoostPerc", maxPerc)
        .Set("avatarURL", avatar)
        .Set("isStarBoost", item.m_crewType == kStarBoost)
        .Set("isCoinsBoost", item.m_crewType == kCoinsBoost)
        .Get();
}

/// What was saved by the discount, for tracking.
int32_t SavedAmount(int32_t price, int32_t discountPercent)
{
    if (discountPercent == 100)
        return std::abs(price);
    const float full = static_cast<float>(price) / (1.0f - static_cast<float>(discountPercent) / 100.0f);
    return std::abs(static_cast<int32_t>(full - static_cast<float>(price)));
}

}  // namespace

void GetCrewData(const FunctionCall& call)
{
    swfplayer::Player* player = MenuPlayer();
    if (!player)
        return;
    const CrewRace race = SelectedRace();
    swfplayer::ASArray* items = NewArray(player);
    int32_t index = 0;
    for (const CTemplateCrewItem* item : Crew().GetAvailableCrewItems(race.type, race.noBracket))
    {
        // The index advances only for items that are added, so idx runs from 0 without gaps and
        // matches the position in the array.
        if (PriceManager::GetInstance().HasItem(item->m_id))
            items->push(CrewEntry(player, *item, index++, race));
    }
    *call.result = ScriptObject(player).Set("arrCrewItems", swfplayer::ASValue(items)).Get();
}

// Sells the next level of a crew item: finds the level, takes the payment, hires, saves, then
// reports the purchase. The answer is 0 when bought and 2 or 3 when coins or cash fall short; with
// no object or no level to sell, no result is set.
void RetrieveCrewItem(const FunctionCall& call)
{
    swfplayer::ASObject* object = call.arg(0).toObject();
    if (!object)
        return;
    swfplayer::ASValue member;
    // A missing objectId becomes 0 and is then looked up like any other id.
    const int32_t itemId = object->readMember("objectId", member) ? member.toInt() : 0;
    const bool tracked = call.arg(1).toBool();
    const CTemplateCrewItem* item = Crew().GetCrewItem(itemId);
    const CTemplateBoost* level = item ? TargetLevel(*item) : nullptr;
    // Nothing is sold for an unknown item or past the end of its chain.
    if (!level)
        return;

    const PriceManager& prices = PriceManager::GetInstance();
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    int32_t saved = 0;
    if (item->m_value3 == kBoughtWithCurrency)
    {
        const ePriceType type = prices.GetPriceType(level->m_id);
        const bool coins = type == ePriceType::Coins;
        int32_t price = prices.GetPrice(level->m_id, type);
        const int32_t discount = std::abs(prices.GetDiscountPercent(level->m_id, type));
        // The same surcharge as in CrewEntry, so that the amount taken agrees with the price on
        // the screen.
        if (coins)
            price += level->m_priceFactor * (Level() - 1);
        saved = SavedAmount(price, discount);
        // Happens before the payment is tried, so the pending parameters are trimmed even when the
        // money falls short.
        if (tracking)
        {
            if (tracked)
                tracking->keepPendingParams({"redirection", "oor_cash", "oor_currency"});
            else
                tracking->keepPendingParams({"redirection"});
        }
        // The sign is tested first because a negative price would turn into a huge unsigned amount
        // in the cast: -1 would become 4294967295. A failed payment returns before anything is
        // hired or saved.
        if (price < 0 || !GetCurrentProfile().TrySpendAmount(static_cast<uint32_t>(price), coins))
        {
            *call.result = static_cast<double>(level->m_priceType == ePriceType::Coins ? kCoinsShort : kCashShort);
            return;
        }
        SoundManager::GetInstance().PlaySound(sound_event::kMenuBuyUpgrade);
    }

    if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["item"] = prices.GetNameForId(level->m_id);
        parameters["quantity"] = 1;
        parameters["store"] = "offline";
        crm->pushEvent("purchase", parameters);
    }
    // Hiring follows the payment and comes before the save, so the saved profile can hold both the
    // spending and the new member.
    Crew().HireCrewMember(itemId, CrewManager::kBought, "");
    CrewManager::SaveProfile();
    MenuFreemium::SetFreemiumBarData();

    if (tracking)
    {
        const GameDataManager& data = GameDataManager::GetInstance();
        const int32_t carId = GetCurrentProfile().GetCurrentCarId();
        // Handed over as pending parameters. Without a current car, both car fields are sent as 0
        // and no lookup is made with -1.
        Json::Value parameters(Json::objectValue);
        parameters["item_categ"] = kCrewCategory;
        parameters["item_name"] = level->m_value2;
        parameters["item_number"] = 1;
        parameters["spend_action"] = kSpendAction;
        parameters["price_discount"] = saved;
        parameters["car_name"] = carId == -1 ? 0 : data.GetCarTrackingId(carId);
        parameters["car_power"] = carId == -1 ? 0 : data.GetCarPowerWithRacemod(carId);
        parameters["purchase_location"] =
            CTrackingManager::getLocationIdForMenu(g_game ? g_game->GetCurrentStateId() : -1);
        tracking->setPendingParams(parameters);
    }
    *call.result = static_cast<double>(kBought);
}

void GetBoostCount(const FunctionCall& call)
{
    const CrewRace race = SelectedRace();
    int32_t count = 0;
    for (const CTemplateCrewItem* item : Crew().GetAvailableCrewItems(race.type, race.noBracket))
    {
        const CTemplateBoost* active = Crew().GetActiveBoost(item->m_id);
        // Counts the level that could be bought next. With no active boost, or at the end of the
        // chain where the next id is -1, the item's first level stands in.
        const int32_t boostId = active && active->m_nextBoostId != -1 ? active->m_nextBoostId : item->m_boostId;
        count += PriceManager::GetInstance().HasItem(boostId);
    }
    *call.result = static_cast<double>(count);
}

void SetMaxBoostCountOnTrackLoad(const FunctionCall& call)
{
    AchievementsManager::GetInstance().SetTrackBoostLimit(IntArg(call, 0));
}

void CanHireFriend(const FunctionCall& call)
{
    // Without a social manager the answer is false, not an unset result.
    const CSocialManager* friends = CSocialManager::FindInstance();
    *call.result = friends && friends->canHireCrewPlayer(IntArg(call, 0), false);
}

// Derived by negation: an item counts as bought when it cannot be hired, whatever the reason for
// that is.
void IsCrewItemBought(const FunctionCall& call)
{
    *call.result = !Crew().CanHireCrewItem(IntArg(call, 0), call.arg(1).toBool());
}

void HasCrewItem(const FunctionCall& call)
{
    *call.result = Crew().IsCrewItemActive(IntArg(call, 0));
}

}  // namespace mainmenu
