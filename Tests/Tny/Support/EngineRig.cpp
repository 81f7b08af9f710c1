/*
 * Drives the engine by hand, block by block, for tests. Step runs the source and emitter updates,
 * takes one block from the sink and moves the clock on; Run repeats that and joins the blocks. The
 * load helpers turn samples or a file into a data handle, and Play makes an emitter from one. The
 * engine is a single global instance that the rig destroys at both ends of its life, so two rigs
 * must not overlap.
 */
#include "Tny/Support/EngineRig.h"

#include <cstring>
#include <map>

namespace test
{

EngineRig::EngineRig()
{
    // An engine left by earlier code goes first, so that Initialize sets up a new one with manual
    // updates.
    tny::TnyEngine::DestroyTnyEngine();
    Engine().Initialize(tny::TnyEngine::Updates::Manual);
}

EngineRig::~EngineRig()
{
    tny::TnyEngine::DestroyTnyEngine();
}

StereoSignal EngineRig::Step()
{
    Engine().UpdateSources();
    Engine().UpdateEmitters(static_cast<float>(kBlockSeconds));
    const StereoSignal block = StereoSignal::FromInterleaved(m_sink.Pull());
    // The clock moves after the pull, so a block is made at the time at which it starts. Adding
    // 0.5 rounds to the nearest microsecond, where the cast alone would cut.
    m_clock.AdvanceMicroseconds(static_cast<uint64_t>(kBlockSeconds * 1e6 + 0.5));
    return block;
}

StereoSignal EngineRig::Run(double seconds, const std::function<void(double)>& beforeBlock)
{
    StereoSignal mix;
    // The time is worked out from the block number, so rounding errors do not add up. A part of a
    // block counts as a whole one: the length of 1.5 blocks runs two, and 0 seconds gives an empty
    // mix.
    for (int block = 0; block * kBlockSeconds < seconds; ++block)
    {
        if (beforeBlock)
            beforeBlock(block * kBlockSeconds);
        mix.Append(Step());
    }
    return mix;
}

tny::DataHandle EngineRig::LoadSamples(const Signal& samples, int channels, int group, int rate)
{
    std::vector<uint8_t> bytes(samples.size() * sizeof(int16_t));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    tny::DataSourceParams params;
    params.streamType = tny::StreamType::MemoryBuffer;
    params.streamParams = tny::MemoryBufferParams::Adopt(std::move(bytes));
    params.decoderType = tny::DecoderType::Raw;
    // The length is given in frames: 1000 samples in two channels are 500.
    params.decoderParams = tny::AudioFormat{channels, rate, 16, static_cast<uint32_t>(samples.size() / channels)};
    params.group = group;
    return Engine().LoadDataSource(params);
}

tny::DataHandle EngineRig::LoadFile(const std::filesystem::path& path, int loadFlags)
{
    tny::DataSourceParams params;
    params.streamType = tny::StreamType::File;
    params.streamParams = path.string();
    params.decoderType = DecoderTypeOf(path);
    params.loadFlags = loadFlags;
    return Engine().LoadDataSource(params);
}

tny::EmitterHandle EngineRig::Play(const tny::DataHandle& sound, const tny::EmitterParams& params)
{
    tny::EmitterHandle emitter = Engine().CreateEmitterAsync(sound, params);
    Engine().Play(emitter);
    return emitter;
}

tny::DecoderType DecoderTypeOf(const std::filesystem::path& path)
{
    const std::map<std::string, tny::DecoderType> types = {{".wav", tny::DecoderType::Wav},
                                                           {".ogg", tny::DecoderType::Vorbis},
                                                           {".mpc", tny::DecoderType::Musepack},
                                                           {".tzq", tny::DecoderType::Native}};
    // The match is exact, so .WAV gives None, as does a path with no extension.
    const auto type = types.find(path.extension());
    return type != types.end() ? type->second : tny::DecoderType::None;
}

}  // namespace test
