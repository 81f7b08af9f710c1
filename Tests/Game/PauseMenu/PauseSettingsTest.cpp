/*
 * Checks that pause menu settings reach the player profile and the control database, and that they
 * come back after a restart. A test applies a setting through the `igm` functions, reads it back
 * from `GetCurrentProfile()` or `DataBase`, and may call `Relaunch` to rebuild both from what was
 * saved. One test takes the longer way, through the callbacks that `MenuIGM` registers for its
 * movie.
 */
#include "Menus/Pause/PauseSettings.h"

#include "Data/DataBase.h"
#include "Game/Support/GameDataOwners.h"
#include "Menus/MenuTables.h"
#include "Menus/Pause/MenuIGM.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Support/TestFiles.h"
#include "host/Directories.h"
#include "swfplayer/core/function/ASFunction.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/core/player/Player.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>

namespace
{

/// A fresh player whose saves live in a home of its own; `Relaunch` keeps only what was saved.
class PauseSettings : public testing::Test
{
protected:
    PauseSettings()
    {
        // The home must be set before `Relaunch`, which already selects a save slot and would
        // otherwise work in another directory.
        host::SetHomeDirectory(home.Path());
        Relaunch();
    }

    ~PauseSettings() override
    {
        run.reset();
        DataBase::DestroyInstance();
    }

    void Relaunch()
    {
        // The old owners go first, then the database, and only then are new owners made, so
        // nothing held in memory can pass for a saved value. References taken from the profile or
        // the database before this call must not be used after it.
        run.reset();
        DataBase::DestroyInstance();
        run.emplace();
        ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
        ProfileSaveManager::GetInstance().ApplySettings(GetCurrentProfile());
    }

    /// The getter's object, as the movie receives it.
    swfplayer::ASValue Settings() { return swfplayer::ASValue(igm::BuildUserSettings(player)); }

    static swfplayer::ASValue Member(const swfplayer::ASValue& object, const char* name)
    {
        return object.toObject()->readMember(name);
    }

    test::TempDir home;
    std::optional<GameDataOwners> run;
    swfplayer::Player player;
};

TEST_F(PauseSettings, TheGettersObjectSetsTheSameSettingsAgainAndTheySurviveARelaunch)
{
    swfplayer::ASValue settings = Settings();
    EXPECT_EQ(Member(settings, "unitSystem").toInt(), 0);
    settings.toObject()->setMemberByName("unitSystem", swfplayer::ASValue(1.0));
    settings.toObject()->setMemberByName("bDisplayMinimap", false);
    // The whole object goes back with two members changed. The navigation line, which was not
    // touched, must still be on after the relaunch.
    igm::ApplyUserSettings(*settings.toObject());

    Relaunch();
    const swfplayer::ASValue again = Settings();
    EXPECT_EQ(Member(again, "unitSystem").toInt(), 1);
    EXPECT_FALSE(Member(again, "bDisplayMinimap").toBool());
    EXPECT_TRUE(Member(again, "bDisplayNavLine").toBool());
}

TEST_F(PauseSettings, MembersLeftOutKeepTheirSettingsAndTheOlderUnitsNameIsRead)
{
    PlayerProfile::SettingsData& stored = GetCurrentProfile().settings;
    stored.DspNavLine = false;
    stored.CamMode = 2;
    auto* partial = new swfplayer::ASObject(&player);
    const swfplayer::ASValue hold(partial);
    // This name has an extra "s" compared with the "unitSystem" that the getter writes; the setter
    // accepts both. All other members are absent, so the values stored above must stay rather than
    // fall back to defaults.
    partial->setMemberByName("unitsSystem", swfplayer::ASValue(1.0));
    igm::ApplyUserSettings(*partial);
    EXPECT_EQ(stored.Units, 1u);
    EXPECT_FALSE(stored.DspNavLine);
    EXPECT_EQ(stored.CamMode, 2);
    EXPECT_TRUE(stored.DspMap);
}

TEST_F(PauseSettings, OnlyALanguageOfTheGameIsTakenAndSaved)
{
    GetCurrentProfile().SetLanguage(Language::German);
    // An unknown name, an empty one and one with a capital letter are all refused, and the
    // language set before stays. Names are matched in lower case, as "french" below.
    for (const char* unknown : {"klingon", "", "English"})
    {
        EXPECT_FALSE(igm::ApplyLanguage(unknown)) << unknown;
        EXPECT_EQ(GetCurrentProfile().GetLanguage(), Language::German) << unknown;
    }
    EXPECT_TRUE(igm::ApplyLanguage("french"));
    // No save is requested here, so `ApplyLanguage` has to store the choice by itself.
    Relaunch();
    EXPECT_EQ(GetCurrentProfile().GetLanguage(), Language::French);
}

TEST_F(PauseSettings, AChangedControlMethodSetsTheThrottleAndSurvivesARelaunch)
{
    DataBase& controls = DataBase::GetInstance();
    // The throttle follows from the steering method: method 3 selects throttle 0 and method 1
    // selects throttle 2. Applying both in turn shows that the second value is really written.
    igm::ApplyControlMethod(3);
    EXPECT_EQ(controls.ReadInt(eDBLabel::ThrottleMethod), 0);
    igm::ApplyControlMethod(1);
    EXPECT_EQ(controls.ReadInt(eDBLabel::ThrottleMethod), 2);

    Relaunch();
    // The instance is fetched anew because `Relaunch` destroyed the one that `controls` refers to.
    EXPECT_EQ(DataBase::GetInstance().ReadInt(eDBLabel::ControlMethod), 1);
    EXPECT_EQ(DataBase::GetInstance().ReadInt(eDBLabel::ThrottleMethod), 2);
}

TEST_F(PauseSettings, TheSensitivitySliderIsStoredInvertedAndLimited)
{
    struct Case
    {
        int slider;
        double stored;
        double shown;
    };
    // The stored value is 100 minus the slider, and the getter turns it round again. Below the
    // range the slider counts as 0, so -20 is stored as 100; above it the middle is taken, so 150
    // is stored as 50 and not as 0.
    for (const Case c : {Case{100, 0.0, 100.0}, Case{0, 100.0, 0.0}, Case{150, 50.0, 50.0}, Case{-20, 100.0, 0.0}})
    {
        igm::ApplySensitivitySlider(c.slider);
        EXPECT_EQ(DataBase::GetInstance().ReadDouble(eDBLabel::Sensitivity), c.stored) << c.slider;
        const swfplayer::ASValue data(igm::BuildControlData(player));
        EXPECT_EQ(Member(data, "nControlSensitivity").toNumber(), c.shown) << c.slider;
    }
}

TEST_F(PauseSettings, AnAssistChangeLeavesThePresetForThePlayersOwnLevels)
{
    PlayerProfile::SettingsData& stored = GetCurrentProfile().settings;
    ASSERT_EQ(stored.DASetting, 1);
    igm::ApplyAssistLevel(true, 100);
    EXPECT_EQ(stored.DASetting, 0) << "also when the level does not change";
    // The flag picks the assist: true for braking, false for steering. Only the low byte of the
    // level counts, so 296 becomes 296 - 256 = 40, and the braking level stays at 100.
    igm::ApplyAssistLevel(false, 256 + 40);
    EXPECT_EQ(stored.DASteer, 40);
    EXPECT_EQ(stored.DABreaks, 100);
}

TEST_F(PauseSettings, TheRaceCountsItsTimeForTheMethodChosenAndNotesANewSensitivity)
{
    PlayerProfile::OnlineData& statistics = GetCurrentProfile().online;
    DataBase& controls = DataBase::GetInstance();
    // Adding one and wrapping at 4 gives a valid method that differs from the current one,
    // whatever the default is.
    const int method = (controls.ReadInt(eDBLabel::ControlMethod) + 1) % 4;
    statistics.ChngSens = false;
    igm::ApplyControlMethod(method);
    EXPECT_EQ(statistics.CurSch, method);
    EXPECT_TRUE(statistics.ChngSens);
    statistics.ChngSens = false;
    igm::ApplyControlMethod(method);
    EXPECT_FALSE(statistics.ChngSens) << "the method did not change";

    // The slider stores 100 minus its value.
    const int slider = 100 - static_cast<int>(controls.ReadDouble(eDBLabel::Sensitivity));
    // This slider value maps back to exactly the stored sensitivity, so applying it is no change
    // and the flag must stay clear.
    igm::ApplySensitivitySlider(slider);
    EXPECT_FALSE(statistics.ChngSens) << "the sensitivity did not change";
    igm::ApplySensitivitySlider(slider + 10);
    EXPECT_TRUE(statistics.ChngSens);
}

TEST_F(PauseSettings, TheMoviesSettersHandTheirArgumentToTheSettings)
{
    MenuIGM menu(GetMenuMovieDesc(kMovieIGM));
    menu.RegisterCallbacks();
    const auto call = [this](const char* name, swfplayer::ASValue argument) {
        swfplayer::ASValue function;
        // The lookup uses the table of built-in members that `RegisterCallbacks` filled, so a
        // misspelt or unregistered name fails here. The assertion leaves only this lambda; the
        // test itself goes on.
        ASSERT_TRUE(swfplayer::getBuiltinMember(swfplayer::BuiltinTable::Object, name, &function)) << name;
        swfplayer::callFunction(&player, function, swfplayer::ASValue(), std::span(&argument, 1), name);
    };
    PlayerProfile::SettingsData& stored = GetCurrentProfile().settings;
    DataBase& controls = DataBase::GetInstance();

    call("CBCsetControlMethod", 1.0);
    EXPECT_EQ(controls.ReadInt(eDBLabel::ControlMethod), 1);
    call("CBCsetControlSensitivity", 150.0);
    EXPECT_EQ(controls.ReadDouble(eDBLabel::Sensitivity), 50.0);
    // Numbers arrive from the movie as doubles. 296 and 286 lose their upper byte on the way to
    // the profile and become 40 and 30.
    call("CBCsetControlSteeringAssist", 256.0 + 40.0);
    call("CBCsetControlBreakingAssist", 256.0 + 30.0);
    EXPECT_EQ(stored.DASteer, 40);
    EXPECT_EQ(stored.DABreaks, 30);
    call("CBSsetMasterVolume", 50.0);
    call("CBSsetMusicVolume", 40.0);
    call("CBSsetEngineVolume", 30.0);
    call("CBSsetEffectsVolume", 20.0);
    EXPECT_FLOAT_EQ(stored.MasterVol, 0.5f);
    EXPECT_FLOAT_EQ(stored.MusicVol, 0.4f);
    EXPECT_FLOAT_EQ(stored.EngVol, 0.3f);
    EXPECT_FLOAT_EQ(stored.SFXVol, 0.2f);
    call("CBSenableVoiceover", false);
    EXPECT_FALSE(stored.VOEnable);
    call("CBSsetIGMPlaylist", 2.0);
    EXPECT_EQ(stored.PListId, 2);
}

TEST(PauseVolumes, PercentsBecomeVolumesBetweenNoneAndFull)
{
    // Percents outside 0 to 100 are limited before the division: 150 gives 1.0 and -5 gives 0.0.
    for (const auto& [percent, volume] : {std::pair{150, 1.0f}, {-5, 0.0f}, {50, 0.5f}, {100, 1.0f}, {0, 0.0f}})
        EXPECT_FLOAT_EQ(igm::VolumeFromPercent(percent), volume) << percent;
}

}  // namespace
