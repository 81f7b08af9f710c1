/*
 * Hands out gifts of currency, cars and crew items. GiveItem resolves a name, either to a currency
 * or through the catalogue to an id and a category, and GiveAward picks the grant by category.
 * Each grant makes its change first, then has the profile saved, and only then shows its popup.
 */
#include "Profile/Economy/PriceManager.h"

#include "App/Core/SharedKeys.h"
#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Data/GameDataManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"

namespace
{

constexpr int32_t kCurrencyGiftText = MakeTextId(3, 0xAF);  ///< Takes the amount and a picture
constexpr int32_t kAwardText = MakeTextId(3, 0x186);

std::string MakeAwardMessage(const std::string& awardName)
{
    std::string message = GetTextOrEmpty(kAwardText);
    ReplaceFirst(message, "$award_name", awardName);
    return message;
}

// Any currency other than coins or cash adds nothing and shows no popup; the save and the bar
// update still run.
void GiveCurrency(ePriceType currency, int32_t quantity)
{
    const bool isCoins = currency == ePriceType::Coins;
    const bool isCash = currency == ePriceType::Cash;
    if (isCoins || isCash)
        GetCurrentProfile().AddCurrency(isCoins ? quantity : 0, isCash ? quantity : 0, true, true);

    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    ProfileMenuHooks::Get().SetFreemiumBarData();

    if (isCoins || isCash)
    {
        const std::string icon =
            MakeImageTag(isCoins ? SharedKeys::RewardIcons::kCoins : SharedKeys::RewardIcons::kCash, "");
        ProfileMenuHooks::Get().ShowMessagePopup(
            FillFormat(GetTextOrEmpty(kCurrencyGiftText), {std::to_string(quantity), icon}));
    }
}

void GiveCar(int32_t carId, bool offerButton)
{
    PlayerProfile& profile = GetCurrentProfile();
    PlayerProfile::CarsData* car = profile.GetCarData(carId);
    // A car whose St is already set stops here, so a repeated gift adds no second garage slot,
    // save or popup.
    if (!car || car->St)
        return;
    car->St = true;
    profile.AddGarageSlot(carId);
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    ProfileMenuHooks::Get().ShowCarGiftPopup(MakeAwardMessage(GetCarDisplayName(carId)), carId, offerButton);
}

void GiveCrewItem(int32_t crewItemId, bool offerButton)
{
    CrewManager& crew = GameDataManager::GetInstance().GetCrewManager();
    const CTemplateCrewItem* item = crew.GetCrewItem(crewItemId);
    // Tested before hiring, so an unknown or unhireable item changes nothing, and item can be
    // dereferenced for the popup.
    if (!item || !crew.CanHireCrewItem(crewItemId, false))
        return;
    crew.HireCrewMember(crewItemId, CrewManager::kBought, "");
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    ProfileMenuHooks::Get().ShowBoostGiftPopup(MakeAwardMessage(FindTextOrEmpty(item->m_titleTextId)), offerButton);
}

}  // namespace

void PriceManager::GiveItem(const std::string& name, int32_t quantity)
{
    // Currency names win over catalogue names. The quantity counts only for a currency, and a name
    // found in neither place is ignored.
    if (const std::optional<ePriceType> currency = FindPriceType(name))
        GiveCurrency(*currency, quantity);
    else if (m_itemIds.contains(name))
        GiveAward(GetIdForName(name), GetCategory(name));
}

void PriceManager::GiveAward(int32_t id, std::string_view category)
{
    // The popups get their button only while the menu scene is shown and no race is running.
    // Categories other than the two below grant nothing.
    const bool offerButton = ProfileGameHooks::Get().IsMenuSceneShown() && !m_raceInProgress;
    if (IsCategoryOf(category, eItemKind::Car))
        GiveCar(id, offerButton);
    else if (IsCategoryOf(category, eItemKind::CrewItem))
        GiveCrewItem(id, offerButton);
}
