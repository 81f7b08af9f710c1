#pragma once

#include "App/Text/Language.h"
#include "Data/GameEnums.h"
#include "Profile/TutorialStep.h"

#include <cstdint>
#include <string>

struct CarSettings;

/// What the profile and the economy need of the application, the race and the sound. The game installs a subclass at
/// start-up; the defaults describe a silent game that sits in its menus.
class ProfileGameHooks
{
public:
    /// How the coming, running or just finished race is set up and how it ended.
    struct Race
    {
        RaceType raceType = RaceType::Qualification;
        int32_t eventId = -1;
        int32_t trackIndex = -1;  ///< In the track list
        int32_t racerCount = 0;   ///< The player included
        int32_t finishingPlace = 0;
        int32_t dailyRaceType = 0;  ///< 0 to 2
        bool isDailyRace = false;
        bool isCampaign = false;
        bool succeeded = false;
    };

    /// The local player's car in the current frame.
    struct PlayerCar
    {
        int32_t carId = -1;
        int32_t place = 0;  ///< 1 is first
        int32_t raceTimeMs = 0;
        float stepDistance = 0.0f;   ///< m, covered in the last physics step
        float lateralOffset = 0.0f;  ///< m from the navigation line, signed
        float headingToLine = 0.0f;  ///< rad, signed
        float brakingAssist = 0.0f;
        float steeringAssist = 0.0f;
        bool isOnAsphalt = true;  ///< The ground surface code is 4
    };

    virtual ~ProfileGameHooks() = default;

    static ProfileGameHooks& Get();
    /// The caller keeps ownership; null brings the defaults back.
    static void Install(ProfileGameHooks* hooks);

    virtual Language GetSystemLanguage() const { return Language::English; }
    /// Since the application started.
    virtual int64_t GetElapsedTimeMs() const { return 0; }
    /// Neither loading nor racing.
    virtual bool IsInMenus() const { return true; }
    virtual bool IsMenuSceneShown() const { return true; }

    virtual Race GetRace() const { return {}; }
    virtual PlayerCar GetPlayerCar() const { return {}; }
    /// Stores the settings in the local player's slot.
    virtual void SetPlayerCarSettings(const CarSettings&) {}

    /// While this is false the sound calls below are not made.
    virtual bool IsSoundReady() const { return false; }
    virtual float GetGroupVolume(const char* /*group*/) const { return 0.0f; }
    virtual void SetGroupVolume(const char* /*group*/, float /*volume*/, float /*fadeSeconds*/) {}
    /// These two take effect at once.
    virtual void SetEngineLevel(float) {}
    virtual void SetEffectsLevel(float) {}
    virtual bool AreVoiceOversEnabled() const { return true; }
    virtual void SetVoiceOversEnabled(bool) {}
    virtual void SetSelectedMusicTrack(int32_t) {}
    /// Not forced: it yields to a voice-over that is already queued.
    virtual void PlayVoiceOver(const char* /*event*/) {}
};

/// What the profile and the economy tell the menus. The menus install a subclass; by default nothing is shown.
class ProfileMenuHooks
{
public:
    /// A pop-up of the currency bar that has an OK button only.
    struct PopUp
    {
        std::string name;
        std::string okText;
        std::string okHandler;  ///< Name of a menu callback
        std::string body;
        int32_t kind = 0;
        std::string negativeAction;  ///< Name of a menu callback
    };

    virtual ~ProfileMenuHooks() = default;

    static ProfileMenuHooks& Get();
    /// The caller keeps ownership; null brings the defaults back.
    static void Install(ProfileMenuHooks* hooks);

    /// The currency bar's calls of the same names.
    virtual void SetFreemiumBarData() {}
    virtual void ShowPopUpNEC(int32_t /*missingCoins*/, int32_t /*valueInCash*/) {}
    virtual void ShowPopUpNotEnoughCash(int32_t /*missingCash*/) {}
    virtual void ShowCarGiftPopup(const std::string& /*message*/, int32_t /*carId*/, bool /*offerButton*/) {}
    virtual void ShowBoostGiftPopup(const std::string& /*message*/, bool /*offerButton*/) {}
    virtual void ShowAchievement(int32_t /*id*/) {}
    virtual void CreatePopUp(const PopUp&) {}
    virtual void ClosePopUp(const std::string& /*name*/) {}
    /// An inbox-style message.
    virtual void ShowMessagePopup(const std::string& /*message*/) {}
    /// The refund alert of a purchase whose online operation failed: its text and the amount given back.
    virtual void ShowAlertboxRefund(const std::string& /*text*/, int32_t /*amount*/, bool /*coins*/) {}

    /// The race HUD's calls of the same names.
    virtual void ShowDynamicXP(int32_t /*slot*/, int32_t /*coins*/) {}
    virtual void ClearDynamicXPPopUps() {}

    /// Makes the car dealer show the current prices.
    virtual void OnCarSwitch() {}
    /// Calls "setPromosOnUpgradeAndPaintButtons" on "menu_carselect" when the garage movie is loaded.
    virtual void RefreshUpgradeButtons() {}
    virtual void RefreshDailyRaceMenu() {}
    /// Sets the step's flag in the current profile. The menus also let the tutorial react.
    virtual void SetTutorialStepDone(TutorialStep step);
};
