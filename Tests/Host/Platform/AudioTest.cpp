#include "Support/TestFiles.h"
#include "host/AudioOutput.h"
#include "host/Directories.h"
#include "host/Log.h"
#include "host/MusicPlayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <semaphore>

namespace
{

using namespace host;
using testing::Each;
using testing::ElementsAre;

TEST(AudioOutput, IsPulledWithAndWithoutASoundCard)
{
    for (const std::string driver : {"no-such-driver", "dummy"})
    {
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        const LogCapture log;
        std::counting_semaphore blocks(0);
        const auto output = AudioOutput::Open([&](std::span<int16_t>) { blocks.release(); });
        output->Start();
        EXPECT_TRUE(blocks.try_acquire_for(std::chrono::seconds(10))) << driver;
        EXPECT_EQ(log.Contains("without sound"), driver != "dummy");
    }
}

TEST(AudioOutput, WithoutASoundCardOnlyTheWarningIsPrinted)
{
    // A card that no machine has makes ALSA search and fail, as it does on a machine without any.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:97", 1);
    const test::TempDir folder;
    const std::string errorsPath = folder / "stderr";
    std::fflush(stderr);
    const int savedErrors = dup(STDERR_FILENO);
    const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(errors, STDERR_FILENO);
    close(errors);
    {
        const LogCapture log;
        const auto output = AudioOutput::Open([](std::span<int16_t>) {});
        EXPECT_TRUE(log.Contains("without sound"));
    }
    std::fflush(stderr);
    dup2(savedErrors, STDERR_FILENO);
    close(savedErrors);
    unsetenv("AUDIODEV");
    EXPECT_EQ(test::ReadFile(errorsPath), "");
}

TEST(AudioSink, SumsTheStartedOutputs)
{
    AudioSink sink;
    const auto loud = [](std::span<int16_t> samples) { std::ranges::fill(samples, 20000); };
    const auto first = AudioOutput::Open(loud);
    const auto second = AudioOutput::Open(loud);
    EXPECT_THAT(sink.Pull(1), ElementsAre(0, 0));
    first->Start();
    second->Start();
    EXPECT_THAT(sink.Pull(1), ElementsAre(32767, 32767));
    first->Stop();
    EXPECT_THAT(sink.Pull(1), ElementsAre(20000, 20000));
}

TEST(MusicPlayer, PlaysAPlaylistOfTheMusicFolderPastADamagedSong)
{
    const std::string music = GetDirectory(Directory::Music);
    test::WriteFile(music + "/Band/Debut/Broken.wav", "RIFF");
    test::WriteFile(music + "/Mix.m3u", "#EXTM3U\r\nBand/Debut/Two.wav\r\nBand/Debut/Broken.wav\r\nOne.wav\r\n");
    const auto written = test::RunPython(R"(
import sys, wave
for name, level in (("One", 1), ("Band/Debut/Two", 2)):
    with wave.open(f"{sys.argv[1]}/{name}.wav", "wb") as song:
        song.setparams((2, 2, 44100, 0, "NONE", ""))
        song.writeframes(bytes([0, level]) * 200)
)",
                                         {music});
    ASSERT_EQ(written.exitCode, 0) << written.output;

    EXPECT_EQ(QueryMusicLibrary(MusicQuery::Songs).size(), 3u);
    EXPECT_EQ(QueryMusicLibrary(MusicQuery::Albums).at(0).name, "Debut");

    const LogCapture log;
    AudioSink sink;
    MusicPlayer player;
    player.SetQueue(QueryMusicLibrary(MusicQuery::Playlists).at(0).songs);
    player.Play();
    EXPECT_EQ(player.GetNowPlaying()->song.artist, "Band");
    EXPECT_THAT(sink.Pull(100), Each(512));
    player.Pause();
    EXPECT_THAT(sink.Pull(100), Each(0));
    player.Play();
    EXPECT_THAT(sink.Pull(100), Each(256));
    EXPECT_EQ(player.GetState(), MusicPlayer::State::Stopped);
    EXPECT_TRUE(log.Contains("Broken.wav"));
}

}  // namespace
