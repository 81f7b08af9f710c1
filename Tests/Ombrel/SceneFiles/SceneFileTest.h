/*
 * Gives scene file tests a device that can find the fixtures by relative name, a log to search and
 * a picture to sample. Usually a test calls Build() to load a scene, Show() to make it the current
 * one, DrawFrame() to fill m_picture and then ColorAt() to look at points of it.
 */
#pragma once

#include "Ombrel/Support/TestDevice.h"
#include "Support/TestFiles.h"
#include "host/Log.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/collada/nodes/CMeshSceneNode.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/resource/CResFileManager.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"

#include <gtest/gtest.h>

namespace test
{

class SceneFileTest : public testing::Test
{
protected:
    static constexpr int kSize = 256;
    using RootPtr = boost::intrusive_ptr<ombrel::collada::CRootSceneNode>;

    SceneFileTest() { m_device.Device().getFileSystem()->addUnzipArchive(Fixture()); }

    ombrel::video::IVideoDriver& Driver() const { return m_device.Driver(); }
    ombrel::scene::CSceneManager& Scene() const { return *m_device.Device().getSceneManager(); }
    ombrel::collada::CResFileManager& Files() const { return *m_device.Device().getResFileManager(); }

    // Asks for the file without letting it be loaded, so the check does not change its own answer.
    bool IsCached(const std::string& name) const
    {
        return Files().getResFile(name, ombrel::collada::EBUILD_ONLY_IF_CACHED) != nullptr;
    }

    RootPtr Build(const std::string& name, ombrel::collada::CColladaFactory* factory = nullptr) const
    {
        return ombrel::collada::CColladaDatabase::constructSceneFromFile(Driver(), name, factory);
    }

    /// Makes it the whole scene, seen through its first camera.
    RootPtr Show(const RootPtr& root) const
    {
        Scene().clear();
        Scene().getRootSceneNode()->addChild(root);
        // Without a camera in the scene the current one is set to null, so none is left over from
        // the scene before.
        Scene().setCurrentCamera(root && !root->getCameras().empty() ? root->getCameras().front() : nullptr);
        return root;
    }

    // The picture has to be taken before endScene(), and ColorAt() needs at least one call of this
    // first.
    void DrawFrame()
    {
        m_device.Device().run();
        Scene().animate(16.0f);
        m_device.BeginFrame();
        Scene().drawAll();
        m_picture = m_device.Screenshot();
        Driver().endScene();
    }

    /// At a point of the plane z = 0, which the fixtures' camera sees from -4 to 4.
    ombrel::video::SColor ColorAt(float x, float y) const
    {
        // One unit is 256 / 8 = 32 pixels and y points up, so (0, 2) is pixel (128, 64). x = 4 and
        // y = -4 would fall just outside.
        return m_picture->getPixel(static_cast<int>((4 + x) * kSize / 8), static_cast<int>((4 - y) * kSize / 8));
    }

    TestDevice m_device{kSize, kSize};
    // Made after the device, so it does not hold what was logged while the device started.
    host::LogCapture m_log;
    ombrel::video::ImagePtr m_picture;
};

}  // namespace test
