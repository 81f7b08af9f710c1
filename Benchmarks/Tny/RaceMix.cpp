/*
 * Measures how fast the sound engine mixes a busy race, and how close the result comes to
 * clipping. One rig holds an engine and a tyre sound for each grid slot; while it runs, a callback
 * drives every car's inputs from the simulated time. The stereo result is then scanned for its
 * peak and for full-scale samples. The same race is registered once for each reverb preset.
 */
#include "Tny/Support/BundledPack.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <limits>

namespace
{

constexpr double kRaceSeconds = 30.0;
constexpr double kSecondsInGear = 2.5;
constexpr float kEngineGain = 0.602f;  ///< what the game gives an engine at full volume
constexpr int kFullScale = std::numeric_limits<int16_t>::max();

struct GridSlot
{
    const char* bank;
    tny::Vector3 position;  ///< m from the listener
};

/// The player, in the middle of a close pack.
constexpr GridSlot kGrid[] = {
    {"V8_Z06", {0, -1, 0}},       {"V6_NA_Turbo", {3, -1, -4}}, {"4CYL_TURBO", {-3, -1, 5}},
    {"V8_Supercar", {0, -1, -9}}, {"V6_NA", {3, -1, 12}},       {"4CYL_NA", {-3, -1, -16}},
};

/// Accelerates through the gears, and slides out of each change.
struct Car
{
    // Derives everything from the time, so a car keeps no state between calls. At 16.25 s with
    // head 0, gears is 6.5: progress 0.5 gives 6250 rpm, and 1 + 6 % 6 wraps back to gear 1.
    void Drive(double seconds) const
    {
        const double gears = seconds / kSecondsInGear + head;
        const double progress = std::fmod(gears, 1.0);
        tny::VehicleSoundsInputs inputs{.rpm = static_cast<int>(4500 + 3500 * progress),
                                        .gear = 1 + static_cast<int>(gears) % 6,
                                        .listener = {},
                                        .emitter = {position, {}, {}}};
        engine->SetInputs(inputs);
        // The tyres take the same gear and position, but their rpm field carries progress through
        // the gear as 0 to 99.
        inputs.rpm = static_cast<int>(100 * progress);
        tyres->SetInputs(inputs);
    }

    tny::VehicleSounds* engine = nullptr;
    tny::VehicleSounds* tyres = nullptr;
    tny::Vector3 position;
    double head = 0.0;  ///< gears ahead of the player
};

/// Six engines and their tyres, the road, music and reverb, with every volume at its highest.
void RaceMix(benchmark::State& state, const char* room)
{
    test::BundledPack rig;
    rig.Reverb().SetPreset(room, 0.0f);
    tny::VehicleSounds::SetEnhanced3D(true);
    std::vector<Car> cars;
    for (const auto& [bank, position] : kGrid)
    {
        // The size is read before the car is added, so heads run 0, 0.37, 0.74 and so on, and the
        // cars do not change gear together.
        cars.push_back({&rig.AddVehicle(bank, "normal"), &rig.AddVehicle("sfx_tires_large", "Configuration0"), position,
                        0.37 * static_cast<double>(cars.size())});
        cars.back().engine->SetGain(kEngineGain);
    }
    rig.PlayEvent("ev_sfx_tire_surface_asphalt");

    int peak = 0;
    int64_t clipped = 0;
    for (auto _ : state)
    {
        // Music is started and stopped within each pass, while the vehicles and the road sound,
        // started once, carry on across passes.
        const tny::EmitterHandle music = rig.PlayEvent("evn_music_rock");
        const test::StereoSignal mix = rig.Run(kRaceSeconds, [&](double seconds) {
            for (const Car& car : cars)
                car.Drive(seconds);
        });
        rig.Engine().Stop(music, 0.0f);
        for (const test::Signal* ear : {&mix.left, &mix.right})
        {
            peak = std::max(peak, test::Peak(*ear));
            // Samples are widened to int, so the absolute value of -32768 fits and counts as
            // clipped, as 32767 does.
            clipped += std::ranges::count_if(*ear, [](int sample) { return std::abs(sample) >= kFullScale; });
        }
    }
    // Seconds of sound mixed per second of measured time: a pass that takes 500 ms reads 60.
    state.counters["times_real_time"] = {kRaceSeconds, benchmark::Counter::kIsIterationInvariantRate};
    state.counters["peak"] = static_cast<double>(peak) / kFullScale;
    // A total over both ears and all passes, not an average, so it can grow with the iteration
    // count.
    state.counters["clipped_samples"] = static_cast<double>(clipped);
}

BENCHMARK_CAPTURE(RaceMix, Exterior, "Exterior")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RaceMix, InteriorCockpit, "InteriorCockpit")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RaceMix, Tunnel, "Tunnel")->Unit(benchmark::kMillisecond);

}  // namespace
