/*
 * Plays the bundled sounds through the engine and checks the mixed output: peaks, pitch, loudness
 * and the fall of the reverb. The rig carries what is still sounding from one run into the next,
 * so the loops stop or remove what they played before they measure again. Hear drives a vehicle
 * for the engine and tyre tests, and a warning or error logged along the way fails the test at its
 * end.
 */
#include "Support/TestFiles.h"
#include "Tny/Support/BundledPack.h"
#include "host/Log.h"
#include "hq_reverb/HQReverbBank.h"

#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <regex>
#include <set>

namespace test
{
namespace
{

constexpr int kAudiblePeak = 150;
constexpr int kHalfScale = 16384;

class BundledSounds : public testing::Test
{
protected:
    void TearDown() override
    {
        for (const host::LogLine& line : m_log.Lines())
            EXPECT_TRUE(line.level != host::LogLevel::Error && line.level != host::LogLevel::Warning) << line.text;
    }

    /// From a car just ahead.
    Signal Hear(tny::VehicleSounds& vehicle, int rpm, float load, double seconds = 0.1)
    {
        const tny::VehicleSoundsInputs inputs{
            .rpm = rpm, .gear = 1, .listener = {}, .emitter = {{0, 0, -1}, {}, {}}, .loadOverride = load};
        const auto feed = [&](double) { vehicle.SetInputs(inputs); };
        // The first 0.03 s after new inputs are thrown away, so that what is returned and measured
        // belongs to the new inputs.
        m_rig.Run(0.03, feed);
        return m_rig.Run(seconds, feed).left;
    }

    /// The names of the archive's entries that match, without their extension.
    static std::set<std::string> Banks(const char* pattern)
    {
        // Searches just the last 32768 bytes, where the entry names stand; the archive has to be
        // at least that long. The zero byte in the expression ties a match to the start of a name,
        // and the set drops names found twice.
        constexpr size_t kIndexBytes = 32768;
        const std::string archive = ReadFile(DataRoot() / "data/soundpack.cvk");
        std::string expression = "\\x00(";
        expression.append(pattern).append(")\\.tnvs");
        const std::regex entry(expression);
        std::set<std::string> names;
        for (std::sregex_iterator it(archive.end() - kIndexBytes, archive.end(), entry), end; it != end; ++it)
            names.insert((*it)[1]);
        return names;
    }

    host::LogCapture m_log;
    BundledPack m_rig;
};

TEST_F(BundledSounds, EverySoundOfEveryEventIsHeardAndLeavesHeadroom)
{
    m_rig.Engine().SetRoutingVolume("AUX1", "MASTER", tny::RoutingType::DryAndWet, 1.0f, 0.0f);  // No tails.
    tny::EventInfo event;
    int count = 0;
    for (; m_rig.Pack().GetEventInfo(count, event); ++count)
    {
        EXPECT_FALSE(event.sounds.empty()) << event.label;
        for (const int sound : event.sounds)
        {
            const tny::EmitterHandle emitter = m_rig.PlaySound(sound);
            const int peak = Peak(m_rig.Run(0.4).left);
            EXPECT_GT(peak, kAudiblePeak) << event.label;
            EXPECT_LT(peak, kHalfScale) << event.label;
            // Silences this sound before the next one starts, as a leftover would add to its peak.
            m_rig.Engine().Stop(emitter, 0.0f);
            m_rig.Run(0.05);
        }
    }
    EXPECT_EQ(count, 81);
}

TEST_F(BundledSounds, EveryEngineSoundsFromIdleToBeyondTheLimitOnAndOffLoad)
{
    // A capital or digit at the start leaves out the lower-case tyre banks such as
    // sfx_tires_small.
    const auto banks = Banks("[A-Z0-9]\\w+");
    EXPECT_EQ(banks.size(), 2 * 22u);
    for (const std::string& bank : banks)
    {
        tny::VehicleSounds& engine = m_rig.AddVehicle(bank, "normal");
        EXPECT_EQ(engine.GetIdleRpm(), 8000) << bank;
        Hear(engine, 1000, 0.5f, 0.55);
        for (int step = 0; step <= 8; ++step)
        {
            // Runs from 1000 to 8200 in steps of 900, with full load on the even steps and none on
            // the odd ones: 1000 on, 1900 off, 2800 on.
            const int rpm = 1000 + 900 * step;
            const int peak = Peak(Hear(engine, rpm, step % 2 ? 0.0f : 1.0f));
            EXPECT_GT(peak, kAudiblePeak) << bank << " at " << rpm;
            EXPECT_LT(peak, 3 * kHalfScale / 2) << bank << " at " << rpm;
        }
        m_rig.RemoveVehicles();
    }
}

TEST_F(BundledSounds, AnEnginesNoteIsItsFiringRate)
{
    tny::VehicleSounds& engine = m_rig.AddVehicle("4CYL_NA", "normal");
    Hear(engine, 1000, 0.5f, 0.55);
    for (const int rpm : {2400, 4000, 5600, 8000})
    {
        // An input of 8000 stands for the redline, so 2400 means 2100 turns a minute, 35 a second
        // and 70 firings a second.
        const double firings = rpm / 8000.0 * 7000 / 60 * 2;  // Its redline is 7000, and it fires twice a turn.
        const Signal heard = Hear(engine, rpm, 1.0f, 0.3);
        EXPECT_GT(AmplitudeAt(heard, firings), 3 * AmplitudeAt(heard, 1.12 * firings)) << rpm;
    }
}

TEST_F(BundledSounds, TyresGrowLouderAsTheGripGoesInEveryRoom)
{
    for (const char* bank : {"sfx_tires_small", "sfx_tires_large"})
    {
        tny::VehicleSounds& tyres = m_rig.AddVehicle(bank, "Configuration0");
        // The rpm input carries the grip for tyres: 95 is the quiet case, and 4 has to be over
        // three times as loud.
        const double gripping = Rms(Hear(tyres, 95, -1.0f, 0.3));
        for (const char* room : {"Tunnel", "InteriorCockpit", "Exterior"})
        {
            EXPECT_TRUE(m_rig.Reverb().SetPreset(room, 0.0f));
            EXPECT_GT(Rms(Hear(tyres, 4, -1.0f, 0.3)), 3 * gripping) << bank << " in " << room;
        }
        m_rig.RemoveVehicles();
        m_rig.Run(1.0);
    }
}

TEST_F(BundledSounds, EachRoomsTailFallsBySixtyDecibelsInItsDecayTime)
{
    tny::HQReverbBank bank;
    ASSERT_TRUE(bank.loadBank("speedhall2_reverbs.fxb"));
    // Noise below 500 Hz, where a tail dies in the decay time itself; higher up it is shortened on purpose.
    constexpr int kSmoothing = 64;
    constexpr double kBurstSeconds = 0.25;
    std::minstd_rand random(1);
    // A smoothing pass reads 64 samples ahead, so after two passes the last 128 are not fully
    // smoothed; they are made in addition and cut off when the burst is copied.
    std::vector<double> noise(static_cast<size_t>(kBurstSeconds * tny::kOutputRate) + 2 * kSmoothing);
    for (double& sample : noise)
        sample = static_cast<double>(random() % 16001) - 8000;
    for (int pass = 0; pass < 2; ++pass)
    {
        // Works in place because a sum reads sample i and later ones, which this pass has not
        // changed yet. Dividing by the root of 64 keeps the level of white noise, and the 2 halves
        // it.
        for (size_t i = 0; i + kSmoothing < noise.size(); ++i)
            noise[i] = std::accumulate(&noise[i], &noise[i + kSmoothing], 0.0) / std::sqrt(kSmoothing) / 2;
    }
    const Signal burst(noise.begin(), noise.end() - 2 * kSmoothing);

    for (const char* room : {"Exterior", "InteriorCockpit", "Tunnel"})
    {
        tny::HQReverbPreset preset;
        ASSERT_TRUE(bank.getPreset(room, preset));
        ASSERT_TRUE(m_rig.Reverb().SetPreset(room, 0.0f));
        m_rig.Run(0.1);
        tny::EmitterParams params;
        params.is3D = false;
        params.outputBus = "AUX1";
        m_rig.Play(m_rig.LoadSamples(burst), params);
        const Signal heard = m_rig.Run(kBurstSeconds + 1.5 * preset.decayTime).left;

        // The slope of the level in windows of a twentieth of the decay time, from 10 dB below the level at the
        // end of the burst, once the reflections have passed, down to 20 dB, below which rounding keeps the loop alive.
        const double window = preset.decayTime / 20;
        const auto levelDb = [&](double from) {
            // Without the offset that the rounding of a fixed-point loop leaves.
            const SignalView part = Slice(heard, from, from + window);
            const double mean = std::accumulate(part.begin(), part.end(), 0.0) / static_cast<double>(part.size());
            // Mean square less squared mean is the power around the offset. A constant window
            // gives minus infinity, or NaN by rounding, and either one fails the condition level >
            // 20 below.
            return 10 * std::log10(Rms(part) * Rms(part) - mean * mean);
        };
        const double top = levelDb(kBurstSeconds) - 10;
        double n = 0, sumT = 0, sumL = 0, sumTT = 0, sumTL = 0;
        for (double t = kBurstSeconds; t < kBurstSeconds + 1.5 * preset.decayTime - window; t += window)
        {
            if (const double level = levelDb(t); level < top && level > 20)
            {
                n += 1, sumT += t, sumL += level, sumTT += t * t, sumTL += t * level;
            }
        }
        ASSERT_GE(n, 5) << room;
        // Least-squares slope of level over time; -30 dB per second, for example, gives -60 / -30
        // = 2 s of decay.
        const double dbPerSecond = (n * sumTL - sumT * sumL) / (n * sumTT - sumT * sumT);
        EXPECT_NEAR(-60 / dbPerSecond, preset.decayTime, 0.15 * preset.decayTime) << room;
        // Two decay times take the tail down by about 120 dB before the next room is measured.
        m_rig.Run(2 * preset.decayTime);
    }
}

}  // namespace
}  // namespace test
