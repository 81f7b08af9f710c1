// How the dealer and the garage describe a car: its make, model, specification, ratings, price, promotion and
// picture. Nothing changes.

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"
#include "Render/Nodes/CarThumbnail.h"
#include "swfplayer/core/object/ASObject.h"

namespace
{

using namespace menu_callbacks;

/// The movies number the tiers of the dealer's tabs from the first that is sold.
constexpr int kFirstDealerTier = 2;
constexpr int kDealerTierTabs = 6;

/// Null for an id that no car has; the answer then stays undefined.
const CTemplateRaceCar* FindCar(int carId)
{
    // The lookup goes from id to index to record, and a negative index is caught before GetCarAt
    // sees it. The caller gets a pointer to the manager's own record, to be read and not kept or
    // freed.
    const CarManager& cars = CarManager::GetInstance();
    const int index = cars.GetCarIndex(carId);
    return index < 0 ? nullptr : &cars.GetCarAt(index);
}

// Joins two sources in one object: the car's record for what it is, and the price lookup for what
// it costs now. The member names are what the scripts read, so renaming one here means changing
// the movies too.
void GetCarData(const FunctionCall& fn)
{
    const CTemplateRaceCar* car = FindCar(IntArg(fn, 0));
    // Returning before Answer is called is what leaves the result undefined; an object made
    // earlier would reach the movie empty.
    if (!car)
        return;
    // Looked up once, so that price, old price, percent and time left in the answer all belong to
    // the same moment.
    const CarPriceInfo price = GameDataManager::GetInstance().GetCarPriceInfo(car->m_id);
    // A rebate too small to show as a percent still shows as 1.
    const int discount = price.price != price.basePrice && price.discountPercent < 1 ? 1 : price.discountPercent;

    swfplayer::ASObject* answer = Answer(fn);
    answer->setMember("id", car->m_id);
    answer->setMember("strBrand", FindTextOrEmpty(car->m_brandTextId).c_str());
    answer->setMember("brandId", car->m_brandId);
    answer->setMember("strModel", FindTextOrEmpty(car->m_modelTextId).c_str());
    answer->setMember("year", car->m_year);
    answer->setMember("HP", car->m_hp);
    answer->setMember("maxHP", car->m_maxHp);
    answer->setMember("tier", car->m_tier);
    answer->setMember("drivetrain", static_cast<int>(car->m_drivetrain));
    answer->setMember("weight", car->m_weight);
    // There is no flag for this in the answer's source: a car counts as having a racemod when its
    // alternative model name is not empty.
    answer->setMember("hasRacemod", !car->m_altModelName.empty());
    answer->setMember("brakes", car->m_brakes);
    answer->setMember("acceleration", car->m_acceleration);
    answer->setMember("handling", car->m_handling);
    answer->setMember("topSpeed", car->m_topSpeed);
    answer->setMember("brakesMax", car->m_brakesMax);
    answer->setMember("accelerationMax", car->m_accelerationMax);
    answer->setMember("handlingMax", car->m_handlingMax);
    answer->setMember("topSpeedMax", car->m_topSpeedMax);
    // The price type from the car's record, while "priceType" below is the one that goes with the
    // current price; the two are sent separately because they can differ.
    answer->setMember("priceTypeTmpl", static_cast<int>(car->m_priceType));
    answer->setMember("price", price.price);
    answer->setMember("oldPrice", price.basePrice);
    answer->setMember("priceType", static_cast<int>(price.priceType));
    // At a price of 995 instead of 1000 and a percent of 0, this sends 1. With equal prices a
    // percent of 0 stays 0, so no rebate is shown.
    answer->setMember("percentDiscount", discount);
    answer->setMember("timeRemainingPromotion", price.promotionSecondsLeft);
    answer->setMember("promoDesc", price.promotionText.c_str());
}

void GetCarPrice(const FunctionCall& fn)
{
    // Asks by id without FindCar, so the movie gets an object whatever the id. The percent is
    // passed on as it is, without the raise to 1 that GetCarData makes.
    const CarPriceInfo price = GameDataManager::GetInstance().GetCarPriceInfo(IntArg(fn, 0));
    swfplayer::ASObject* answer = Answer(fn);
    answer->setMember("price", price.price);
    answer->setMember("oldPrice", price.basePrice);
    answer->setMember("priceType", static_cast<int>(price.priceType));
    answer->setMember("percentDiscount", price.discountPercent);
}

void GetPromotionTimeLeft(const FunctionCall& fn)
{
    *fn.result = GameDataManager::GetInstance().GetCarPriceInfo(IntArg(fn, 0)).promotionSecondsLeft;
}

/// Tabs 0-5 are tiers 2-7; any later tab asks about tier 0.
void HasPromotionOfTier(const FunctionCall& fn)
{
    const int tab = IntArg(fn, 0);
    // May be null, in which case the answer is false. Otherwise tab 3, for example, asks about
    // tier 5.
    const PriceManager* prices = PriceManager::FindInstance();
    *fn.result = prices && prices->HasUnownedDiscountedCarOfTier(tab < kDealerTierTabs ? tab + kFirstDealerTier : 0);
}

void GetCarModelName(const FunctionCall& fn)
{
    // An unknown id sets no result, so the script sees undefined and not an empty name.
    if (const CTemplateRaceCar* car = FindCar(IntArg(fn, 0)))
        *fn.result = FindTextOrEmpty(car->m_modelTextId).c_str();
}

/// A car the player never had shows in its first paint.
void GetCarThumbnail(const FunctionCall& fn)
{
    const int carId = IntArg(fn, 0);
    // Null when the profile has no record of the car; colour 0 then stands in below.
    const PlayerProfile::CarsData* record = GetCurrentProfile().GetCarData(carId);
    std::string path;
    MakeCarThumbnailPath(path, carId, record ? record->Clr : 0, static_cast<int>(CarPictureKind::Garage));
    *fn.result = path.c_str();
}

// The movies call by the names in quotes, so those must stay as they are, while the C++ functions
// can be renamed freely.
constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGGetCarThumbnail", GetCarThumbnail},           {"CBGGetCarData", GetCarData},
    {"CBGGetPromotionTimeLeft", GetPromotionTimeLeft}, {"CBGGetCarModelName", GetCarModelName},
    {"CBHasPromotionOfTier", HasPromotionOfTier},      {"CBGGetCarPrice", GetCarPrice},
};

}  // namespace

// The movies can call these functions only once this has run.
void RegisterMenuCarDataCallbacks()
{
    Register(kCallbacks);
}
