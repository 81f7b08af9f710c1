// A car's four displayed figures with chosen upgrade stages and boosts, and its power rating. Only the game data is
// read; nothing changes.

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Profile/Crew/CrewManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/object/ASObject.h"

#include <array>

namespace
{

using namespace menu_callbacks;

constexpr float kPercent = 0.01f;
/// Lifts each figure so that the movie's two decimals round instead of cutting.
constexpr float kDisplayRounding = 0.005f;
constexpr int kNoBoost = -1;

/// The figures as the dealer shows them: km/h, s, m and a cornering rating.
struct CarFigures
{
    int topSpeed = 0;
    float accTo100 = 0.0f;
    float brakingDistance = 0.0f;
    float cornering = 0.0f;
};

/// The elements of an array member; empty when there is none or it is no array.
std::vector<int> IntArrayMember(swfplayer::ASObject& object, const char* name, bool* present = nullptr)
{
    swfplayer::ASValue value;
    const bool found = object.getMember(name, value);
    if (present)
        *present = found;
    std::vector<int> elements;
    if (const auto* array = value.to<swfplayer::ASArray>())
        for (const swfplayer::ASValue& element : array->getElements())
            elements.push_back(element.toInt());
    return elements;
}

/// The percent that the stage of one category adds to its own figure; 0 for stage 0.
float UpgradePercent(UpgradeType category, int stage)
{
    if (stage == 0)
        return 0.0f;
    const CComponentUpgradeComponent& upgrade = GameDataManager::GetInstance().GetUpgrade(category, stage);
    switch (category)
    {
    case UpgradeType::Engine: return static_cast<float>(upgrade.m_value1);
    case UpgradeType::Brakes: return static_cast<float>(upgrade.m_value3);
    case UpgradeType::Suspension: return static_cast<float>(upgrade.m_value4);
    case UpgradeType::Gearbox: return static_cast<float>(upgrade.m_value2);
    default: return 0.0f;
    }
}

/// Missing stages count as 0.
CarFigures ApplyUpgrades(const CTemplateRaceCar& car, const std::vector<int>& stages, float tierFactor)
{
    std::array<float, kUpgradePartCount> percent{};
    for (size_t category = 0; category < percent.size() && category < stages.size(); ++category)
        percent[category] = UpgradePercent(static_cast<UpgradeType>(category), stages[category]);
    const auto gain = [&](UpgradeType category) {
        return tierFactor * (percent[static_cast<size_t>(category)] * kPercent);
    };
    return {
        .topSpeed = static_cast<int>(static_cast<float>(car.m_visualTopSpeed) * (1.0f + gain(UpgradeType::Gearbox))),
        .accTo100 = car.m_visualAccTo100 * (1.0f - gain(UpgradeType::Engine)),
        .brakingDistance = car.m_visualBrakingDistance * (1.0f - gain(UpgradeType::Brakes)),
        .cornering = car.m_visualCornering * (1.0f + gain(UpgradeType::Suspension)),
    };
}

/// The boosts' gains add up; together they multiply the upgraded figures. Unknown boosts add nothing.
CarFigures ApplyBoosts(CarFigures figures, const std::vector<int>& boostIds, float tierFactor)
{
    float topSpeed = 1.0f, acceleration = 1.0f, braking = 1.0f, cornering = 1.0f;
    const CrewManager& crew = GameDataManager::GetInstance().GetCrewManager();
    for (const int id : boostIds)
    {
        const CTemplateBoost* boost = id == kNoBoost ? nullptr : crew.FindBoost(id);
        if (!boost)
            continue;
        topSpeed += tierFactor * (boost->m_topSpeedBonus * kPercent);
        acceleration -= tierFactor * (boost->m_accelerationBonus * kPercent);
        braking -= tierFactor * (boost->m_brakingBonus * kPercent);
        cornering += tierFactor * (boost->m_corneringBonus * kPercent);
    }
    figures.topSpeed = static_cast<int>(static_cast<float>(figures.topSpeed) * topSpeed);
    figures.accTo100 *= acceleration;
    figures.brakingDistance *= braking;
    figures.cornering *= cornering;
    return figures;
}

/// arg 0: {"carId", "upgrArr": four stages, "boostsArr": boost ids, optional}. An unknown car, or an argument that
/// is not an object, leaves the answer undefined.
void GetCarVisualStats(const FunctionCall& fn)
{
    swfplayer::ASObject* request = ObjectArg(fn, 0);
    const CarManager& cars = CarManager::GetInstance();
    const int carIndex = request ? cars.GetCarIndex(IntMember(*request, "carId")) : -1;
    if (carIndex < 0)
        return;
    const CTemplateRaceCar& car = cars.GetCarAt(carIndex);
    const float tierFactor = GameDataManager::GetInstance().GetTierFloat4(car.m_tier);

    CarFigures figures = ApplyUpgrades(car, IntArrayMember(*request, "upgrArr"), tierFactor);
    bool hasBoosts = false;
    const std::vector<int> boosts = IntArrayMember(*request, "boostsArr", &hasBoosts);
    if (hasBoosts)
        figures = ApplyBoosts(figures, boosts, tierFactor);

    swfplayer::ASObject* answer = Answer(fn);
    answer->setMember("visualTopSpeedKMH", static_cast<int>(static_cast<float>(figures.topSpeed) + kDisplayRounding));
    answer->setMember("visualAccTo100", figures.accTo100 + kDisplayRounding);
    answer->setMember("visualBrakingDistance", figures.brakingDistance + kDisplayRounding);
    answer->setMember("visualCornering", figures.cornering + kDisplayRounding);
}

void GetCarRating(const FunctionCall& fn)
{
    *fn.result = CarManager::GetInstance().GetCarPower(IntArg(fn, 0));
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGGetCarVisualStats", GetCarVisualStats},
    {"CBGetCarRating", GetCarRating},
};

}  // namespace

void RegisterMenuCarStatsCallbacks()
{
    Register(kCallbacks);
}
