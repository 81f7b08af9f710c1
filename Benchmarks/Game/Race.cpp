#include "Game/Support/TestRace.h"

#include <benchmark/benchmark.h>

namespace
{

/// One frame of physics, collision and AI, averaged over the first two minutes of a race.
void RaceFrame(benchmark::State& state)
{
    test::TestRace race;
    for (int i = 0; i < state.range(0); ++i)
        race.AddCar("coupe");
    race.Start();

    for (auto _ : state)
        race.Step(33);
}

BENCHMARK(RaceFrame)->ArgName("cars")->Arg(8)->Arg(20)->Iterations(3600)->Unit(benchmark::kMillisecond);

}  // namespace
