/*
 * Checks the sound path from the output up to the music library and its player. Outputs hand out
 * blocks through a callback, either to a device or to an AudioSink, from which a test pulls the
 * mixed samples itself and can compare them exactly. The music tests write songs and playlists to
 * disk, then look at what the library lists and what the player makes of it. Environment variables
 * and the home directory belong to the whole process, so a test that changes them affects those
 * after it.
 */
#include "Support/TestFiles.h"
#include "host/AudioOutput.h"
#include "host/Directories.h"
#include "host/Log.h"
#include "host/MusicPlayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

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
        // SDL reads the variable when it opens its audio, so it has to be set before Open.
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        const LogCapture log;
        // Counts, because the callback may run many times before the wait below. It is declared
        // ahead of the output and so outlives it, which keeps a late callback from touching a dead
        // semaphore.
        std::counting_semaphore blocks(0);
        const auto output = AudioOutput::Open([&](std::span<int16_t>) { blocks.release(); });
        output->Start();
        // Ten seconds is just the limit; the wait is over with the first block, which must come
        // even when there is no device.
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
    // Text already buffered has to go out first, or it would land in the file and look like
    // ALSA's.
    std::fflush(stderr);
    // The swap is done on the descriptor itself, so that it also catches what a library prints
    // through C's stderr. The copy is kept to put the old target back.
    const int savedErrors = dup(STDERR_FILENO);
    const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(errors, STDERR_FILENO);
    close(errors);
    {
        const LogCapture log;
        const auto output = AudioOutput::Open([](std::span<int16_t>) {});
        EXPECT_TRUE(log.Contains("without sound"));
    }
    // Flushed again while the descriptor still points at the file, so that no buffered message
    // escapes the check.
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
    // One frame is two samples, left and right. Outputs that are not started add nothing.
    EXPECT_THAT(sink.Pull(1), ElementsAre(0, 0));
    first->Start();
    second->Start();
    // 20000 + 20000 is 40000, more than 16 bits hold, so the sum stops at 32767 and does not wrap
    // round to a negative value.
    EXPECT_THAT(sink.Pull(1), ElementsAre(32767, 32767));
    first->Stop();
    EXPECT_THAT(sink.Pull(1), ElementsAre(20000, 20000));
}

TEST(MusicPlayer, PlaysAPlaylistOfTheMusicFolderPastADamagedSong)
{
    const std::string music = GetDirectory(Directory::Music);
    test::WriteFile(music + "/Band/Debut/Broken.wav", "RIFF");
    // Paths in the list are relative to its own folder. The lines end in \r\n, so a \r left on a
    // name would make its song impossible to find.
    test::WriteFile(music + "/Mix.m3u", "#EXTM3U\r\nBand/Debut/Two.wav\r\nBand/Debut/Broken.wav\r\nOne.wav\r\n");
    // Python creates no folders, so Band/Debut must already be there. The two bytes 0 and level
    // form a little-endian sample of 256 * level: 256 in One and 512 in Two. 200 samples make 100
    // stereo frames.
    const auto written = test::RunPython(R"(
import sys, wave
for name, level in (("One", 1), ("Band/Debut/Two", 2)):
    with wave.open(f"{sys.argv[1]}/{name}.wav", "wb") as song:
        song.setparams((2, 2, 44100, 0, "NONE", ""))
        song.writeframes(bytes([0, level]) * 200)
)",
                                         {music});
    ASSERT_EQ(written.exitCode, 0) << written.output;

    // The broken file counts as a song, since a damaged file is found out only when it is played.
    EXPECT_EQ(QueryMusicLibrary(MusicQuery::Songs).size(), 3u);
    EXPECT_EQ(QueryMusicLibrary(MusicQuery::Albums).at(0).name, "Debut");

    const LogCapture log;
    AudioSink sink;
    MusicPlayer player;
    player.SetQueue(QueryMusicLibrary(MusicQuery::Playlists).at(0).songs);
    player.Play();
    // The artist comes from the path, Band/Debut/Two.wav; the written files carry no tags.
    EXPECT_EQ(player.GetNowPlaying()->song.artist, "Band");
    EXPECT_THAT(sink.Pull(100), Each(512));
    player.Pause();
    // A paused player gives silence.
    EXPECT_THAT(sink.Pull(100), Each(0));
    player.Play();
    // Two is used up after its 100 frames, Broken is passed over, and One follows without a gap.
    // Its last frame is the last of the queue, so the player has stopped by the time the pull
    // returns.
    EXPECT_THAT(sink.Pull(100), Each(256));
    EXPECT_EQ(player.GetState(), MusicPlayer::State::Stopped);
    EXPECT_TRUE(log.Contains("Broken.wav"));
}

/// A home of its own, whose Music folder a test fills.
class MusicFolder : public testing::Test
{
protected:
    MusicFolder()
    {
        SetHomeDirectory(m_home.Path().string());
        std::filesystem::create_directories(music);
    }
    ~MusicFolder() override { SetHomeDirectory(m_previousHome); }

    // Members are set up in this order before the constructor's body runs, so the old home is read
    // before it is replaced, and the Music path is built from a folder that already exists.
    const std::string m_previousHome = GetDirectory(Directory::Home);
    const test::TempDir m_home;
    const std::string music = (m_home / "Music").string();
};

Song SongAt(const std::string& path)
{
    Song song;
    song.path = path;
    return song;
}

/// Samples as sox decodes them, at the output's rate.
std::vector<int16_t> SoxDecode(const std::string& path)
{
    const auto decoded = test::RunProcess({"sox", path, "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-"});
    // The bytes are copied into a vector of samples, since a string's buffer need not be aligned
    // for 16-bit access. An odd byte at the end would be dropped.
    std::vector<int16_t> samples(decoded.output.size() / sizeof(int16_t));
    std::memcpy(samples.data(), decoded.output.data(), samples.size() * sizeof(int16_t));
    return samples;
}

double Rms(std::span<const int16_t> samples)
{
    double sum = 0;
    for (const int16_t sample : samples)
        sum += double(sample) * sample;
    // Nothing to measure counts as silence, which avoids a division by zero.
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

TEST_F(MusicFolder, SongsOfEveryRatePlayToTheirEnd)
{
    for (const int rate : {8000, 22050, 44100, 48000})
    {
        SCOPED_TRACE(rate);
        const std::string song = music + "/tone" + std::to_string(rate) + ".wav";
        const auto made = test::RunProcess({"sox", "-n", "-r", std::to_string(rate), "-c", "2", "-b", "16", song,
                                            "synth", "0.3037", "sine", "437", "gain", "-6"});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        const std::vector<int16_t> expected = SoxDecode(song);

        AudioSink sink;
        MusicPlayer player;
        player.SetQueue({SongAt(song)});
        player.Play();
        // Asks for 2000 frames more than the song has, so the result ends in silence and the
        // song's real end can be found in it.
        const std::vector<int16_t> played = sink.Pull(static_cast<int>(expected.size() / 2) + 2000);
        // Searches from the back for the last sample that is not zero; base() then points just
        // behind it, so the result is a count. Samples 5, 7, 0, 0 would give 2, and pure silence
        // gives 0.
        const auto end = static_cast<size_t>(
            std::ranges::find_if(played.rbegin(), played.rend(), [](int16_t sample) { return sample != 0; }).base() -
            played.begin());
        // A few frames of play are allowed, as resampling may shift the end and a sine may finish
        // on zeros.
        EXPECT_NEAR(double(end) / 2, double(expected.size()) / 2, 4) << "frames";
        if (rate == kAudioSampleRate)
        {
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin())) << "unchanged without resampling";
        }
        const size_t lastMs = 2 * 441;  // 10 ms
        // Keeps the subtraction below from wrapping round when hardly anything was played.
        ASSERT_GT(end, lastMs);
        // The right length alone would not show a faded or garbled ending, so the loudness of the
        // last 10 ms is compared too. At -6 dB the tone's level is about 11600, well above the
        // margin of 600.
        EXPECT_NEAR(Rms(std::span(played).subspan(end - lastMs, lastMs)),
                    Rms(std::span(expected).subspan(expected.size() - lastMs)), 600)
            << "the end is played";
    }
}

TEST_F(MusicFolder, NothingInItCanKeepTheGameWaiting)
{
    test::WriteFile(music + "/One.wav", "");
    const auto written = test::RunProcess(
        {"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", music + "/One.wav", "synth", "0.1", "sine", "440"});
    ASSERT_EQ(written.exitCode, 0) << written.output;
    std::filesystem::create_directories(music + "/Folder.wav");
    std::filesystem::create_directories(music + "/Folder.m3u");
    // Opening a pipe for reading blocks until someone opens it for writing, and here no one does.
    // The library and the player must therefore look at the kind of file before they open it.
    ASSERT_EQ(mkfifo((music + "/Pipe.wav").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((music + "/Pipe.m3u").c_str(), 0600), 0);
    test::WriteFile(music + "/Marked.m3u", "\xEF\xBB\xBFOne.wav\nPipe.wav\n");

    std::binary_semaphore done(0);
    std::vector<SongCollection> songs, playlists;
    // Runs on a thread of its own, because a blocked open can't be called back; this way the test
    // can stop waiting for it.
    std::thread([&] {
        songs = QueryMusicLibrary(MusicQuery::Songs);
        playlists = QueryMusicLibrary(MusicQuery::Playlists);
        const LogCapture log;
        AudioSink sink;
        MusicPlayer player;
        player.SetQueue({SongAt(music + "/Pipe.wav")});
        player.Play();
        EXPECT_EQ(player.GetState(), MusicPlayer::State::Stopped);
        EXPECT_TRUE(log.Contains("Pipe.wav: it is not a plain file"));
        // Released last: once the main thread has acquired it, both lists are finished and can be
        // read without a lock.
        done.release();
    }).detach();
    if (!done.try_acquire_for(std::chrono::seconds(20)))
    {
        ADD_FAILURE() << "the music library waited on a pipe";
        // Leaves at once without unwinding. The stuck thread still refers to this function's
        // variables, so returning would leave it with dangling references.
        std::_Exit(1);
    }
    // The folder and the pipe named like songs are left out, as are those named like playlists
    // further down.
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].name, "One");
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_EQ(playlists[0].name, "Marked");
    // Of the two lines in the list only One.wav is kept; the pipe is no song here either.
    ASSERT_EQ(playlists[0].songs.size(), 1u) << "the first line's byte-order mark is no part of its name";
    EXPECT_EQ(playlists[0].songs[0].title, "One");
}

}  // namespace
