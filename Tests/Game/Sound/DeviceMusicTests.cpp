/*
 * Plays songs from the device's music folder and checks how they share the output with the game's
 * own music. The player answers later, giving Pending until a result is there, so the tests poll
 * with Eventually. It is a single instance used by all the tests here, while the folder is emptied
 * for each one.
 */
#include "SoundTest.h"
#include "host/Directories.h"
#include "tny/TnyExternalPlayer.h"

#include <atomic>

namespace
{

using Player = tny::TnyExternalPlayer;

class DeviceMusic : public SoundTest
{
protected:
    DeviceMusic() { std::filesystem::remove_all(host::GetDirectory(host::Directory::Music)); }

    // The folders in the path become the song's details: "Bo/Second/C.wav" is title C on album
    // Second by Bo. The audio is the same fixture for each song.
    static void AddSong(const char* path)
    {
        const std::filesystem::path folder = host::GetDirectory(host::Directory::Music);
        test::WriteFile(folder / path, test::ReadFile(test::Fixture("song.wav")));
    }

    int Count()
    {
        int count = -1;
        // A failure ends the wait as well as a success, so a query that cannot be counted comes
        // back as -1.
        EXPECT_TRUE(Eventually([&] { return player.GetQueryCount(count) != Player::Result::Pending; }));
        return count;
    }

    static bool PollUntil(bool playing)
    {
        return Eventually([=] {
            Sounds().EnableMusicGroup();
            return Sounds().GetExternalPlayer().IsPlaying() == playing;
        });
    }

    Player& player = *Player::GetInstance();
};

TEST_F(DeviceMusic, TheGamesMusicIsSilentWhileItPlays)
{
    AddSong("Song.wav");
    Music().PlaySelectedTrack(true, 0.0f);
    Sounds().GetExternalPlayer().RequestPlay();
    ASSERT_TRUE(PollUntil(true));
    // 2500 Hz is the device's song and 400 Hz the game's selected track, which returns after the
    // stop without being started again.
    EXPECT_EQ(Heard(1.1), std::vector{2500});

    Sounds().GetExternalPlayer().StopDeviceMusic();
    ASSERT_TRUE(PollUntil(false));
    EXPECT_EQ(Heard(1.1), std::vector{400});
    EXPECT_FALSE(ExternalMusicPlayer().Init()) << "there is one player";
}

TEST_F(DeviceMusic, TheLibraryIsBrowsedAndPlayedWithoutWaiting)
{
    // A query without a count, in contrast to Artists, which gives 0 for an empty folder.
    player.SelectQuery(Player::Query{3});
    EXPECT_EQ(Count(), -1);
    player.SelectQuery(Player::Query::Artists);
    EXPECT_EQ(Count(), 0);
    for (const char* song : {"Ann/First/A.wav", "Bo/Second/B.wav", "Bo/Second/C.wav"})
        AddSong(song);
    // Three songs by two artists; the new files are counted without selecting the query again.
    // Valid indices are therefore 0 and 1, and 2 fails below.
    EXPECT_EQ(Count(), 2);

    std::string name;
    EXPECT_EQ(player.GetQueryItemName(2, name), Player::Result::Failed);
    EXPECT_EQ(player.GetQueryItemName(1, name), Player::Result::Ok);
    EXPECT_EQ(name, "Bo");

    // Item 1 is Bo, whose songs are B and C, so Next leads to C.
    player.PlayQueryItem(1);
    player.Play();
    player.Next();
    Player::NowPlaying song;
    ASSERT_TRUE(Eventually([&] { return player.GetNowPlaying(song) == Player::Result::Ok; }));
    EXPECT_EQ(song.artist + "/" + song.album + "/" + song.title, "Bo/Second/C");
    EXPECT_NEAR(song.duration, 4.0, 0.05);
    // An answer is used up by reading it; the next call asks anew and is Pending again.
    EXPECT_EQ(player.GetNowPlaying(song), Player::Result::Pending);
}

TEST_F(DeviceMusic, ChangesAreReportedAndAQuestionSurvivesASuspension)
{
    // Atomic, as the callbacks may run on another thread than the test.
    std::atomic<int> stateChanges = 0;
    std::atomic<int> libraryChanges = 0;
    // A callback is refused while the player is running, so it is stopped first and started again
    // once both are set.
    EXPECT_FALSE(player.SetCallback(Player::Change::State, [] {}));
    player.Stop();
    EXPECT_TRUE(player.SetCallback(Player::Change::State, [&] { ++stateChanges; }));
    EXPECT_TRUE(player.SetCallback(Player::Change::Library, [&] { ++libraryChanges; }));
    player.Start();
    player.SelectQuery(Player::Query::Playlists);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(stateChanges, 1);

    AddSong("Song.wav");
    player.PlayQueryItem(-1);
    player.Play();
    EXPECT_TRUE(Eventually([&] {
        // The test's clock moves on with each poll, so that work waiting for time to pass can come
        // due.
        clock.AdvanceMilliseconds(100);
        return stateChanges == 2 && libraryChanges > 0;
    }));

    Player::PlaybackState state{};
    player.Suspend();
    player.Pause();
    // A question asked during the suspension stays Pending and is answered after Resume. The
    // answer is Playing, so the Pause made while suspended had no effect.
    EXPECT_EQ(player.GetPlaybackState(state), Player::Result::Pending);
    player.Resume();
    EXPECT_TRUE(Eventually([&] { return player.GetPlaybackState(state) == Player::Result::Ok; }));
    EXPECT_EQ(state, Player::PlaybackState::Playing);
    // The callbacks refer to this test's counters, so the player is stopped before those go out of
    // scope.
    player.Stop();
}

}  // namespace
