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

#include <thread>

using namespace ombrel;

namespace
{

class CustomColladaFactory : public testing::Test
{
protected:
    CustomColladaFactory() { m_device.Device().getFileSystem()->addUnzipArchive(test::Fixture()); }

    std::string FileFor(const char* reference)
    {
        const video::TexturePtr texture = m_factory.ResolveTextureName(m_device.Driver(), reference);
        return texture ? std::filesystem::path(texture->getSource().path).filename().string() : "none";
    }

    test::TestDevice m_device;
    host::LogCapture m_quiet;
    CCustomColladaFactory m_factory;
};

TEST_F(CustomColladaFactory, PicksTheTextureVariantForTheSituation)
{
    EXPECT_EQ(FileFor("Road.TGA"), "road.tga");
    EXPECT_EQ(FileFor("sign.png"), "sign.NOPVR.TGA");
    EXPECT_EQ(FileFor("gt_body.tga"), "gt_body.tga");
    EXPECT_EQ(FileFor("sky.tga"), "sky.tga");
    EXPECT_EQ(FileFor("Menu_Sphere.tga"), "menu_sphere.tga");

    m_factory.carColor = 3;
    m_factory.damageMipSkip = 2;
    m_factory.isHighDefinition = true;
    m_factory.isRaining = [] { return true; };
    m_factory.currentStateName = [] { return "GS_Race_Load"; };
    EXPECT_EQ(FileFor("road.tga"), "road_rain.tga");
    EXPECT_EQ(FileFor("sky.tga"), "sky_hd.tga");
    EXPECT_EQ(FileFor("gt_body.tga"), "gt_body_color_3.tga");
    EXPECT_EQ(FileFor("gt_body_color_17.tga"), "gt_body_color_3.tga");
    EXPECT_EQ(FileFor("Menu_Sphere.tga"), "none");
    EXPECT_EQ(FileFor("gt_damage.tga"), "none");
    EXPECT_EQ(g_textureMipSkip.load(), 0);
}

TEST_F(CustomColladaFactory, AVariantThatATextureLacksIsNoError)
{
    m_factory.isHighDefinition = true;
    m_factory.isRaining = [] { return true; };
    const host::LogCapture log;
    EXPECT_EQ(FileFor("gt_body.tga"), "gt_body.tga");
    for (const char* variant : {"gt_body_hd.tga", "gt_body_rain.tga"})
        EXPECT_FALSE(log.Contains(variant)) << log.Text();
    EXPECT_EQ(FileFor("missing.tga"), "none");
    EXPECT_TRUE(log.Contains("missing.tga")) << "a texture that is not there at all is still reported";
    EXPECT_FALSE(log.Contains("missing_rain.tga"));
}

TEST_F(CustomColladaFactory, TexturesLeaveOutTheTopLevelsThatTheGameSkipsAsTheyLoad)
{
    video::CTextureManager& textures = *m_device.Driver().getTextureManager();
    GameTextureLoadPolicy::Install(textures);
    EXPECT_EQ(g_textureMipSkip.load(), 0) << "the device profile skips none";
    g_textureMipSkip = 1;
    const video::TexturePtr skipped = m_factory.ResolveTextureName(m_device.Driver(), "levels.pvr");
    g_textureMipSkip = 0;
    const video::TexturePtr whole = m_factory.ResolveTextureName(m_device.Driver(), "levels2.pvr");
    ASSERT_TRUE(skipped && whole);
    EXPECT_EQ(skipped->getWidth(), 4u);
    EXPECT_EQ(whole->getWidth(), 8u);
}

TEST_F(CustomColladaFactory, LeavesTheFilterOfATextureResolvedOnALoadingThreadToTheDrawingThread)
{
    const video::CScopedDriverOption mipmaps(m_device.Driver(), video::EDO_CREATE_MIPMAPS, true);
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
        m_factory.isFullResolution = isFullResolution;
        meshes.push_back(database.constructGeometry(m_device.Driver(), "FullRes-mesh"));
    }

    const auto bufferOf = [&](size_t mesh, video::E_VERTEX_ATTRIBUTE attribute = video::EVA_POSITION) {
        return meshes[mesh]->getMeshBuffer(0)->getVertexStreams()->getStream(attribute).buffer;
    };
    EXPECT_EQ(bufferOf(0), bufferOf(1));
    EXPECT_EQ(
        (std::set{bufferOf(0)->getClientData(), bufferOf(2)->getClientData(), bufferOf(3)->getClientData()}).size(),
        3u);
    EXPECT_EQ(bufferOf(2, video::EVA_NORMAL), bufferOf(2));
    EXPECT_EQ(bufferOf(2)->getUsage(), video::E_BUFFER_USAGE::Static);
}

}  // namespace
