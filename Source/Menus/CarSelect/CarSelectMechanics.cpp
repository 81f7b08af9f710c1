// The mechanics screen: who can be hired, buying them, and how long their jobs still take.

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/CarSelect/CarSelectCallbacks.h"
#include "Menus/CarSelect/CarSelectPurchase.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/Race/MenuHUD.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"
#include "Render/Nodes/CarThumbnail.h"
#include "Sound/SoundManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <json/value.h>

#include <algorithm>

namespace
{

/// Prompts to log in that the garage shows before it stops asking.
constexpr uint32_t kMaxLogInPrompts = 2;
// The limit at which CanMechanicUpgradeOnCar refuses: with three mechanics on upgrade jobs a
// fourth may join, with four no other can.
constexpr int kMaxMechanicsOnCar = 4;

MechanicsManager& Mechanics()
{
    return GameDataManager::GetInstance().GetMechanicsManager();
}

// The thumbnail shows the paint stored in the profile, or paint 0 for a car without a record.
std::string CarPicture(int carId)
{
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCarData(carId);
    std::string path;
    MakeCarThumbnailPath(path, carId, record ? record->Cr : 0, static_cast<int>(CarPictureKind::Garage));
    return path;
}

void SetNumber(const swfplayer::FunctionCall& call, int value)
{
    call.result->setNumber(static_cast<double>(value));
}

}  // namespace

namespace carselect
{

// Gives the formatted time of the job that ends last on the car, since the car is busy until then.
// A car without mechanics gives an empty text.
void GetAssignementTimeLeft(const swfplayer::FunctionCall& call)
{
    const Mechanic* longest = Mechanics().GetLongestJobMechanicOnCar(call.arg(0).toInt());
    const std::string text = longest ? FormatTimeSeconds(Mechanics().GetMechanicTimeLeft(longest)) : std::string();
    call.result->setString(text.c_str());
}

void GetAssignementTimeLeftUnformated(const swfplayer::FunctionCall& call)
{
    const Mechanic* longest = Mechanics().GetLongestJobMechanicOnCar(call.arg(0).toInt());
    // Here a car without mechanics gives 0, so the number alone does not tell an idle car from a
    // job that is just ending.
    SetNumber(call, longest ? Mechanics().GetMechanicTimeLeft(longest) : 0);
}

void GetAssignementTimeLeftById(const swfplayer::FunctionCall& call)
{
    SetNumber(call, Mechanics().GetMechanicTimeLeft(Mechanics().FindMechanic(call.arg(0).toInt())));
}

void GetCarIdWithLeastTimeRemaining(const swfplayer::FunctionCall& call)
{
    const Mechanic* soonest = Mechanics().GetMechanicWithLeastTimeLeft();
    // -1 stands for no car when no mechanic is found.
    SetNumber(call, soonest ? soonest->mCar : -1);
}

// Lists the mechanics on offer, hired or not, by joining each template with its price and, if
// there is one, the hired mechanic of the same id. Without a loaded movie the result is left
// alone.
void GetMechanicsData(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = MoviePlayer();
    if (!player)
        return;
    const MechanicsManager& mechanics = Mechanics();
    const PriceManager& prices = PriceManager::GetInstance();
    auto* list = new swfplayer::ASArray(player);
    int index = 0;
    for (const CTemplateMechanic& offer : mechanics.GetMechanicTemplates())
    {
        // The position advances before the price check, so it remains the index among all
        // templates. If the second of three has no price, the listed entries carry 0 and 2.
        const int position = index++;
        if (!prices.HasItem(offer.m_id))
            continue;
        const Mechanic* hired = mechanics.FindMechanic(offer.m_id);
        // A hired mechanic without a car has mCar -1. The null test comes first, and the fields
        // below read hired->mCar only when onCar is true.
        const bool onCar = hired && hired->mCar != -1;
        const ePriceType type = prices.GetPriceType(offer.m_id);
        ScriptObject entry(*player);
        // For a mechanic who is not hired, upgradeType and upgradeStage are 0, which is also a
        // valid type, so those two mean something only together with isBought and isIdle.
        entry.Set("sCarThumbnail", onCar ? CarPicture(hired->mCar) : std::string())
            .Set("sCarBrand", onCar ? CarBrandText(hired->mCar) : std::string())
            .Set("sCarModel", onCar ? CarModelText(hired->mCar) : std::string())
            .Set("nID", offer.m_id)
            .Set("nRelCarID", onCar ? hired->mCar : -1)
            .Set("nSkill", offer.m_skill)
            .Set("nIndex", position)
            .Set("nPrice", prices.GetPrice(offer.m_id, type))
            .Set("nPriceType", static_cast<int>(type))
            .Set("nPercentDiscount", prices.GetDiscountPercent(offer.m_id, type))
            .Set("sName", FindTextOrEmpty(offer.m_nameTextId))
            .Set("sPicture", offer.m_picture)
            .Set("isBought", hired != nullptr)
            .Set("isSelected", false)
            .Set("isIdle", hired ? hired->mIdle : true)
            .Set("upgradeType", hired ? hired->mUpgType : 0)
            .Set("upgradeStage", hired ? hired->mUpgStage : 0);
        list->push(entry.Get());
    }
    // mechanicsCount is the number of hired mechanics, not the length of the list, which also
    // holds those still for sale.
    call.result->setObject(ScriptObject(*player)
                               .Set("mechanics", list)
                               .Set("mechanicsCount", static_cast<int>(mechanics.GetMechanics().size()))
                               .Get());
}

void AddNewMechanic(const swfplayer::FunctionCall& call)
{
    // A mechanic is hired once: a second record of the same id would be one mechanic counted twice.
    const int id = call.arg(0).toInt();
    const bool added = !Mechanics().HasMechanic(id);
    // Nothing is charged on this path; paying for a mechanic is the work of BuyNewMechanic.
    if (added)
        Mechanics().AddMechanic(id, false);
    call.result->setBool(added);
}

// Checks everything first, then takes the money, adds the mechanic and saves. A refusal returns
// before any money is spent or any mechanic is added.
void BuyNewMechanic(const swfplayer::FunctionCall& call)
{
    const int id = call.arg(0).toInt();
    MechanicsManager& mechanics = Mechanics();
    const CTemplateMechanic& offer = mechanics.GetMechanicTemplate(id);
    const PriceManager& prices = PriceManager::GetInstance();
    const ePriceType type = prices.GetPriceType(id);
    const int basePrice = prices.GetBasePrice(id, type);
    const int price = prices.GetPrice(id, type);
    const bool inCoins = type == ePriceType::Coins;

    KeepPurchaseTracking();
    // Only the templates of the game data are for hire, and a hired mechanic is not sold again.
    PlayerProfile& profile = GetCurrentProfile();
    // The template lookup returns a reference for whatever id is passed, so comparing the ids is
    // what detects an unknown one. The sign test must precede the cast: a price of -1 would turn
    // into 4294967295 as an unsigned number.
    if (offer.m_id != id || mechanics.HasMechanic(id) || price < 0 ||
        !profile.CanAffordAmount(static_cast<uint32_t>(price), inCoins))
    {
        call.result->setBool(false);
        return;
    }

    SoundManager::GetInstance().PlaySound("ev_sfx_menu_buy_upgrade");
    profile.TrySpendAmountSilently(static_cast<uint32_t>(price), inCoins);
    MenuFreemium::SetFreemiumBarData();
    mechanics.AddMechanic(id, false);
    // Saving comes after both the payment and the hiring, so that the stored profile holds the two
    // together.
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    call.result->setBool(true);

    menu_callbacks::PushPurchaseEvent(offer.m_string1);
    // Reports the amount saved by a discount: base price 500 and price 400 give 100. A price above
    // the base would make the difference negative, so it is held at 0.
    SetPurchaseTracking(kItemCategoryMechanic, offer.m_value4, std::max(basePrice - price, 0));
}

void GetHiredFriendForMechanicCooldown(const swfplayer::FunctionCall& call)
{
    const std::string text = FormatTimeSeconds(Mechanics().GetHiredFriendCooldown());
    // The movie receives a single space instead of an empty text.
    call.result->setString(text.empty() ? " " : text.c_str());
}

void IncrementLogInPopUpPromptCount(const swfplayer::FunctionCall&)
{
    // The count lives in the profile's stats, and ShouldPromptLogInPopUp reads it there.
    ++GetCurrentProfile().stats.MechPrompts;
}

void ShouldPromptLogInPopUp(const swfplayer::FunctionCall& call)
{
    call.result->setBool(GetCurrentProfile().stats.MechPrompts <= kMaxLogInPrompts && !IsConnectPopUpClosed());
}

void CanMechanicUpgradeOnCar(const swfplayer::FunctionCall& call)
{
    const std::vector<const Mechanic*> onCar = Mechanics().GetMechanicsOnCar(call.arg(0).toInt());
    // The first mechanic's job decides for the whole car: if it is anything but an upgrade job,
    // such as a racemod, nobody else can join. An empty car always accepts one, and the emptiness
    // test has to come first because front() needs an element.
    const bool canUpgrade = onCar.empty() || (onCar.front()->mJobType == Mechanic::kUpgradeJob &&
                                              static_cast<int>(onCar.size()) < kMaxMechanicsOnCar);
    call.result->setBool(canUpgrade);
}

void GetMechanicsCount(const swfplayer::FunctionCall& call)
{
    // The player comes from the call itself here, not from MoviePlayer(), so the answer does not
    // depend on the car-select movie being loaded.
    swfplayer::Player* player = call.getPlayer();
    if (!player)
        return;
    call.result->setObject(ScriptObject(*player)
                               .Set("mechanicsCount", static_cast<int>(Mechanics().GetMechanics().size()))
                               .Set("idleMechanicsCount", Mechanics().GetIdleMechanicsCount())
                               .Get());
}

}  // namespace carselect
