/*
 * Builds display names from the string table. Lookups go through two helpers that turn a missing
 * string manager or a null text into an empty string, so the name builders can join their results
 * without checks.
 */
#include "Profile/ProfileTexts.h"

#include "App/Text/StringManager.h"
#include "Data/CarManager.h"

namespace
{

// Indexed by upgrade category, so the order must match the category numbers.
constexpr std::array<int32_t, kUpgradePartCount> kUpgradeCategoryTexts = {MakeTextId(3, 70), MakeTextId(3, 67),
                                                                          MakeTextId(3, 69), MakeTextId(3, 68)};
constexpr int32_t kStageText = MakeTextId(3, 88);

}  // namespace

std::string GetTextOrEmpty(int32_t textId)
{
    const char* text = g_stringManager ? g_stringManager->GetText(textId) : nullptr;
    return text ? text : "";
}

std::string FindTextOrEmpty(int32_t textIndex)
{
    const char* text = g_stringManager ? g_stringManager->FindText(textIndex) : nullptr;
    return text ? text : "";
}

std::string GetCarDisplayName(int32_t carId)
{
    const CTemplateRaceCar& car = CarManager::GetInstance().GetCar(carId);
    return FindTextOrEmpty(car.m_brandTextId) + ' ' + FindTextOrEmpty(car.m_modelTextId);
}

std::string GetUpgradeDisplayName(int32_t category, int32_t stage)
{
    // A category outside the table falls back to kNoText instead of indexing past the end; the
    // stage is still appended.
    const int32_t categoryText =
        category >= 0 && category < kUpgradePartCount ? kUpgradeCategoryTexts[category] : kNoText;
    return GetTextOrEmpty(categoryText) + ' ' + GetTextOrEmpty(kStageText) + ' ' + std::to_string(stage);
}
