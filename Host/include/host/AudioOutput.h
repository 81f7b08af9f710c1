#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace host
{

inline constexpr int kAudioSampleRate = 44100;
inline constexpr int kAudioChannels = 2;

/// Fills a block of interleaved left and right samples. Runs on the output's own thread.
using AudioCallback = std::function<void(std::span<int16_t> samples)>;

/// A stream to the sound card, at `kAudioSampleRate` whatever the card's own rate. Without a card the callback is
/// still pulled in real time, into nothing, so that sounds run their course.
class AudioOutput
{
public:
    static constexpr int kBlockFrames = 1024;

    /// Stopped at first. Never null.
    static std::unique_ptr<AudioOutput> Open(AudioCallback callback);

    virtual ~AudioOutput() = default;

    virtual void Start() = 0;
    /// Waits for a callback in progress, as the destructor does.
    virtual void Stop() = 0;
};

/// While it lives, outputs that are opened play into it instead of the card, and only when it is pulled.
/// One at a time; the outputs may outlive it.
class AudioSink
{
public:
    AudioSink();
    ~AudioSink();
    AudioSink(const AudioSink&) = delete;
    AudioSink& operator=(const AudioSink&) = delete;

    /// Calls each started output once, on this thread, and answers their sum as interleaved samples.
    std::vector<int16_t> Pull(int frames = AudioOutput::kBlockFrames);
};

}  // namespace host
