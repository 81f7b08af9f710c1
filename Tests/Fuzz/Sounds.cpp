// The sound engine's decoders over the same bytes: wave (PCM and ADPCM), Vorbis, Musepack, the native format, and raw
// PCM in the shape that the first byte chooses.
// Each decodes a little, seeks, loops and decodes again, as an emitter does. Then the banks of the plug-ins: the
// engine sounds of a car, and the reverb's presets.

#include "Fuzz/Support/FuzzInput.h"
#include "VehicleSounds/VSSynthesiser.h"
#include "hq_reverb/HQReverbBank.h"
#include "tny/DecoderInterface.h"
#include "tny/StreamInterface.h"

#include <array>

namespace
{

/// Enough for a few of the mixer's blocks, and little enough to keep a run fast.
constexpr int kFramesPerPass = 4096;
constexpr int kFramesPerCall = 333;

void DecodeSome(tny::DecoderCursorInterface& cursor)
{
    const int frameBytes = cursor.GetFormat().BytesPerFrame();
    if (frameBytes <= 0)
        return;
    std::vector<uint8_t> block(size_t(kFramesPerCall) * frameBytes);
    for (int frames = 0; frames < kFramesPerPass && cursor.HasData();)
    {
        const int bytes = cursor.Decode(block.data(), static_cast<int>(block.size()));
        if (bytes <= 0)
            break;
        frames += bytes / frameBytes;
    }
}

void Play(tny::DecoderInterface& decoder, std::string_view bytes)
{
    const auto stream = tny::StreamMemoryBufferFactory(tny::MemoryBufferParams::Adopt({bytes.begin(), bytes.end()}));
    if (!stream)
        return;
    const auto streamCursor = stream->CreateNewCursor();
    const auto cursor = streamCursor ? decoder.CreateNewCursor(*streamCursor) : nullptr;
    if (!cursor)
        return;
    DecodeSome(*cursor);
    cursor->Seek(cursor->GetFormat().frameCount / 2);
    DecodeSome(*cursor);
    cursor->Reset();
    cursor->SetLoop(true);
    DecodeSome(*cursor);
}

/// The names of the configurations in the banks that `seeds.py` takes from the tests.
constexpr const char* kVehicleConfigurations[] = {"small", "whole", "events"};

void ReadBanks(std::string_view bytes)
{
    const std::string vehicles = fuzz::WriteScratchFile("car.tnvs", bytes).string();
    for (const char* configuration : kVehicleConfigurations)
        tny::vs::VSSynthesiser::Load(vehicles, configuration, {.offline = true});

    tny::HQReverbBank reverbs;
    tny::HQReverbPreset preset;
    if (reverbs.loadBank(fuzz::WriteScratchFile("rooms.fxb", bytes).string()))
        reverbs.getPreset("Short", preset);
}

/// Raw PCM has no header: its shape comes with it, as the sound-pack description gives it.
tny::AudioFormat RawFormat(std::string_view bytes)
{
    const int channels = bytes.empty() ? 1 : 1 + static_cast<uint8_t>(bytes[0]) % 2;
    const int sampleRate = bytes.empty() || static_cast<uint8_t>(bytes[0]) < 128 ? 44100 : 22050;
    return {channels, sampleRate, 16, static_cast<uint32_t>(bytes.size() / (2 * size_t(channels)))};
}

void Read(std::string_view bytes)
{
    for (const auto factory : {&tny::DecoderMSWavFactory, &tny::DecoderStbVorbisFactory, &tny::DecoderMPC8Factory,
                               &tny::DecoderNativeFactory})
    {
        if (const auto decoder = factory({}))
            Play(*decoder, bytes);
    }
    if (const auto raw = tny::DecoderRawFactory(RawFormat(bytes)))
        Play(*raw, bytes);
    ReadBanks(bytes);
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.read = &Read};
