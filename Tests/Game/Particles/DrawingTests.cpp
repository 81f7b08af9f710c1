/*
 * Draws effects on the test device and judges them by pixels read back, by sprite corners or by
 * whole screenshots. Each test starts an effect, runs the scene to emit particles and then draws;
 * drawing alone does not advance time. The last test swaps the plain library for the one of the
 * game and compares each effect with a picture of the empty scene.
 */
#include "ParticleTest.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/texture/ITexture.h"

using namespace ombrel;
using namespace spark;

namespace
{

using Drawing = ParticleTest;

// The texture's quarters: red and green above blue and yellow.
constexpr SColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);

TEST_F(Drawing, SpritesShowTheirTextureMirroredAndTurned)
{
    const struct
    {
        const char* effect;
        int steps;
        SColor topLeft, topRight;
    } cases[] = {{"sprite", 1, kGreen, kRed}, {"turned", 1, kRed, kBlue}, {"streak", 1, kYellow, kGreen},
                 {"atlas", 1, kRed, kRed},    {"atlas", 5, kBlue, kBlue}, {"atlas", 7, kYellow, kYellow}};
    for (const auto& [effect, steps, topLeft, topRight] : cases)
    {
        Start(effect);
        Run(steps);
        Draw();
        EXPECT_TRUE(test::ColorsMatch(m_device.PixelAt(42, 42), topLeft)) << effect;
        EXPECT_TRUE(test::ColorsMatch(m_device.PixelAt(54, 42), topRight)) << effect;
        m_effects.clear();
    }
}

TEST_F(Drawing, LocalParticlesFollowTheirEmitterByTheirWeight)
{
    // The emitter moves by 2 after the particle is born at x = 1. "following" takes on the whole
    // move and ends at 3, "trailing" none of it.
    for (const auto& [name, x] : {std::pair("following", 3.0f), {"trailing", 1.0f}})
    {
        CEmitterInstance& emitter = StartEmitter(name);
        emitter.setPosition({1, 0, 0});
        Run(1);
        emitter.setPosition({3, 0, 0});
        Run(1);
        Draw();
        ParticleVertex corners[kQuadVertices];
        emitter.GetParticles()[0].FillVertices(corners);
        EXPECT_NEAR(corners[0].position.X, x - 0.5f, 1e-4f) << name;
        EXPECT_NEAR(corners[2].position.X, x + 0.5f, 1e-4f) << name;
    }
}

TEST_F(Drawing, AFadeDimsEachDrawAlikeAndLeavesTheParticle)
{
    CEmitterInstance& emitter = StartEmitter("sprite");
    Run(1);
    Draw();
    const SColor full = m_device.PixelAt(42, 42);
    ASSERT_GT(full.G, 200);
    const SColor colour = emitter.GetParticles()[0].colour;

    emitter.setFade(0.5f);
    SColor first;
    // No time passes between these draws. A fade that was written back into the particle would
    // halve the colour each time and be near black after ten.
    for (int draw = 0; draw < 10; ++draw)
    {
        Draw();
        if (draw == 0)
            first = m_device.PixelAt(42, 42);
        EXPECT_TRUE(test::ColorsMatch(m_device.PixelAt(42, 42), first, 1)) << "draw " << draw;
    }
    // The limits are wide: a full green of 255 must come out between 31 and 191.
    EXPECT_LT(first.G, full.G * 3 / 4);
    EXPECT_GT(first.G, full.G / 8);
    EXPECT_EQ(emitter.GetParticles()[0].colour, colour);
    Run(1);
    EXPECT_EQ(emitter.getParticleCount(), 1u) << "it lives on";
}

TEST_F(Drawing, BuffersGrowWithTheParticles)
{
    CEmitterInstance& emitter = StartEmitter("flood");
    // The first particle is the last in the buffer.
    emitter.setSizeX(4);
    // Only the first particle is this large. If the grown buffers lost their end, it would vanish
    // and the pixel would not be green.
    emitter.setSizeY(4);
    Run(1);
    emitter.setSizeX(0.1f);
    Run(6);
    ASSERT_GT(emitter.getParticleCount(), 64u);
    Draw();
    EXPECT_TRUE(test::ColorsMatch(m_device.PixelAt(42, 42), kGreen));
}

class BundledEffects : public ParticleTest
{
protected:
    BundledEffects() : ParticleTest(1136, 640) {}
};

TEST_F(BundledEffects, EveryEffectOfTheCarsIsSeen)
{
    ASSERT_EQ(m_manager.Load(CEffectsManager::kLibraryPath), 0);
    const SColor asphalt(62, 66, 72);
    m_camera->setPosition({3.2f, 1, -1});
    m_camera->setTarget({0, 0.3f, -1});
    Draw(asphalt);
    // The reference picture is taken before any effect starts, and each effect is cleared before
    // the next, so the differences come from one effect alone.
    const video::ImagePtr empty = m_device.Screenshot();

    for (const char* name : {"wheel_smoke", "sparks_bike", "wheel_grass", "wheel_sand_light", "NOS_Muzzle3"})
    {
        const CZoltEffect& effect = Start(name);
        for (const EmitterPtr& emitter : effect.GetEmitters())
            EXPECT_NE(emitter->getMaterial(0)->getTexture(), nullptr) << name;
        Run(4, 33);
        Draw(asphalt);
        EXPECT_GT(test::CountDifferentPixels(*m_device.Screenshot(), *empty, 16), 300) << name;
        Run(30, 33);
        // After 34 steps of 33 ms, about 1.1 s, only the muzzle flame has ended. The string_view
        // makes this a comparison of text, not of pointers.
        EXPECT_EQ(effect.IsFinished(), name == std::string_view("NOS_Muzzle3")) << name;
        m_effects.clear();
    }
}

}  // namespace
