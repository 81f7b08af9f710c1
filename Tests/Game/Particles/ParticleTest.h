/*
 * Sets up a device, a scene with a camera, an effects manager and the effects a test starts, with
 * helpers to start, run and draw them. The manager is built from the device's scene and file
 * system, so the device is declared first; the effects come last and are destroyed before
 * everything they use.
 */
#pragma once

#include "Ombrel/Support/TestDevice.h"
#include "Render/Particles/CEffectsManager.h"
#include "Render/Particles/CZoltEffect.h"
#include "Support/TestFiles.h"
#include "ombrel/core/Random.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"

#include <list>

/// A scene whose camera looks at the origin from 10 units up the z axis, with the library of plain effects.
class ParticleTest : public testing::Test
{
protected:
    // An eighth of a second, which a float holds exactly, so sums of steps carry no rounding
    // error.
    static constexpr float kStepMs = 125.0f;

    explicit ParticleTest(int width = 96, int height = 96) : m_device(width, height)
    {
        // Gives each test the same random numbers, whichever tests ran before it.
        ombrel::core::resetRandom();
        m_files.addUnzipArchive(test::Fixture());
        // An ASSERT cannot stand in a constructor, because it returns from the function on
        // failure.
        EXPECT_EQ(m_manager.Load("plain.bin"), 0);

        m_camera->setAspectRatio(static_cast<float>(width) / static_cast<float>(height));
        Root().addChild(m_camera);
        m_scene.setCurrentCamera(m_camera);
        Draw();
    }
    // The flag is global, so a test that rewinds would otherwise leave time reversed for the next
    // one.
    ~ParticleTest() override { TimeRunsBackwards = false; }

    ombrel::scene::ISceneNode& Root() const { return *m_scene.getRootSceneNode(); }

    // The list does not move its elements, so the returned reference lasts until m_effects is
    // cleared.
    CZoltEffect& Start(const std::string& name)
    {
        CZoltEffect& effect = m_effects.emplace_back();
        effect.SetParentNode(&Root());
        effect.Load(name, true);
        return effect;
    }
    spark::CEmitterInstance& StartEmitter(const std::string& name) { return *Start(name).GetEmitters().at(0); }

    // Long spans are split into steps because an emitter skips a single step that is too long,
    // such as 250 ms.
    void Run(int steps, float stepMs = kStepMs)
    {
        for (int i = 0; i < steps; ++i)
            m_scene.animate(stepMs);
    }

    void Draw(ombrel::video::SColor background = ombrel::video::kBlack)
    {
        m_device.BeginFrame(background);
        m_scene.drawAll();
    }

    test::TestDevice m_device;
    ombrel::scene::CSceneManager& m_scene = *m_device.Device().getSceneManager();
    ombrel::io::IFileSystem& m_files = *m_device.Device().getFileSystem();
    CEffectsManager m_manager{m_scene, m_files};
    boost::intrusive_ptr<ombrel::scene::CCameraSceneNode> m_camera =
        ombrel::makeCounted<ombrel::scene::CCameraSceneNode>(-1, spark::vector3df(0, 0, 10), spark::vector3df());
    std::list<CZoltEffect> m_effects;
};
