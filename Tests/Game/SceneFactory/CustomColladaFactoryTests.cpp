/*
 * Checks how the collada factory turns a texture reference from a model into a loaded texture, and
 * how it hands out vertex buffers. The tests share one fixture, which resolves references through
 * a real device and video driver against an archive of small files. The choice depends on settings
 * in the factory and on a global mip skip; several of these are set through scope guards that hold
 * for one thread and lapse with the block. Expected results are mostly file names, widths or
 * buffer identities.
 */
#include "Data/CCustomColladaFactory.h"
#include "Ombrel/Support/TestDevice.h"
#include "Scenes/GameTextureLoadPolicy.h"
#include "Support/TestFiles.h"
#include "dravo/task/TaskManager.h"
#include "host/Log.h"
#include "ombrel/EngineTasks.h"
#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <semaphore>
#include <thread>

using namespace ombrel;

namespace
{

class CustomColladaFactory : public testing::Test
{
protected:
    CustomColladaFactory() { m_device.Device().getFileSystem()->addUnzipArchive(test::Fixture()); }

    // Reduces the result to the bare file name of the texture's source, so a test sees which
    // variant won. A null texture becomes "none".
    std::string FileFor(const char* reference)
    {
        const video::TexturePtr texture = m_factory.ResolveTextureName(m_device.Driver(), reference);
        return texture ? std::filesystem::path(texture->getSource().path).filename().string() : "none";
    }

    // Declared first, so the device outlives the log capture and the factory, which are destroyed
    // before it.
    test::TestDevice m_device;
    host::LogCapture m_quiet;
    CCustomColladaFactory m_factory;
};

TEST_F(CustomColladaFactory, PicksTheTextureVariantForTheSituation)
{
    // With no setting made, the plain file is found whatever the case of the reference, and a .png
    // reference can end at a .TGA file.
    EXPECT_EQ(FileFor("Road.TGA"), "road.tga");
    EXPECT_EQ(FileFor("sign.png"), "sign.NOPVR.TGA");
    EXPECT_EQ(FileFor("gt_body.tga"), "gt_body.tga");
    EXPECT_EQ(FileFor("sky.tga"), "sky.tga");
    EXPECT_EQ(FileFor("Menu_Sphere.tga"), "menu_sphere.tga");

    // The guard needs a name: an unnamed one would end with this statement and the colour would be
    // gone before the first lookup.
    const auto color = m_factory.carColor.scope(3);
    m_factory.damageMipSkip = 2;
    const auto highDefinition = m_factory.isHighDefinition.scope(true);
    m_factory.isRaining = [] { return true; };
    m_factory.currentStateName = [] { return "GS_Race_Load"; };
    EXPECT_EQ(FileFor("road.tga"), "road_rain.tga");
    EXPECT_EQ(FileFor("sky.tga"), "sky_hd.tga");
    EXPECT_EQ(FileFor("gt_body.tga"), "gt_body_color_3.tga");
    // A colour number already in the reference is replaced, not added to: 17 gives way to the 3 in
    // scope.
    EXPECT_EQ(FileFor("gt_body_color_17.tga"), "gt_body_color_3.tga");
    EXPECT_EQ(FileFor("Menu_Sphere.tga"), "none");
    EXPECT_EQ(FileFor("gt_damage.tga"), "none");
    // The damage skip of 2 must not linger in the global value after a lookup.
    EXPECT_EQ(g_textureMipSkip.get(), 0);
}

TEST_F(CustomColladaFactory, AVariantThatATextureLacksIsNoError)
{
    const auto highDefinition = m_factory.isHighDefinition.scope(true);
    m_factory.isRaining = [] { return true; };
    const host::LogCapture log;
    EXPECT_EQ(FileFor("gt_body.tga"), "gt_body.tga");
    for (const char* variant : {"gt_body_hd.tga", "gt_body_rain.tga"})
        EXPECT_FALSE(log.Contains(variant)) << log.Text();
    EXPECT_EQ(FileFor("missing.tga"), "none");
    EXPECT_TRUE(log.Contains("missing.tga")) << "a texture that is not there at all is still reported";
    // "missing.tga" is not part of "missing_rain.tga", so the two checks cannot satisfy each
    // other.
    EXPECT_FALSE(log.Contains("missing_rain.tga"));
}

TEST_F(CustomColladaFactory, TexturesLeaveOutTheTopLevelsThatTheGameSkipsAsTheyLoad)
{
    video::CTextureManager& textures = *m_device.Driver().getTextureManager();
    GameTextureLoadPolicy::Install(textures);
    EXPECT_EQ(g_textureMipSkip.get(), 0) << "the device profile skips none";
    video::TexturePtr skipped;
    {
        // The inner block ends this skip before the second texture is resolved. One level left out
        // halves the width, from 8 to 4.
        const auto mipSkip = g_textureMipSkip.scope(1);
        skipped = m_factory.ResolveTextureName(m_device.Driver(), "levels.pvr");
    }
    const video::TexturePtr whole = m_factory.ResolveTextureName(m_device.Driver(), "levels2.pvr");
    ASSERT_TRUE(skipped && whole);
    EXPECT_EQ(skipped->getWidth(), 4u);
    EXPECT_EQ(whole->getWidth(), 8u);
}

TEST_F(CustomColladaFactory, ACarsTextureChoicesStayWithTheThreadThatLoadsIt)
{
    // A car loads on a worker while the drawing thread loads the textures of a menu.
    GameTextureLoadPolicy::Install(*m_device.Driver().getTextureManager());
    std::binary_semaphore scoped(0);
    std::binary_semaphore loaded(0);
    video::TexturePtr carLevels;
    std::string carBody;
    // The semaphores fix the order: the worker opens its scopes and waits, the test thread loads
    // its textures meanwhile, and only then does the worker load. Settings shared between threads
    // would therefore show up in the menu's results.
    std::thread worker([&] {
        const auto color = m_factory.carColor.scope(3);
        const auto mipSkip = g_textureMipSkip.scope(1);
        scoped.release();
        loaded.acquire();
        carLevels = m_factory.ResolveTextureName(m_device.Driver(), "levels.pvr");
        carBody = FileFor("gt_body.tga");
    });
    scoped.acquire();
    const video::TexturePtr menuLevels = m_factory.ResolveTextureName(m_device.Driver(), "levels2.pvr");
    EXPECT_EQ(FileFor("gt_body.tga"), "gt_body.tga");
    loaded.release();
    // The worker's results may be read only after the join.
    worker.join();

    ASSERT_TRUE(carLevels && menuLevels);
    EXPECT_EQ(carLevels->getWidth(), 4u);
    EXPECT_EQ(menuLevels->getWidth(), 8u);
    EXPECT_EQ(carBody, "gt_body_color_3.tga");
    EXPECT_EQ(g_textureMipSkip.get(), 0);
    EXPECT_EQ(m_factory.carColor.get(), CCustomColladaFactory::kNoCarColor);
}

TEST_F(CustomColladaFactory, LeavesTheFilterOfATextureResolvedOnALoadingThreadToTheDrawingThread)
{
    // Set before the texture is resolved, so that it gets the several levels asserted below.
    m_device.Driver().setOption(video::EDO_CREATE_MIPMAPS, true);
    video::TexturePtr texture;
    std::thread([&] { texture = m_factory.ResolveTextureName(m_device.Driver(), "road.tga"); }).join();
    ASSERT_NE(texture, nullptr);
    ASSERT_GT(texture->getLevelCount(), 1u);
    // The texture manager has queued the upload for the drawing thread, which reads the sampler then.
    EXPECT_NE(texture->getMinFilter(), video::E_TEXTURE_FILTER::LinearMipmapLinear);
    dravo::TaskManager::GetInstance<ombrel::CPU_GRAPHICS_TASK>().Finish();
    EXPECT_EQ(texture->getMinFilter(), video::E_TEXTURE_FILTER::LinearMipmapLinear);
    EXPECT_TRUE(texture->isBound());
}

TEST_F(CustomColladaFactory, GivesEachFullResolutionCarItsOwnVertices)
{
    const collada::CColladaDatabase database("car.bdae", &m_factory);
    std::vector<boost::intrusive_ptr<collada::IMesh>> meshes;
    for (const bool isFullResolution : {false, false, true, true})
    {
        // Covers just the one mesh built in this pass. Meshes 0 and 1 are ordinary, 2 and 3 full
        // resolution.
        const auto ownVertices = m_factory.isFullResolution.scope(isFullResolution);
        meshes.push_back(database.constructGeometry(m_device.Driver(), "FullRes-mesh"));
    }

    const auto bufferOf = [&](size_t mesh, video::E_VERTEX_ATTRIBUTE attribute = video::EVA_POSITION) {
        return meshes[mesh]->getMeshBuffer(0)->getVertexStreams()->getStream(attribute).buffer;
    };
    EXPECT_EQ(bufferOf(0), bufferOf(1));
    // Three distinct data pointers mean that each full-resolution mesh differs from the shared
    // buffer and from the other.
    EXPECT_EQ(
        (std::set{bufferOf(0)->getClientData(), bufferOf(2)->getClientData(), bufferOf(3)->getClientData()}).size(),
        3u);
    // Normals and positions still lie in one buffer after the copy.
    EXPECT_EQ(bufferOf(2, video::EVA_NORMAL), bufferOf(2));
    EXPECT_EQ(bufferOf(2)->getUsage(), video::E_BUFFER_USAGE::Static);
}

}  // namespace
