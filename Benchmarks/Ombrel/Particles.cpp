/*
 * Measures the CPU cost of a full particle load. Systems made by the shared manager are set out on
 * a grid, given the same settings but different seeds, and warmed up before timing starts. Each
 * timed pass updates every system and has its baker append quads to one vertex buffer, a running
 * count giving the next system its place.
 */
#include "ombrel/collada/particlesystem/CParticleSystem.h"
#include "ombrel/collada/particlesystem/CParticleSystemManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using namespace ombrel;
using namespace ombrel::collada::ps;

constexpr int kSystems = 50;
// Integer division rounds down, so the systems' capacities together cannot exceed the budget, for
// which the vertex buffer is sized.
constexpr uint32_t kQuadsEach = CParticleSystemManager::kParticleBudget / kSystems;
constexpr uint32_t kStride = 12 + 8 + 4;  ///< position, texture coordinate, colour

/// The whole budget in use: 50 systems of 30 quads, each with varied sizes, speeds, spins, colours and a gravity,
/// updated, sorted far to near and baked into one shared vertex buffer every frame, as a batch is. Only the CPU's
/// work counts; one core.
void UpdateAndBakeTheBudget(benchmark::State& state)
{
    CParticleSystemManager& manager = CParticleSystemManager::getInstance();
    // Sized up front because each system keeps a pointer to its element; growing the vector later
    // would move the matrices.
    std::vector<core::matrix4f> places(kSystems);
    core::matrix4f view;
    view.setTranslation({0, -2, -30});
    const core::matrix4f frame;
    SGravityParameters weight{&frame, -0.005f};
    std::vector<std::unique_ptr<CParticleSystem>> systems;
    for (int i = 0; i < kSystems; ++i)
    {
        // Ten to a row, 4 units apart: system 37 lands at x = 7 * 4 - 20 = 8 and z = 3 * 4 - 10 =
        // 2.
        places[i].setTranslation({static_cast<float>(i % 10) * 4 - 20, 0, static_cast<float>(i / 10) * 4 - 10});
        auto& system = *systems.emplace_back(manager.createParticleSystem());
        system.Transform = &places[i];
        system.CameraView = &view;
        system.Seed = static_cast<uint32_t>(i + 1);
        system.MaxParticles = kQuadsEach;
        system.Rate = 40.0f;
        system.Life = 0.8f;
        system.LifeVariation = 0.3f;
        system.EmitterShape = static_cast<uint32_t>(E_EMITTER_SHAPE::Sphere);
        system.SizeA = 0.5f;
        system.SizeVariation = {0.3f, 0.3f, 0.3f};
        system.Direction = {0, 1, 0};
        system.DirectionVariation = {0.5f, 0.2f, 0.5f};
        system.Speed = 4.0f;
        system.SpeedVariation = 1.0f;
        system.SpeedScale = 1.0f;
        system.SpinVariation = 90.0f;
        system.SpinScale = 1.0f;
        system.ColorVariation = {20.0f, 0.1f, 0.1f, 0.2f};
        system.addForce(std::make_unique<CForceProxy<CGravity>>(nullptr, weight));
        system.reset();
    }
    // The batch: room for every system's capacity.
    std::vector<std::byte> vertices(CParticleSystemManager::kParticleBudget * 4 * kStride);
    const auto streams = video::CVertexStreams::allocateFromMask(kQuadVertexMask);
    // 120 steps of 1/60 make two seconds, so timing starts on running systems and not on empty
    // ones.
    for (int warm = 0; warm < 120; ++warm)
        for (auto& system : systems)
            system->update(1.0f / 60.0f);

    size_t quads = 0;
    for (auto _ : state)
    {
        uint32_t written = 0;
        for (auto& system : systems)
        {
            system->update(1.0f / 60.0f);
            SVertexWritePointers out;
            out.position = {vertices.data(), kStride};
            out.texCoord = {vertices.data() + 12, kStride};
            out.color = {vertices.data() + 20, kStride};
            // The write pointers start at the buffer's beginning for every system, so the base
            // vertex keeps them apart: after 90 quads the next starts at vertex 360.
            written += system->Baker->bake(*system, nullptr, *streams, nullptr, written * 4, &out);
        }
        benchmark::DoNotOptimize(vertices.data());
        quads += written;
    }
    state.counters["quads"] = benchmark::Counter(static_cast<double>(quads), benchmark::Counter::kAvgIterations);
    // The manager outlives this function, so each system is taken out before its unique_ptr
    // destroys it.
    for (auto& system : systems)
        manager.removeParticleSystem(*system);
}

}  // namespace

BENCHMARK(UpdateAndBakeTheBudget)->Unit(benchmark::kMicrosecond);
