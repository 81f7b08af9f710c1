/*
 * Runs the game's profile, data and online parts in a test process, without a network, on a
 * temporary home and a clock that stands still. The fixture points the host at the home, installs
 * the fake game as the hooks and then builds a run, which loads the fixture data and selects the
 * device's save slot. Restarting replaces the run, while the home, the clock and the fake game
 * stay. Frames advance the game by a fixed step, apart from the clock.
 */
#pragma once

#include "App/Device/LocalNotificationManager.h"
#include "App/Text/StringManager.h"
#include "Data/DataBase.h"
#include "Game/Support/GameDataOwners.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Online/CChallengeManager.h"
#include "Online/CClanManager.h"
#include "Online/COnlineManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/Crew/TimersManager.h"
#include "Profile/ProfileHooks.h"
#include "cvwebtools/Json.h"
#include "host/Clock.h"
#include "host/Directories.h"
#include "host/Log.h"

#include <gmock/gmock.h>

/// A game and menus whose facts a test sets, and which note what they are told to show.
struct FakeGame : ProfileGameHooks, ProfileMenuHooks
{
    bool IsInMenus() const override { return inMenus; }
    Race GetRace() const override { return race; }
    PlayerCar GetPlayerCar() const override { return car; }

    void ShowPopUpNEC(int32_t coins, int32_t cash) override
    {
        shown.push_back(std::to_string(coins) + " coins for " + std::to_string(cash));
    }
    void ShowCarGiftPopup(const std::string& message, int32_t, bool) override { shown.push_back(message); }
    void ShowMessagePopup(const std::string& message) override { shown.push_back(message); }
    void CreatePopUp(const PopUp& popUp) override { shown.push_back(popUp.name + ": " + popUp.body); }
    void ShowAchievement(int32_t id) override { achievements.push_back(id); }

    bool inMenus = true;
    Race race;
    PlayerCar car;
    std::vector<std::string> shown;
    std::vector<int32_t> achievements;
};

/// One run of the game with no network, from start-up to exit.
struct GameRun : GameDataOwners
{
    // Strings and data are loaded before the save slot is selected, because loading a save
    // completes it against the game data.
    GameRun()
    {
        fileSystem.AddFixtures("data");
        StringManager::Create(fileSystem);
        EXPECT_TRUE(g_stringManager->SetLanguageAndLoadAll(Language::English));
        EXPECT_TRUE(data.Create(fileSystem));
        cars.Finalize();
        ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
        COnlineManager::GetInstance().initOnlineServices();
    }

    // The body of a destructor runs before the members go, so these singletons end while the file
    // system they were created from still exists.
    ~GameRun()
    {
        StringManager::Destroy();
        DataBase::DestroyInstance();
        COnlineManager::DestroyInstance();
        CChallengeManager::DestroyInstance();
        CClanManager::DestroyInstance();
    }

    test::MemoryFileSystem fileSystem;
    TimersManager timers;
    LocalNotificationManager notifications;
};

/// A new player, with the economy of fixtures.py and a clock that stands still.
class ProfileTest : public testing::Test
{
protected:
    ProfileTest()
    {
        // The home and the hooks come before the run, whose start already looks for a save under
        // the home.
        host::SetHomeDirectory(home.Path());
        ProfileGameHooks::Install(&game);
        ProfileMenuHooks::Install(&game);
        Restart();
    }

    ~ProfileTest() override
    {
        // The hooks point at a member of this object, so they are taken out before it is
        // destroyed.
        ProfileGameHooks::Install(nullptr);
        ProfileMenuHooks::Install(nullptr);
    }

    /// Only what has been saved survives.
    void Restart() { run.emplace(); }

    // Each frame passes 100 ms to the updates, so three frames make 300 ms of game time, but the
    // host's clock does not move.
    void RunFrames(int count)
    {
        while (count-- > 0)
        {
            Saves().Update(kFrameMs);
            COnlineManager::GetInstance().update(kFrameMs);
            run->data.UpdateMechanics();
        }
    }

    static PlayerProfile& Profile() { return GetCurrentProfile(); }
    static ProfileSaveManager& Saves() { return ProfileSaveManager::GetInstance(); }

    static Json::Value ParseJson(std::string_view text)
    {
        Json::Value document;
        EXPECT_TRUE(cvwebtools::json::Parse(text, document)) << text;
        return document;
    }

    static constexpr int kFrameMs = 100;

    host::LogCapture log;
    host::ManualClock clock{1371751200};  ///< 2013-06-20 18:00:00 UTC
    test::TempDir home;
    FakeGame game;
    // Declared last so that it is destroyed first, while the clock, the home and the fake game are
    // still there. Emplacing a new run ends the old one before the new one starts.
    std::optional<GameRun> run;
};
