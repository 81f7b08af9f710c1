/*
 * Reads the car drawing options by name, converts the distances and keeps the result in one
 * variable that callers share by const reference.
 */
#include "Render/Car/CarRenderSettings.h"

#include "GameOptions/GameOptions.h"

namespace
{

CarRenderSettings g_settings;

// Squaring the limits once lets a caller compare them with a squared distance and spare the square
// root: the default 200 m is kept as 40000 m². The sign is lost, so -50 counts as 50.
float Squared(float metres)
{
    return metres * metres;
}

}  // namespace

void InitCarRenderSettings()
{
    g_settings.noneDistanceSq = Squared(GameOptions::GetFloatValue("car_lod_none_distance", 200.0f));
    g_settings.boxDistanceSq = Squared(GameOptions::GetFloatValue("car_lod_box_distance", 100.0f));
    g_settings.lowDistanceSq = Squared(GameOptions::GetFloatValue("car_lod_low_distance", 50.0f));
    g_settings.midDistanceSq = Squared(GameOptions::GetFloatValue("car_lod_mid_distance", 40.0f));
    g_settings.detailDistanceSq = Squared(GameOptions::GetFloatValue("car_detail_lod_distance", 20.0f));
    g_settings.gameplayCarLod = GameOptions::GetIntValue("gameplay_car_lod", CarRenderSettings::kFixedLod);
    g_settings.menuCarLod = GameOptions::GetIntValue("menu_car_lod", CarRenderSettings::kFixedLod);
    g_settings.useDamageScratches = GameOptions::GetBoolValue("use_car_damage_scratches", false);
}

const CarRenderSettings& GetCarRenderSettings()
{
    return g_settings;
}
