/*
 * Compares the engine's 3D sound with formulas worked out independently in double precision. The
 * first two tests listen to the output of a whole engine, measuring level and frequency in each
 * channel; the others call the functions for distance, cones, Doppler shift, panning and filters
 * directly. Gains from those functions are integers in which 16384 stands for 1, which explains
 * the factors and the small tolerances.
 */
#include "Tny/Support/EngineRig.h"
#include "tny/Enhanced3D.h"

#include <complex>
#include <gtest/gtest.h>
#include <numbers>

namespace test
{
namespace
{

using tny::DistanceModel;

// About 214.6 units a second; the Doppler expectations below all rest on it.
constexpr double kEffectiveSpeedOfSound = 343.3 / 1.6;

double ResponseDb(const tny::BiquadCoefficients& f, double hertz)
{
    // This is the delay of one sample, z to the power of -1, on the unit circle. The feedback
    // coefficients are added in the filter, so they appear with a minus sign in the denominator.
    const auto z = std::polar(1.0, -2 * std::numbers::pi * hertz / tny::kOutputRate);
    const auto [b0, b1, b2, c1, c2] = std::array<double, 5>{f.b0, f.b1, f.b2, f.c1, f.c2};
    return 20 * std::log10(std::abs((b0 + b1 * z + b2 * z * z) / (1.0 - c1 * z - c2 * z * z)));
}

TEST(Spatial, APassingEmitterPansFadesAndShiftsInPitch)
{
    constexpr double kSpeed = 50, kLaneZ = -20, kHertz = 1000, kAmplitude = 20000, kReference = 10;
    // A ramp moves in 132 whole steps and leaves the remainder to the next block.
    constexpr double kLag = kAmplitude * 132 / tny::kQ14One;
    EngineRig rig;
    tny::EmitterParams params;
    params.loop = true;
    params.velocity = {kSpeed, 0, 0};
    const auto emitter = rig.Play(rig.LoadSamples(Sine(kHertz, 0.3, kAmplitude)), params);

    StereoSignal whole;
    // The position moves by exactly what the velocity covers in one block, so movement and Doppler
    // shift agree.
    for (double x = -100; x < 100; x += kSpeed * EngineRig::kBlockSeconds)
    {
        rig.Engine().Set3DEmitterPosition(emitter, x, 0, kLaneZ);
        const StereoSignal block = rig.Step();
        whole.Append(block);

        const double distance = std::hypot(x, kLaneZ);
        const double level = kAmplitude * kReference / distance;
        // The pitch falls from about 1296 Hz at x = -100, through 1000 Hz abreast of the listener,
        // to about 814 Hz at x = 100.
        const double hertz = kHertz * kEffectiveSpeedOfSound / (kEffectiveSpeedOfSound + kSpeed * x / distance);
        // Skips the ramp of 132 frames, 3 ms, at the start of the block.
        const auto left = Slice(block.left, 0.004, 1), right = Slice(block.right, 0.004, 1);
        ASSERT_NEAR(AmplitudeAt(left, hertz), level * std::sqrt(0.5 - 0.5 * x / distance), kLag + level * 0.005) << x;
        ASSERT_NEAR(AmplitudeAt(right, hertz), level * std::sqrt(0.5 + 0.5 * x / distance), kLag + level * 0.005) << x;
        // Measured on the louder side, since the other can be nearly silent.
        ASSERT_NEAR(ToneFrequency(x < 0 ? left : right), hertz, 1.0) << x;
    }
    // The left channel is steepest near x = -10, with an amplitude of 7600 at 1116 Hz: about 1210
    // a frame. A click between blocks would go beyond the limit.
    EXPECT_LT(LargestJump(whole.left), 1350);
}

TEST(Spatial, TheListenerTurnsAndMovesButTwoDimensionalSoundsStay)
{
    for (const bool is3D : {true, false})
    {
        EngineRig rig;
        tny::EmitterParams params;
        params.is3D = is3D;
        params.position = {100, 0, 5};
        rig.Engine().Set3DListenerPosition(100, 0, 0);
        // Looking along x with y up puts z on the right, so the emitter at z = 5 is heard on the
        // right only, and the listener's velocity leads towards it.
        rig.Engine().Set3DListenerOrientation(1, 0, 0, 0, 1, 0);
        rig.Engine().Set3DListenerVelocity(0, 0, 20);
        rig.Play(rig.LoadSamples(Sine(500, 1.0)), params);
        const StereoSignal mix = rig.Run(0.3);
        EXPECT_NEAR(Peak(mix.left), is3D ? 0 : 7071, 5);
        EXPECT_NEAR(Peak(mix.right), is3D ? 10000 : 7071, 5);
        EXPECT_NEAR(ToneFrequency(mix.right), is3D ? 500 * (1 + 20 / kEffectiveSpeedOfSound) : 500, 0.1);
    }
}

TEST(Spatial, DistanceModelsAndCones)
{
    tny::SpatialSource source;
    source.properties = {
        .maxDistance = 50, .rolloffFactor = 2, .innerConeAngle = 60, .outerConeAngle = 180, .outerConeGain = 0.2f};
    // These follow from a reference distance of 10, with distances limited to 50. Inverse at 15 is
    // 10 / (10 + 2 * 5), and at 999 it is 10 / (10 + 2 * 40). Linear at 20 is 1 - 2 * 10 / 40, and
    // at 40 it would be negative and becomes 0. Exponent at 20 is 2 to the power of -2.
    const std::tuple<DistanceModel, float, double> distances[] = {
        {DistanceModel::Inverse, 3, 1.0},  {DistanceModel::Inverse, 15, 0.5}, {DistanceModel::Inverse, 999, 1 / 9.0},
        {DistanceModel::Linear, 20, 0.5},  {DistanceModel::Linear, 40, 0.0},  {DistanceModel::Exponent, 20, 0.25},
        {DistanceModel::None, 999.0f, 1.0}};
    for (const auto& [model, distance, gain] : distances)
    {
        tny::General3DParameters general;
        general.distanceModel = model;
        source.position = {0, distance, 0};
        EXPECT_NEAR(tny::DistanceGain(source, {}, general), gain * 16384, 1) << distance;
    }

    source.position = {-5, 0, 0};
    // Cone angles are full widths, so the gain is 1 up to 30 degrees off the axis and 0.2 from 90
    // on; 60 lies halfway, at 0.6. The direction has length 3 to show that it need not be
    // normalized.
    for (const auto& [degrees, gain] : {std::pair(20, 1.0), {60, 0.6}, {170, 0.2}})
    {
        const float angle = degrees * std::numbers::pi_v<float> / 180;
        source.direction = {3 * std::cos(angle), 3 * std::sin(angle), 0};
        EXPECT_NEAR(tny::ConeGain(source, {}), gain * 16384, 2) << degrees;
    }
}

TEST(Spatial, ExtremeGeometryGivesLimitedOrNeutralValues)
{
    tny::SpatialSource source;
    source.position = {10, 0, 0};
    // At 150 the formula gives about 3.3, which is cut to 2.9. At 300 the source outruns the sound
    // and the formula would turn negative, so the factor is neutral.
    for (const auto& [speed, factor] : {std::pair(150.0f, 2.9f), {300.0f, 1.0f}, {NAN, 1.0f}})
    {
        source.velocity = {-speed, 0, 0};
        EXPECT_EQ(tny::DopplerFactor(source, {}, {}), factor) << speed;
    }
    for (const float x : {0.0f, NAN, INFINITY})
    {
        source.position = {x, 0, 0};
        // Without a usable direction both sides get 16384 times the square root of one half.
        EXPECT_EQ(tny::PanGains(source, {}), (tny::Stereo{11585, 11585})) << x;
    }
}

TEST(Enhanced3D, FiltersHaveTheResponseAskedFor)
{
    const auto notch = tny::DesignNotchFilter(2000, -24, 1, tny::kOutputRate);
    EXPECT_NEAR(ResponseDb(notch, 2000), -24, 0.01);
    // Half an octave from the centre the cut is half as deep in decibels.
    EXPECT_NEAR(ResponseDb(notch, 2000 * std::numbers::sqrt2), -12, 0.1);
    const auto band = tny::DesignBandPassFilter(2, 1000, tny::kOutputRate);
    EXPECT_NEAR(ResponseDb(band, 1000), 0, 0.01);
    EXPECT_NEAR(ResponseDb(band, 500), -3.01, 0.05);
    // So close to half the output rate the design gives a filter that changes nothing: even 100 Hz
    // passes at exactly 0 dB.
    EXPECT_EQ(ResponseDb(tny::DesignBandPassFilter(2, 21200, tny::kOutputRate), 100), 0);
}

TEST(Enhanced3D, ASoundOnTheRightReachesTheLeftEarLaterAndSofter)
{
    const tny::Stereo levels = tny::Enhanced3D::LevelGains(10000, {1, 0, 0}, {});
    EXPECT_NEAR(levels.left, 2000, 1);
    // The squares of 0.2 and of this factor add up to 1, so the total power is kept.
    EXPECT_NEAR(levels.right, 10000 * std::sqrt(0.96), 1);

    tny::Enhanced3D head;
    head.Configure({1, 0, 0}, tny::kQ14One, {});
    EXPECT_GT(head.Process(20000).right, 0);
    int delay = 1;
    // Feeds silence after the single impulse and counts the frames until the left ear hears it; 24
    // frames are about 0.54 ms. The bound ends the loop if nothing ever arrives.
    while (head.Process(0).left == 0 && delay < 128)
        ++delay;
    EXPECT_EQ(delay, 24);
}

}  // namespace
}  // namespace test
