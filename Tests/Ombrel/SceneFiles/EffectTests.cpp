/*
 * Tests how effects and materials of a scene file become renderers and materials of the driver.
 * Most tests build one from parts/library.bdae by name and compare its techniques, render states
 * and parameters with what the file should give. Settings that cannot be used do not stop the
 * building; they are reported in the log, which the tests read as well.
 */
#include "SceneFileTest.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

using namespace ombrel;
using namespace ombrel::collada;
using namespace ombrel::video;

namespace
{

class SceneFileEffects : public test::SceneFileTest
{
protected:
    // Made after the base class, whose constructor adds the fixture folder to the file system, so
    // this relative name can be found.
    CColladaDatabase m_library{"parts/library.bdae"};
};

TEST_F(SceneFileEffects, BuildsTechniquesStatesBindingsAndDefaults)
{
    // Drops what was logged while the library was opened, so the check below concerns the effect
    // alone.
    m_log.Clear();
    const auto renderer = m_library.constructEffect(Driver(), "Values");
    EXPECT_EQ(m_log.Text(), "");
    EXPECT_EQ(m_library.constructEffect(Driver(), 0), renderer);
    ASSERT_EQ(renderer->getPassCount(renderer->getTechniqueID("B")), 2u);

    // Whole states are compared, so anything not set here must have its default. The second pass
    // builds on the first one's state.
    video::detail::renderpass::SRenderState state;
    state.cull = true;
    EXPECT_EQ(renderer->getRenderState(1, 0), state);
    state.blend = state.polygonOffsetFill = state.stencilTest = true;
    state.depthWrite = false;
    state.blendSource = EBF_SRC_ALPHA;
    state.blendDestination = EBF_ONE;
    state.cullFace = ECULL_FRONT;
    state.stencilFunc = ECF_EQUAL;
    state.stencilReference = 7;
    state.lineWidth = state.polygonOffsetFactor = 2.0f;
    state.polygonOffsetUnits = 3.0f;
    EXPECT_EQ(renderer->getRenderState(1, 1), state);

    EXPECT_NE(Driver().getGlobalParameterManager()->getParameterID("Glow"), core::kInvalidId);
    EXPECT_EQ(renderer->getParameterOr(renderer->getParameterID("Weights"), 0.0f, 2), 3.0f);
    const core::matrix4f warp = renderer->getParameterOr(renderer->getParameterID("Warp"), core::matrix4f());
    // With the numbers read as columns, this takes (u, v, 1) to (1 - v, u, 1): a quarter turn
    // followed by a shift of 1. The tolerance allows for rounding in the sine and cosine.
    const float quarterTurn[] = {0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1};
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(warp[i], quarterTurn[i], 1e-5f) << i;
}

TEST_F(SceneFileEffects, ConvertsMaterialSettingsAndReportsThoseThatDoNotFit)
{
    const auto material = m_library.constructMaterial(Driver(), *m_library.findMaterial("odd"));
    EXPECT_EQ(material->getRequestedTechnique(), 1);
    EXPECT_EQ(material->getTechniqueMapSlot(), 3);
    EXPECT_NEAR(material->getParameterOr(material->getParameterID("Tint"), core::vector4df()).Z, 0.2f, 1e-6f);

    const uint16_t weights = material->getParameterID("Weights");
    // The material gives fewer weights than the effect has. Element 1 is replaced by its 5, while
    // element 2 keeps the effect's default of 3.
    EXPECT_EQ(material->getParameterOr(weights, 0.0f, 1), 5.0f);
    EXPECT_EQ(material->getParameterOr(weights, 0.0f, 2), 3.0f);
    EXPECT_TRUE(m_log.Contains("Not enough elements in parameter array \"odd/Weights\""));
    EXPECT_TRUE(m_log.Contains("parameter type mismatch when setting \"odd/Warp\": want float4x4, got float"));
}

TEST_F(SceneFileEffects, TakesTheLowEndRowOfATechniqueMap)
{
    const auto renderer = m_library.constructEffect(Driver(), "Mapped");
    ASSERT_EQ(renderer->getTechniqueCount(), 1);
    EXPECT_EQ(renderer->getTechniqueID("Main"), 0);
    // Blending tells which row of the map was taken.
    EXPECT_TRUE(renderer->getRenderState(0).blend);
}

TEST_F(SceneFileEffects, AFactoryCanMergeEffects)
{
    struct Merging : CColladaFactory
    {
        // Adds a second effect to the one asked for. Weights belongs to \"Values\", so finding its
        // default in the renderer for \"Plain\" shows that the parameters were merged as well.
        void appendEffects(const Database& database, const SEffect&, SEffectList& list) override
        {
            list.entries.push_back({database, database.findEffect("Values")});
        }
    } factory;
    const auto renderer = CColladaDatabase("parts/library.bdae", &factory).constructEffect(Driver(), "Plain");
    EXPECT_EQ(renderer->getTechniqueCount(), 4);
    EXPECT_EQ(renderer->getParameterCount(), 4);
    EXPECT_EQ(renderer->getParameterOr(renderer->getParameterID("Weights"), 0.0f), 1.0f);
}

TEST_F(SceneFileEffects, AnUnknownEffectIsPinkWireframe)
{
    // The caller gets a usable renderer instead of null, so the log is what tells of the wrong
    // name.
    EXPECT_EQ(m_library.constructEffect(Driver(), "Nothing")->getName(), CMaterialRendererManager::kPinkWireframeName);
    EXPECT_TRUE(m_log.Contains("Effect \"Nothing\" not found"));
}

TEST_F(SceneFileEffects, TheBuiltInEffectsLoadWithoutComplaint)
{
    m_log.Clear();
    const auto material = Driver().getMaterialRendererManager()->createBuiltInMaterial(EMT_UNLIT_TEXTURED);
    EXPECT_EQ(material->getRenderer()->getName(), "Unlit Textured");
    EXPECT_EQ(m_log.Text(), "");
}

TEST(SceneFileEffectsWithoutGraphics, AllShareOneRenderer)
{
    // This test has no fixture class and so no folder added to the file system, which is why it
    // passes the full path. Without output the effects in the file do not matter: different
    // materials get the same renderer.
    const test::TestDevice device(8, 8, test::TestDevice::Output::None);
    const auto root = CColladaDatabase::constructSceneFromFile(device.Driver(), test::Fixture("parts/showcase.bdae"));
    ASSERT_GT(root->getMaterialCount(), 1u);
    EXPECT_EQ(root->getMaterial(0)->getRenderer()->getName(), "NULL");
    EXPECT_EQ(root->getMaterial(0)->getRenderer(), root->getMaterial(1)->getRenderer());
}

}  // namespace
