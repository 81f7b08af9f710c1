/*
 * Checks the game's music and voice-overs by the tones in the output: each track, line and effect
 * has its own frequency, so a test can tell what is playing and how loud. A voice-over lowers
 * music and effects for as long as it speaks and then lets them rise again. That lowering
 * multiplies the player's own volumes and must never replace them, neither in a save nor after a
 * change in the middle of a line.
 */
#include "Profile/ProfileSaveManager.h"
#include "Sound/SoundProfileHooks.h"
#include "SoundTest.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

using Tracks = SoundTest;
using VoiceOvers = SoundTest;

// Heard as 300 Hz; the menu's track is 200 Hz and the selected one 400 Hz.
constexpr int kElectro = 2;
// 10 to the power of -10/20, the amplitude factor for 10 dB less.
constexpr double kMinus10Db = 0.316;

TEST_F(Tracks, AFinishedOneRestartsAndAStoppedOneDoesNot)
{
    Music().PlayMenuTrack(true, 0.0f);
    EXPECT_THAT(Heard(2.6), ElementsAre(200));
    Sounds().StopAll(0.0f, true);
    // The first 0.2 s are left out, so that the end of the stopped sound does not count.
    EXPECT_EQ(test::Peak(test::Slice(Run(2.0).left, 0.2, 2.0)), 0);
}

TEST_F(Tracks, TheyCrossFade)
{
    Music().PlayTrack(kElectro, true, 0.0f);
    Run(0.2);
    Music().PlaySelectedTrack(true, 2.0f);
    // One second into a fade of two, both tracks stand at half. The 1.2 s after that pass its end,
    // so only the new track remains.
    const test::Signal halfWay = Listen(1.0);
    EXPECT_NEAR(Level(halfWay, 300), 0.5, 0.06);
    EXPECT_NEAR(Level(halfWay, 400), 0.5, 0.06);
    EXPECT_THAT(Heard(1.2), ElementsAre(400));
}

TEST_F(Tracks, OneChosenDuringAPauseStartsOnResuming)
{
    Music().PlayTrack(kElectro, true, 0.0f);
    // There is no track after the last one, so the request is ignored and 300 Hz plays on.
    Music().PlayTrack(MusicManager::kLastTrack + 1, true, 0.0f);
    EXPECT_THAT(Heard(), ElementsAre(300));
    Music().PauseMusic(0.0f);
    Music().SetSelectedTrack(MusicManager::kLastTrack);
    // Choosing a track does not lift the pause; it replaces the paused one when the music resumes.
    Music().PlaySelectedTrack(false, 0.0f);
    EXPECT_THAT(Heard(), IsEmpty());
    Music().ResumeMusic(0.0f);
    EXPECT_THAT(Heard(), ElementsAre(400));
}

TEST_F(VoiceOvers, LowerMusicAndEffectsBy10DbAndRestoreThemOver1200Ms)
{
    Sounds().SetGroupVolume("music", 0.8f, 0.0f);
    Music().PlayTrack(kElectro, true, 0.0f);
    Sounds().PlaySound("hum");
    Run(0.2);
    Music().PlayVoiceOver("line", false);

    // One recording is cut into slices of 0.1 s, so all the times below count from the same start
    // of the line.
    const test::Signal mix = Run(3.0).left;
    const auto level = [&](double hertz, double at) { return Level(test::Slice(mix, at - 0.05, at + 0.05), hertz); };
    EXPECT_NEAR(level(1000, 0.5), 1.0, 0.02);
    // The factor applies on top of the group's volume: at 0.25 s the music is at 0.8 * 0.316 =
    // 0.253. At 1.65 s the rise is halfway, (0.316 + 1) / 2 = 0.658, and at 2.4 s it is over.
    for (const auto& [at, share] : {std::pair(0.25, kMinus10Db), {0.9, kMinus10Db}, {1.65, 0.658}, {2.4, 1.0}})
    {
        EXPECT_NEAR(level(300, at), 0.8 * share, 0.03) << at;
        EXPECT_NEAR(level(1500, at), share, 0.04) << at;
    }
}

TEST_F(VoiceOvers, CommentaryWaitsSixSecondsUnlessForced)
{
    // A line that does not exist must not start the wait, or the next one would not be heard.
    Music().PlayVoiceOver("unknown", false);
    Music().PlayVoiceOver("line", false);
    EXPECT_THAT(Heard(), ElementsAre(1000));
    Run(5.6);
    // Still inside the six seconds, so it is dropped. The listening that follows uses up the rest,
    // and the same line is heard again; the forced one needs no wait.
    Music().PlayVoiceOver("line", false);
    EXPECT_THAT(Heard(), IsEmpty());
    Music().PlayVoiceOver("line", false);
    Music().PlayVoiceOver("other_line", true);
    EXPECT_THAT(Heard(), ElementsAre(1000, 1100));
}

TEST_F(VoiceOvers, TheLaterOfTwoLinesEndsTheDucking)
{
    Music().PlayTrack(kElectro, true, 0.0f);
    Music().PlayVoiceOver("line", true);
    Run(0.8);
    Music().PlayVoiceOver("other_line", true);
    // The first line has ended by now, yet the music stays low because the second is still
    // speaking.
    EXPECT_NEAR(Level(Listen(0.8), 300), kMinus10Db, 0.02);
    EXPECT_NEAR(Level(Listen(1.5), 300), 1.0, 0.02);
}

TEST_F(VoiceOvers, ALineThatIsCutShortOrCannotBeLoadedEndsTheDucking)
{
    Music().PlayTrack(kElectro, true, 0.0f);
    // This line cannot be loaded, so no end of playback comes to lift the lowering; the music must
    // return all the same.
    Music().PlayVoiceOver("lost_line", true);
    EXPECT_NEAR(Level(Listen(1.5), 300), 1.0, 0.02);

    Music().PlayVoiceOver("line", true);
    Run(0.2);
    Music().StopVoiceOverNow();
    EXPECT_THAT(Heard(), ElementsAre(300));
    EXPECT_NEAR(Level(Listen(1.0), 300), 1.0, 0.02);
}

TEST_F(VoiceOvers, TheTutorialAndTheSwitchDecideWhoSpeaks)
{
    // 1000 Hz comes from PlayVoiceOver and 1100 Hz from PlayVoiceOverNow. In the tutorial only the
    // second speaks, forced or not; outside it the second has to be forced. With the switch off,
    // force helps neither.
    const struct
    {
        bool enabled, inTutorial, force;
        std::vector<int> heard;
    } cases[] = {{true, false, false, {1000}},
                 {true, false, true, {1000, 1100}},
                 {true, true, false, {1100}},
                 {true, true, true, {1100}},
                 {false, false, true, {}}};
    for (const auto& [enabled, inTutorial, force, heard] : cases)
    {
        // A fresh start for each case, so that no wait or lowering carries over from the one
        // before.
        Restart();
        Music().SetVoiceOversEnabled(enabled);
        context.inTutorial = inTutorial;
        Music().PlayVoiceOver("line", force);
        Music().PlayVoiceOverNow("other_line", force);
        EXPECT_EQ(Heard(), heard) << enabled << inTutorial << force;
    }
}

TEST_F(VoiceOvers, ASaveOrASliderMeanwhileDealsWithThePlayersOwnVolumes)
{
    SoundProfileHooks hooks;
    ProfileGameHooks::Install(&hooks);
    PlayerProfile profile;
    profile.settings.MusicVol = 0.8f;
    profile.settings.SFXVol = 0.6f;
    profile.settings.EngVol = 0.4f;
    ProfileSaveManager::ApplySettings(profile);
    Music().PlayTrack(kElectro, true, 0.0f);
    Music().PlayVoiceOver("line", false);
    EXPECT_NEAR(Level(Listen(), 300), 0.8 * kMinus10Db, 0.02);

    PlayerProfile saved;
    // The save is taken while the music sounds at 0.8 * 0.316 = 0.253, and must still hold 0.8.
    ProfileSaveManager::CollectSettings(saved);
    EXPECT_FLOAT_EQ(saved.settings.MusicVol, 0.8f);
    EXPECT_FLOAT_EQ(saved.settings.SFXVol, 0.6f);
    EXPECT_FLOAT_EQ(saved.settings.EngVol, 0.4f);

    // The new volume counts at once, lowered to 0.5 * 0.316 = 0.158, and the music then rises to
    // 0.5 and not to the old 0.8.
    Sounds().SetGroupVolume("music", 0.5f, 0.0f);
    EXPECT_NEAR(Level(Listen(), 300), 0.5 * kMinus10Db, 0.02);
    EXPECT_NEAR(Level(Listen(2.0), 300), 0.5, 0.02);
    // The hooks are a local object, so they are taken out before it is destroyed.
    ProfileGameHooks::Install(nullptr);
}

}  // namespace
