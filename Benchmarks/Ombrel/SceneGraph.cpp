/*
 * Measures how the cost of a scene graph frame grows with the number of nodes. A scene of cubes
 * under group nodes is built once; each timed pass then turns the groups, animates the manager and
 * draws between the device's begin and end of frame. The results are fitted to a linear curve.
 */
#include "Ombrel/Support/TestDevice.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/mesh/GeometryCreation.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"
#include "ombrel/scene/nodes/CMeshSceneNode.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace
{

using namespace ombrel;

/// Cubes in groups of ten all around the camera, with eight materials of which one blends.
void BuildScene(scene::CSceneManager& manager, int64_t nodeCount)
{
    video::IVideoDriver& driver = *manager.getVideoDriver();
    std::vector<boost::intrusive_ptr<scene::CMesh>> meshes;
    for (int i = 0; i < 8; ++i)
    {
        // Only mesh 0 blends, so about one cube in eight takes the blended path.
        const auto type = i == 0 ? video::EMT_UNLIT_NON_TEXTURED_BLEND : video::EMT_UNLIT_NON_TEXTURED;
        meshes.push_back(scene::createCubeMesh(attributeMask(video::EVA_POSITION, video::EVA_COLOR0), driver));
        meshes.back()->setMaterial(0, driver.getMaterialRendererManager()->createBuiltInMaterial(type), nullptr);
    }

    // The fixed seed gives every run the same layout, which keeps timings comparable.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
    scene::SceneNodePtr group;
    for (int64_t i = 0; i < nodeCount; ++i)
    {
        // True at i = 0, so a group exists before the first cube is added; 1000 cubes make 100
        // groups.
        if (i % 10 == 0)
            manager.getRootSceneNode()->addChild(group = makeCounted<scene::CEmptySceneNode>());
        const core::vector3df position{coordinate(random), 0.0f, coordinate(random)};
        group->addChild(makeCounted<scene::CMeshSceneNode>(meshes[random() % meshes.size()], 0, position));
    }
    manager.addSceneNode("camera");
}

/// Every node moves, and is culled; those in view are sorted and drawn. Only this thread's time counts.
void Frame(benchmark::State& state)
{
    // The final 0 keeps a driver already set in the environment; the call comes before the device
    // is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    test::TestDevice device;
    scene::CSceneManager& manager = *device.Device().getSceneManager();
    BuildScene(manager, state.range(0));

    float angle = 0.0f;
    for (auto _ : state)
    {
        angle += 0.01f;
        // Turning a group moves its ten cubes too, since their positions are relative to it.
        for (scene::ISceneNode* group : manager.getRootSceneNode()->getChildren())
            group->setRotation(core::quaternion::fromAxisAngle({0, 1, 0}, angle));
        manager.animate(16.0f);
        device.BeginFrame();
        manager.drawAll();
        device.Driver().endScene();
    }
    // Counts cubes only, not groups or the camera, and is reported as cubes per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(Frame)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
