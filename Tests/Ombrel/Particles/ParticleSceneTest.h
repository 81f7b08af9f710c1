/*
 * Holds one device and its scene manager for a test, which loads a scene from the fixtures with
 * Show() and then steps it with DrawFrame(). Show() hands the loaded root to the manager and makes
 * its first camera current. DrawFrame() animates, draws and keeps the screenshot in m_picture, and
 * SystemOf() looks up a particle system below the root, so that a test can compare simulated state
 * with draw counts.
 */
#pragma once

#include "Ombrel/Support/TestDevice.h"
#include "Support/TestFiles.h"
#include "host/Log.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/collada/nodes/CParticleSystemSceneNode.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/particlesystem/CParticleSystem.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"

#include <gtest/gtest.h>

namespace test
{

/// A device that mounts the fixtures, and draws scenes of them through their first camera.
class ParticleSceneTest : public testing::Test
{
protected:
    static constexpr int kSize = 128;
    using RootPtr = boost::intrusive_ptr<ombrel::collada::CRootSceneNode>;

    ParticleSceneTest() { m_device.Device().getFileSystem()->addUnzipArchive(Fixture()); }
    // The scene is emptied while m_device still exists, because members are destroyed after this
    // body has run.
    ~ParticleSceneTest() override { Scene().clear(); }

    ombrel::video::IVideoDriver& Driver() const { return m_device.Driver(); }
    ombrel::scene::CSceneManager& Scene() const { return *m_device.Device().getSceneManager(); }

    RootPtr Show(const std::string& name)
    {
        const RootPtr root = ombrel::collada::CColladaDatabase::constructSceneFromFile(Driver(), name);
        // The previous scene goes even when loading failed, so a null result leaves nothing of it
        // to be drawn.
        Scene().clear();
        if (!root)
            return nullptr;
        Scene().getRootSceneNode()->addChild(root);
        Scene().setCurrentCamera(root->getCameras().empty() ? nullptr : root->getCameras().front());
        return root;
    }

    /// One frame of `stepMs`; answers the driver's counts of it.
    ombrel::video::SFrameCounters DrawFrame(float stepMs = 33.0f)
    {
        m_device.Device().run();
        Scene().animate(stepMs);
        m_device.BeginFrame();
        // Cleared after BeginFrame() and copied before the screenshot, so the counts cover
        // drawAll() alone.
        Driver().getFrameCounters() = {};
        Scene().drawAll();
        const ombrel::video::SFrameCounters counters = Driver().getFrameCounters();
        m_picture = m_device.Screenshot();
        Driver().endScene();
        return counters;
    }

    static ombrel::collada::ps::CParticleSystem& SystemOf(const RootPtr& root, std::string_view id)
    {
        auto* node = dynamic_cast<ombrel::collada::CParticleSystemSceneNode*>(root->findParticleSystem(id));
        EXPECT_NE(node, nullptr) << id;
        return *node->getParticleSystem();
    }

    TestDevice m_device{kSize, kSize};
    host::LogCapture m_log;
    ombrel::video::ImagePtr m_picture;
};

}  // namespace test
