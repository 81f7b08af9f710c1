/*
 * Gives scene tests a small device with a scene manager, a camera and two materials, so that a
 * test only has to add its nodes and look at the result. Add() and AddCube() fill the tree, and
 * Draw() takes it through a whole frame and returns the picture with the number of draw calls.
 */
#pragma once

#include "Ombrel/Support/TestDevice.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/mesh/GeometryCreation.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"
#include "ombrel/scene/nodes/CMeshSceneNode.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

#include <gmock/gmock.h>

namespace ombrel::scene
{

using core::vector3df;
using test::ColorsMatch;
using testing::ElementsAre;

inline constexpr video::SColor kRed{255, 0, 0};
inline constexpr video::SColor kGreen{0, 255, 0};
inline constexpr video::SColor kBlue{0, 0, 255};
inline constexpr uint32_t kColored = attributeMask(video::EVA_POSITION, video::EVA_COLOR0);

// Only a is printed on failure, so pass the value under test first.
inline testing::AssertionResult Near(const vector3df& a, const vector3df& b, float tolerance = 1e-3f)
{
    if (core::nearlyEqual(a, b, tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a.X << ", " << a.Y << ", " << a.Z;
}

/// A scene on a 128 by 96 screen, whose camera looks from 10 on the Z axis at the origin.
class SceneTest : public testing::Test
{
protected:
    struct SFrame
    {
        video::ImagePtr image;
        uint32_t draws = 0;

        // The middle of the 128 by 96 screen; it has to change along with the size given to the
        // device.
        video::SColor Center() const { return image->getPixel(64, 48); }
    };

    SceneTest() { manager.setCurrentCamera(camera); }

    template <class Node = CEmptySceneNode, class... Args>
    boost::intrusive_ptr<Node> Add(ISceneNode& parent, Args&&... args)
    {
        auto node = makeCounted<Node>(std::forward<Args>(args)...);
        parent.addChild(node);
        return node;
    }

    boost::intrusive_ptr<CMeshSceneNode> AddCube(ISceneNode& parent, const vector3df& position, video::SColor color,
                                                 const MaterialPtr& material)
    {
        const auto mesh = createCubeMesh(kColored, driver, vector3df(1.0f), {}, color);
        mesh->setMaterial(0, material, nullptr);
        return Add<CMeshSceneNode>(parent, mesh, 0, position);
    }

    MaterialPtr BuiltIn(video::E_MATERIAL_TYPE type)
    {
        return driver.getMaterialRendererManager()->createBuiltInMaterial(type);
    }

    // run() comes first to carry out changes queued by other threads, then animate() updates the
    // transforms that drawAll() uses. The counter is read on both sides of drawAll(), so draws is
    // the difference and not a running total. The picture is taken before endScene() closes the
    // frame.
    SFrame Draw()
    {
        device.Device().run();
        manager.animate(16.0f);
        device.BeginFrame();
        const uint32_t drawsBefore = driver.getFrameCounters().drawCalls();
        manager.drawAll();
        const SFrame frame{device.Screenshot(), driver.getFrameCounters().drawCalls() - drawsBefore};
        driver.endScene();
        return frame;
    }

    // Members are initialised in this order and each one needs some above it: the camera needs the
    // root, which comes from the manager, which comes from the device. Keep the order when adding
    // more.
    test::TestDevice device{128, 96};
    video::IVideoDriver& driver = device.Driver();
    CSceneManager& manager = *device.Device().getSceneManager();
    ISceneNode& root = *manager.getRootSceneNode();
    boost::intrusive_ptr<CCameraSceneNode> camera = Add<CCameraSceneNode>(root, -1, vector3df(0, 0, 10), vector3df());
    MaterialPtr solid = BuiltIn(video::EMT_UNLIT_NON_TEXTURED);
    MaterialPtr blended = BuiltIn(video::EMT_UNLIT_NON_TEXTURED_BLEND);
};

}  // namespace ombrel::scene
