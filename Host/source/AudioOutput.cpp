/*
 * Draws 16-bit samples from a callback into a sound card, a thread that discards them, or a mixer
 * that the program reads itself. `Open` picks one for good: the mixer while an `AudioSink` exists,
 * else the card, else the silent thread, so a sink must be made before the outputs it is to hear.
 * The card and the silent output run the callback on a thread of their own, the mixer on the
 * thread that calls `Pull`.
 */
#include "host/AudioOutput.h"

#include "host/Log.h"

#include <SDL.h>
#include <algorithm>
#include <alsa/asoundlib.h>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

namespace host
{
namespace
{

/// ALSA writes every step of a failed search for a card to the standard error; the one warning below says what the
/// player needs to know, and the steps go to the debug log.
void LogAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    LogFormat(LogLevel::Debug, "host", "ALSA %s:%d (%s): %s%s%s", file, line, function, text, error ? ": " : "",
              error ? snd_strerror(error) : "");
}

// Plays through SDL, which opens a device paused; the callback is not asked for sound until
// `Start`.
class CardOutput final : public AudioOutput
{
public:
    explicit CardOutput(AudioCallback callback) : m_callback(std::move(callback))
    {
        // Set before SDL looks for a card, so that messages from that search already go to the
        // log.
        snd_lib_error_set_handler(&LogAlsaMessage);
        m_initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_AudioSpec format{};
        format.freq = kAudioSampleRate;
        format.format = AUDIO_S16SYS;
        format.channels = kAudioChannels;
        format.samples = kBlockFrames;
        format.callback = &Render;
        format.userdata = this;
        if (m_initialised)
            m_device = SDL_OpenAudioDevice(nullptr, SDL_FALSE, &format, nullptr, 0);
    }

    ~CardOutput() override
    {
        // Closing the device ends the calls to `Render`, so none can reach `m_callback` once it is
        // destroyed. SDL counts the users of a subsystem, hence the quit only after an init that
        // succeeded.
        if (IsOpen())
            SDL_CloseAudioDevice(m_device);
        if (m_initialised)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsOpen() const { return m_device != 0; }
    void Start() override { SDL_PauseAudioDevice(m_device, SDL_FALSE); }
    void Stop() override { SDL_PauseAudioDevice(m_device, SDL_TRUE); }

private:
    static void Render(void* self, Uint8* bytes, int size)
    {
        // SDL gives the size in bytes: 4096 bytes are 2048 samples, counted over all channels.
        static_cast<CardOutput*>(self)->m_callback({reinterpret_cast<int16_t*>(bytes), size / sizeof(int16_t)});
    }

    AudioCallback m_callback;
    bool m_initialised = false;
    SDL_AudioDeviceID m_device = 0;
};

// Keeps asking for blocks at the pace of a real card, so that whatever the callback drives still
// moves on.
class SilentOutput final : public AudioOutput
{
public:
    explicit SilentOutput(AudioCallback callback) : m_callback(std::move(callback)) {}

    void Start() override
    {
        if (!m_thread.joinable())
            m_thread = std::jthread([this](const std::stop_token& stop) { Drain(stop); });
    }

    // Assigning an empty thread asks the old one to stop and joins it, which can take the rest of
    // a block's time. The callback must not call this, as a thread cannot join itself.
    void Stop() override { m_thread = {}; }

private:
    void Drain(const std::stop_token& stop) const
    {
        // Rounded down to whole microseconds: 1024 frames at 44100 Hz would give 23219.
        constexpr auto kBlockTime = std::chrono::microseconds(int64_t{kBlockFrames} * 1'000'000 / kAudioSampleRate);
        std::vector<int16_t> block(kBlockFrames * kAudioChannels);
        for (auto next = std::chrono::steady_clock::now(); !stop.stop_requested();)
        {
            m_callback(block);
            // Each deadline builds on the one before, not on the current time, so the time spent
            // in the callback does not lengthen the period.
            std::this_thread::sleep_until(next += kBlockTime);
        }
    }

    AudioCallback m_callback;
    // Declared after the callback so that it is destroyed, and therefore joined, before it.
    std::jthread m_thread;
};

constinit std::atomic<bool> g_sinkExists = false;

class SinkOutput final : public AudioOutput
{
public:
    explicit SinkOutput(AudioCallback callback) : m_callback(std::move(callback)) {}
    ~SinkOutput() override { Stop(); }

    void Start() override
    {
        const std::scoped_lock lock(s_mutex);
        // Erasing first keeps an output that is started twice from being mixed twice.
        std::erase(s_started, this);
        s_started.push_back(this);
    }

    void Stop() override
    {
        const std::scoped_lock lock(s_mutex);
        std::erase(s_started, this);
    }

    static std::vector<int16_t> MixAll(size_t sampleCount)
    {
        // The sum is made as an int and then limited: 30000 + 10000 gives 32767 instead of
        // wrapping round.
        const auto add = [](int a, int b) { return static_cast<int16_t>(std::clamp(a + b, INT16_MIN, INT16_MAX)); };
        // Held while the callbacks run, so `Stop` and the destructor wait for a mix in progress. A
        // callback must not start or stop a sink output, which would lock this mutex again.
        const std::scoped_lock lock(s_mutex);
        std::vector<int16_t> sum(sampleCount);
        for (const SinkOutput* output : s_started)
        {
            std::vector<int16_t> block(sampleCount);
            output->m_callback(block);
            std::ranges::transform(sum, block, sum.begin(), add);
        }
        return sum;
    }

private:
    static inline std::mutex s_mutex;
    static inline std::vector<SinkOutput*> s_started;

    AudioCallback m_callback;
};

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open(AudioCallback callback)
{
    if (g_sinkExists)
        return std::make_unique<SinkOutput>(std::move(callback));
    // The card gets a copy of the callback, because the silent output needs it if the card does
    // not open.
    if (auto card = std::make_unique<CardOutput>(callback); card->IsOpen())
        return card;
    LogFormat(LogLevel::Warning, "host", "playing without sound: %s", SDL_GetError());
    return std::make_unique<SilentOutput>(std::move(callback));
}

AudioSink::AudioSink()
{
    g_sinkExists = true;
}

AudioSink::~AudioSink()
{
    g_sinkExists = false;
}

std::vector<int16_t> AudioSink::Pull(int frames)
{
    // The samples of all channels are in one row, and they are zeros when no output is started.
    return SinkOutput::MixAll(static_cast<size_t>(frames) * kAudioChannels);
}

}  // namespace host
