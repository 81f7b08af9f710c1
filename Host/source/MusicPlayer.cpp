/*
 * Plays a queue of songs through one audio output. StartSong decodes a whole song into memory, and
 * Render, called by the output, copies it out block by block and moves on to the next song at its
 * end. The controls and Render share the queue, position and state under m_mutex. Any state but
 * Stopped implies a decoded song with a valid index, and the other methods rely on that.
 */
#include "host/MusicPlayer.h"

#include "host/Clock.h"
#include "host/Log.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace host
{
namespace
{

// Positions count the samples of all channels, hence the factor for the channels.
constexpr float kSamplesPerSecond = kAudioSampleRate * kAudioChannels;

/// The resampler holds back the last few milliseconds until more input comes, and a flush drops them; this much
/// silence after the song pushes them out.
constexpr double kResamplerTailSeconds = 0.25;

/// Empty when the file cannot be played.
std::vector<int16_t> Decode(const std::string& path)
{
    // A pipe or a device in the song's place would keep the open or the reads waiting for ever.
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        LogFormat(LogLevel::Warning, "host", "cannot play %s: it is not a plain file", path.c_str());
        return {};
    }

    SDL_AudioSpec format{};
    Uint8* bytes = nullptr;
    Uint32 size = 0;
    SDL_AudioStream* converter = nullptr;
    if (SDL_LoadWAV(path.c_str(), &format, &bytes, &size))
    {
        converter = SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_S16SYS, kAudioChannels,
                                       kAudioSampleRate);
    }

    std::vector<int16_t> samples;
    if (converter && SDL_AudioStreamPut(converter, bytes, size) == 0)
    {
        const size_t frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
        const size_t inputFrames = frameBytes == 0 ? 0 : size / frameBytes;
        // The song's true length at the output's rate. If that rate were 44,100, then 11,025
        // frames recorded at 22,050 would become 22,050 frames.
        const auto frames = static_cast<size_t>(std::llround(double(inputFrames) * kAudioSampleRate / format.freq));
        // Filled with the format's own silent byte, which is not zero for unsigned 8-bit sound. At
        // 8,000 frames per second this makes 2,000 frames.
        const std::vector<Uint8> silence(
            static_cast<size_t>(std::ceil(kResamplerTailSeconds * format.freq)) * frameBytes, format.silence);
        // With equal rates nothing is resampled, so no tail is held back.
        if (format.freq != kAudioSampleRate)
            SDL_AudioStreamPut(converter, silence.data(), static_cast<int>(silence.size()));
        SDL_AudioStreamFlush(converter);
        samples.resize(SDL_AudioStreamAvailable(converter) / sizeof(int16_t));
        SDL_AudioStreamGet(converter, samples.data(), static_cast<int>(samples.size() * sizeof(int16_t)));
        // Cuts off what the added silence left behind, so that one song follows the next without a
        // gap.
        samples.resize(std::min(samples.size(), frames * kAudioChannels));
    }
    if (samples.empty())
        LogFormat(LogLevel::Warning, "host", "cannot play %s: %s", path.c_str(), SDL_GetError());
    SDL_FreeAudioStream(converter);
    SDL_FreeWAV(bytes);
    return samples;
}

}  // namespace

// Stops playback, so the old index and samples are not used again before Play starts the new queue
// at its first song. The shuffling happens once, here.
void MusicPlayer::SetQueue(std::vector<Song> songs)
{
    const std::scoped_lock lock(m_mutex);
    m_state = State::Stopped;
    m_queue = std::move(songs);
    if (m_shuffle)
        std::shuffle(m_queue.begin(), m_queue.end(), std::mt19937(RandomSeed()));
}

void MusicPlayer::SetShuffle(bool shuffle)
{
    const std::scoped_lock lock(m_mutex);
    // Takes effect at the next SetQueue; the present queue keeps its order.
    m_shuffle = shuffle;
}

void MusicPlayer::SetRepeat(Repeat repeat)
{
    const std::scoped_lock lock(m_mutex);
    m_repeat = repeat;
}

void MusicPlayer::Play()
{
    // The output is opened by the first Play and then runs on, given silence while nothing plays.
    // This is done before m_mutex is taken, because Render needs that mutex too.
    std::call_once(m_outputOpened, [this] {
        m_output = AudioOutput::Open([this](std::span<int16_t> samples) { Render(samples); });
        m_output->Start();
    });
    const std::scoped_lock lock(m_mutex);
    // A paused song goes on from its position, and a playing one is undisturbed. With an empty
    // queue StartSong sets the state back to Stopped.
    if (std::exchange(m_state, State::Playing) == State::Stopped)
        StartSong(0);
}

void MusicPlayer::Pause()
{
    const std::scoped_lock lock(m_mutex);
    if (m_state == State::Playing)
        m_state = State::Paused;
}

void MusicPlayer::Stop()
{
    const std::scoped_lock lock(m_mutex);
    m_state = State::Stopped;
}

void MusicPlayer::SkipToNext()
{
    const std::scoped_lock lock(m_mutex);
    // Skipping while paused loads the other song but stays paused.
    if (m_state != State::Stopped)
        StartSong(m_index + 1);
}

void MusicPlayer::SkipToPrevious()
{
    const std::scoped_lock lock(m_mutex);
    if (m_state != State::Stopped)
        StartSong(m_index == 0 ? 0 : m_index - 1);
}

MusicPlayer::State MusicPlayer::GetState() const
{
    const std::scoped_lock lock(m_mutex);
    return m_state;
}

std::optional<MusicPlayer::NowPlaying> MusicPlayer::GetNowPlaying() const
{
    const std::scoped_lock lock(m_mutex);
    if (m_state == State::Stopped)
        return std::nullopt;
    return NowPlaying{m_queue[m_index], m_position / kSamplesPerSecond, m_samples.size() / kSamplesPerSecond};
}

// Expects m_mutex to be held. Songs that cannot be decoded are passed over, and the state becomes
// Stopped when none is left. With Repeat::All the search covers one full round: for three songs
// and index 3 it tries 3, 4 and 5, which are songs 0, 1 and 2. An empty queue never reaches the
// modulo.
void MusicPlayer::StartSong(size_t index)
{
    const size_t end = m_repeat == Repeat::All ? index + m_queue.size() : m_queue.size();
    for (; index < end; ++index)
    {
        m_index = index % m_queue.size();
        m_samples = Decode(m_queue[m_index].path);
        m_position = 0;
        if (!m_samples.empty())
            return;
    }
    m_state = State::Stopped;
}

// A block may span songs: with 300 samples left and 1024 wanted, 300 come from this song and 724
// from the next, if it is long enough. The loop ends because StartSong leaves either a song with
// samples or the Stopped state.
void MusicPlayer::Render(std::span<int16_t> samples)
{
    const std::scoped_lock lock(m_mutex);
    while (m_state == State::Playing && !samples.empty())
    {
        const size_t count = std::min(samples.size(), m_samples.size() - m_position);
        std::copy_n(m_samples.begin() + m_position, count, samples.begin());
        samples = samples.subspan(count);
        m_position += count;
        if (m_position == m_samples.size())
            StartSong(m_repeat == Repeat::One ? m_index : m_index + 1);
    }
    // Whatever was not filled, the whole block when paused or stopped, becomes silence.
    std::ranges::fill(samples, 0);
}

}  // namespace host
