#pragma once

#include "Tny/Support/Signal.h"
#include "host/AudioOutput.h"
#include "host/Clock.h"
#include "tny/TnyEngine.h"

#include <filesystem>
#include <functional>

namespace test
{

/// The audio engine with no threads, no sound card and a clock that stands still, so that a run repeats exactly.
/// Code under test that initialises the engine itself is refused, and so gets this one.
class EngineRig
{
public:
    static constexpr int kBlockFrames = host::AudioOutput::kBlockFrames;
    static constexpr double kBlockSeconds = double{kBlockFrames} / tny::kOutputRate;

    EngineRig();
    ~EngineRig();

    tny::TnyEngine& Engine() { return *tny::TnyEngine::GetTnyEngine(); }
    host::ManualClock& Clock() { return m_clock; }

    /// Runs both of the engine's passes, mixes one block, and moves the clock on by as much.
    StereoSignal Step();
    /// Steps for at least this long. `beforeBlock` gets the seconds since the call began.
    StereoSignal Run(double seconds, const std::function<void(double)>& beforeBlock = {});

    /// Interleaved 16-bit samples as a sound in memory.
    tny::DataHandle LoadSamples(const Signal& samples, int channels = 1, int group = tny::kMasterGroup,
                                int rate = tny::kOutputRate);
    /// The extension names the decoder.
    tny::DataHandle LoadFile(const std::filesystem::path& path, int loadFlags = tny::kLoadStreamed);
    tny::EmitterHandle Play(const tny::DataHandle& sound, const tny::EmitterParams& params = {});

private:
    host::ManualClock m_clock;
    host::AudioSink m_sink;
};

/// `None` for an unknown extension.
tny::DecoderType DecoderTypeOf(const std::filesystem::path& path);

}  // namespace test
