#include "Support/TestFiles.h"
#include "Tny/Support/BundledPack.h"
#include "host/Log.h"

#include <gtest/gtest.h>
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
        m_rig.Run(0.03, feed);
        return m_rig.Run(seconds, feed).left;
    }

    /// The names of the archive's entries that match, without their extension.
    static std::set<std::string> Banks(const char* pattern)
    {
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
            m_rig.Engine().Stop(emitter, 0.0f);
            m_rig.Run(0.05);
        }
    }
    EXPECT_EQ(count, 81);
}

TEST_F(BundledSounds, EveryEngineSoundsFromIdleToBeyondTheLimitOnAndOffLoad)
{
    const auto banks = Banks("[A-Z0-9]\\w+");
    EXPECT_EQ(banks.size(), 2 * 22u);
    for (const std::string& bank : banks)
    {
        tny::VehicleSounds& engine = m_rig.AddVehicle(bank, "normal");
        EXPECT_EQ(engine.GetIdleRpm(), 8000) << bank;
        Hear(engine, 1000, 0.5f, 0.55);
        for (int step = 0; step <= 8; ++step)
        {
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

}  // namespace
}  // namespace test
