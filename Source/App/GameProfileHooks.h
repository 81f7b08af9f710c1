#pragma once

#include "Sound/SoundProfileHooks.h"

/// What the profile and the economy ask of the application: the system's language, the time since the activation,
/// where the game is, and the race's set-up and the player's car.
class GameProfileHooks : public SoundProfileHooks
{
public:
    Language GetSystemLanguage() const override;
    int64_t GetElapsedTimeMs() const override;
    bool IsInMenus() const override;
    bool IsMenuSceneShown() const override;
    Race GetRace() const override;
    PlayerCar GetPlayerCar() const override;
    void SetPlayerCarSettings(const CarSettings& settings) override;
};
