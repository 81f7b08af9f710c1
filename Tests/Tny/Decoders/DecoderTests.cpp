/*
 * Checks the decoders against samples that other programs decoded from the same files, stored
 * beside them as .pcm, and then against damaged input. Decoding wraps one decoder: its Read counts
 * frames but returns interleaved samples, so a stereo read yields twice as many. Two tests walk
 * the kSounds table, whose file names also tell the channels. The mixer and damaged file tests go
 * through a whole EngineRig instead.
 */
#include "Support/TestFiles.h"
#include "Tny/Support/Decoding.h"
#include "Tny/Support/EngineRig.h"
#include "host/Log.h"

#include <cstring>
#include <gmock/gmock.h>

namespace test
{
namespace
{

using testing::ElementsAre;

// Half a second at 44100 Hz, the length of the sounds in the table below.
constexpr int kFrames = 22050;

struct Sound
{
    const char* name;
    int tolerance;  ///< against the other program's decoder; the lossy ones round their floats differently
};

constexpr Sound kSounds[] = {
    {"mono.wav", 0},         {"stereo.wav", 0},         {"mono-sox-ima.wav", 0}, {"stereo-sox-ima.wav", 0},
    {"mono-own-ima.wav", 0}, {"stereo-own-ima.wav", 0}, {"mono-sox-ms.wav", 0},  {"stereo-sox-ms.wav", 0},
    {"mono-own-ms.wav", 0},  {"stereo-own-ms.wav", 0},  {"mono.ogg", 1},         {"stereo.ogg", 1},
    {"mono.mpc", 1},         {"stereo.mpc", 1},
};

Signal Reference(const std::string& name)
{
    const std::string bytes = ReadFile(Fixture(name + ".pcm"));
    // The .pcm files have no header, just 16-bit samples, so their byte count must be even.
    Signal samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    return samples;
}

TEST(Decoders, AgreeWithOtherProgramsAndWithTheSource)
{
    for (const auto& [name, tolerance] : kSounds)
    {
        SCOPED_TRACE(name);
        const bool mono = std::string_view(name).starts_with("mono");
        Decoding decoding(Fixture(name));
        EXPECT_EQ(decoding->GetFormat(), (tny::AudioFormat{mono ? 1 : 2, 44100, 16, kFrames}));
        // Asks for twice the length, so that the size shows where the decoder itself stops.
        const Signal samples = decoding.Read(2 * kFrames);
        EXPECT_EQ(samples.size(), (mono ? 1 : 2) * size_t{kFrames});
        EXPECT_FALSE(decoding->HasData());
        EXPECT_LE(LargestDifference(samples, Reference(name)), tolerance);
        // Lossy sounds differ from the source sample by sample, so just their loudness is held
        // against the uncompressed file.
        EXPECT_NEAR(Rms(samples), Rms(Reference(mono ? "mono.wav" : "stereo.wav")), 70);
    }
}

TEST(Decoders, DecodeWhatOtherProgramsWroteOrCutAsThoseProgramsDo)
{
    const struct
    {
        const char* name;
        int tolerance;
    } sounds[] = {{"extensible.wav", 0}, {"cut-99-stereo.mpc", 1}, {"cut-50-stereo.mpc", 1}, {"cut-90-long.ogg", 1}};
    for (const auto& [name, tolerance] : sounds)
    {
        SCOPED_TRACE(name);
        const Signal expected = Reference(name);
        // A comparison with an empty reference could pass without showing anything.
        ASSERT_FALSE(expected.empty());
        Decoding decoding(Fixture(name));
        ASSERT_EQ(decoding->GetFormat().channels, 2);
        const Signal samples = decoding.Read(10 * kFrames);
        EXPECT_EQ(samples.size(), expected.size());
        EXPECT_LE(LargestDifference(samples, expected), tolerance);
        EXPECT_FALSE(decoding->HasData());
    }
}

TEST(Decoders, SeekAndLoopToTheExactFrame)
{
    for (const Sound& sound : kSounds)
    {
        SCOPED_TRACE(sound.name);
        Decoding decoding(Fixture(sound.name));
        const Signal whole = decoding.Read(kFrames);
        const int channels = decoding->GetFormat().channels;

        // Vorbis goes back to the start but refuses other frames with -1; the rest land on the
        // exact frame.
        const bool seeksAnywhere = DecoderTypeOf(sound.name) != tny::DecoderType::Vorbis;
        for (const int frame : {12345, 1, 0})
        {
            ASSERT_EQ(decoding->Seek(frame), frame == 0 || seeksAnywhere ? 0 : -1);
            if (frame == 0 || seeksAnywhere)
            {
                const Signal part = decoding.Read(3000);
                EXPECT_EQ(part.size(), 3000u * channels);
                // For stereo, frame 12345 begins at sample 24690 of the interleaved whole.
                EXPECT_LE(LargestDifference(part, SignalView(whole).subspan(frame * channels)), 1) << frame;
            }
        }

        decoding->Reset();
        decoding->SetLoop(true);
        const Signal looped = decoding.Read(3 * kFrames);
        ASSERT_EQ(looped.size(), 3 * whole.size());
        // Compares the third pass, after two joins, with the first reading; a frame lost or
        // doubled at a join would shift it.
        EXPECT_LE(LargestDifference(SignalView(looped).subspan(2 * whole.size()), whole), 1);
    }
}

TEST(Decoders, LoopThroughTheMixerWithoutAClickHoweverLoaded)
{
    // The tone itself moves by up to 617 from one sample to the next.
    for (const char* name : {"stereo.wav", "stereo-own-ima.wav", "stereo-own-ms.wav", "stereo.ogg", "stereo.mpc"})
    {
        for (const int flags : {0, 1, 2, 0x10000, 0x10001, 0x10002})
        {
            EngineRig rig;
            tny::EmitterParams params;
            params.loop = true;
            const auto emitter = rig.Play(rig.LoadFile(Fixture(name), flags), params);
            // 1.2 s of a half-second sound crosses the join twice, and the slice checked for 440
            // Hz contains the second crossing at about 1.0 s.
            const StereoSignal mix = rig.Run(1.2);
            EXPECT_LT(LargestJump(mix.left), 900) << name << " " << flags;
            EXPECT_NEAR(AmplitudeAt(Slice(mix.left, 0.9, 1.2), 440), 9830, 100) << name << " " << flags;
        }
    }
}

TEST(WavDecoder, JoinsDataChunksAndSkipsOthers)
{
    Decoding decoding(Fixture("two-chunks.wav"));
    EXPECT_THAT(decoding.Read(9), ElementsAre(1, 2, 3, 4, 5));
    decoding->SetLoop(true);
    // The file has five frames, so with looping on, frame 8 wraps to 8 - 5 = 3, where the value 4
    // stands.
    decoding->Seek(8);
    EXPECT_THAT(decoding.Read(5), ElementsAre(4, 5, 1, 2, 3));
}

TEST(Decoders, DamagedFilesGiveAnErrorAndSilence)
{
    const TempDir folder;
    const std::string wav = ReadFile(Fixture("mono.wav"));
    const std::pair<const char*, std::string> files[] = {
        {"empty.wav", ""},
        {"cut.wav", wav.substr(0, 1000)},
        {"float.wav", ReadFile(Fixture("float.wav"))},
        {"cut.ogg", ReadFile(Fixture("mono.ogg")).substr(0, 200)},
        {"cut.tzq", ReadFile(Fixture("loops.tzq")).substr(0, 500)},
        {"wrong.mpc", wav},
        {"wrong.tzq", wav},
    };
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        WriteFile(folder / name, bytes);
        EngineRig rig;
        const host::LogCapture log;
        EXPECT_FALSE(rig.Engine().IsValid(rig.LoadFile(folder / name)));
        EXPECT_TRUE(log.Contains("Could not create DataSource from " + (folder / name).string()));

        // A direct load reports the failure at once, but an asynchronous one first returns a valid
        // sound. The failure shows during the run, which stays silent and ends both handles.
        const auto sound = rig.LoadFile(folder / name, tny::kLoadAsync);
        const auto emitter = rig.Play(sound);
        EXPECT_TRUE(rig.Engine().IsValid(sound));
        EXPECT_EQ(Peak(rig.Run(0.1).left), 0);
        EXPECT_FALSE(rig.Engine().IsValid(sound));
        EXPECT_FALSE(rig.Engine().IsValid(emitter));
    }
}

TEST(VorbisDecoder, RefusesCommentsThatOverrunTheirHeader)
{
    // The library allocates what these lengths say before it reads: it wrote before its blocks, and freed pointers
    // that it had never set once an allocation failed.
    const std::string sound = ReadFile(Fixture("mono.ogg"));
    // Seven bytes, the packet type and the word vorbis, stand before the vendor's length; the
    // vendor's text and then the number of comments follow it. The offsets of the damage below are
    // worked out from that.
    const size_t vendorAt = sound.find("\x03vorbis") + 7;
    uint32_t vendorLength = 0;
    std::memcpy(&vendorLength, &sound[vendorAt], sizeof vendorLength);
    const std::pair<size_t, uint32_t> kDamage[] = {
        {vendorAt, 0xFFFFFFFF},                         // the vendor's text runs past the end of the packet
        {vendorAt + 4 + vendorLength, 2},               // two comments, where the packet has room for none
        {vendorAt + 4 + vendorLength, 0x7FFFFFF0 / 8},  // more comments than memory
    };
    for (const auto& [at, value] : kDamage)
    {
        SCOPED_TRACE(at);
        std::string damaged = sound;
        std::memcpy(&damaged[at], &value, sizeof value);
        const host::LogCapture log;
        Decoding decoding(damaged, tny::DecoderType::Vorbis);
        EXPECT_EQ(decoding->GetFormat(), tny::AudioFormat{});
        EXPECT_FALSE(decoding->HasData());
        EXPECT_TRUE(log.Contains("comment header is damaged"));
    }

    // The check must not refuse intact comments: this file has some and still decodes in full.
    Decoding commented(Fixture("commented.ogg"));
    EXPECT_EQ(commented->GetFormat(), Decoding(Fixture("mono.ogg"))->GetFormat());
    EXPECT_EQ(commented.Read(kFrames).size(), size_t{kFrames});
}

TEST(Decoders, SurviveDamageToAnyByteOfTheirHeaders)
{
    const host::LogCapture quiet;
    for (const char* name : {"stereo.wav", "stereo-own-ima.wav", "mono-own-ms.wav", "states.tzq", "ms.tzq"})
    {
        const std::string sound = ReadFile(Fixture(name));
        // Covers the start of the file: 120 bytes for a wav, 1200 for a .tzq. Each byte in turn
        // becomes 0, 0x7F and 0xFF: no bits, the highest signed value and all bits.
        for (size_t at = 0; at < (sound.starts_with("RIFF") ? 120u : 1200u); ++at)
        {
            for (const char value : {'\0', '\x7F', '\xFF'})
            {
                std::string damaged = sound;
                damaged[at] = value;
                Decoding decoding(damaged, DecoderTypeOf(name));
                decoding->SetLoop(true);
                decoding.Read(300);
                decoding->RequestState("tense");
                // In the undamaged wavs 50 frames are left from here, so the next read has to
                // cross the loop join.
                decoding->Seek(22000);
                // A frame holds BytesPerFrame / 2 samples, so 1200 stereo 16-bit frames may give
                // up to 2400.
                EXPECT_LE(decoding.Read(1200).size(), 1200u * decoding->GetFormat().BytesPerFrame() / 2);
            }
        }
    }
}

}  // namespace
}  // namespace test
