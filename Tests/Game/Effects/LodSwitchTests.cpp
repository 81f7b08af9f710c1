/*
 * Draws a near and a far cube of different colours at the same place under one switch node and
 * reads the middle pixel to learn which of them was drawn. The scene manager also notes each
 * render list entry of a mesh node, so a test can tell a level that was never entered from one
 * that was merely hidden. Each draw clears those notes first, then animates, draws and reads the
 * pixel before the frame ends. The last test checks the distance rule alone, without a device or a
 * scene.
 */
#include "../Render/RenderTest.h"
#include "Render/Culling/SegmentSceneGraphCuller.h"
#include "Render/Effects/LodSwitchNode.h"
#include "ombrel/scene/mesh/CMesh.h"
#include "ombrel/scene/mesh/GeometryCreation.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/CMeshSceneNode.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

using namespace ombrel;
using namespace ombrel::scene;

namespace
{

constexpr uint32_t kColoured = video::attributeMask(video::EVA_POSITION, video::EVA_COLOR0);
const video::SColor kNear(255, 220, 40, 40);
const video::SColor kFar(255, 40, 60, 230);

/// Counts what each node enters into the lists, and with which entry.
class CountingSceneManager : public ListSceneManager
{
public:
    using ListSceneManager::ListSceneManager;

    // Notes the entry and then passes it on unchanged, so that the picture is still drawn as it
    // would be without the count.
    bool addToRenderList(ISceneNode& node, uint32_t part, const video::CMaterial* material, int32_t data,
                         E_RENDER_LIST list, const core::vector3df* point, int32_t layer) override
    {
        // Only mesh nodes are noted, so the map stays empty when neither cube is entered, whatever
        // other nodes do.
        if (dynamic_cast<const CMeshSceneNode*>(&node))
            entries[&node].push_back(data);
        return ListSceneManager::addToRenderList(node, part, material, data, list, point, layer);
    }

    // Entry numbers by node, in the order they came. Looking a node up with the index operator
    // adds an empty list for it, so a check that the whole map is empty must come straight after a
    // draw.
    std::map<const ISceneNode*, std::vector<int32_t>> entries;
};

class LodSwitch : public testing::Test
{
protected:
    LodSwitch()
    {
        m_camera->setPosition({0, 0, 0});
        m_camera->setTarget({0, 0, 1});
        // Far enough that the cubes at 200 and 700 are both inside the view, so that only the
        // switch can leave one out.
        m_camera->setFarValue(3000.0f);
        m_scene.getRootSceneNode()->addChild(m_camera);
        m_scene.setCurrentCamera(m_camera);
        m_scene.getRootSceneNode()->addChild(m_switch);
    }

    /// A cube of the colour; the near level's mesh has the second buffer that its second entry draws.
    boost::intrusive_ptr<CMeshSceneNode> Cube(const char* name, video::SColor colour, float size, bool twoBuffers)
    {
        const auto mesh = createCubeMesh(kColoured, m_driver, core::vector3df(size), {}, colour);
        // The material is unlit, so the pixel read back is the cube's own colour and needs no
        // allowance for lighting.
        mesh->setMaterial(
            0, m_driver.getMaterialRendererManager()->createBuiltInMaterial(video::EMT_UNLIT_NON_TEXTURED), nullptr);
        if (twoBuffers)
            mesh->addMeshBuffer(mesh->getMeshBuffer(0), mesh->getMaterial(0));
        const auto node = makeCounted<CMeshSceneNode>(mesh, -1);
        node->setName(name);
        return node;
    }

    /// Both levels of one object, this far ahead of the camera.
    void PlacePair(float distance)
    {
        m_near->setPosition({0, 0, distance});
        m_far->setPosition({0, 0, distance});
    }

    // The pixel is read after the scene is drawn and before the frame is ended.
    video::SColor DrawCentre()
    {
        m_scene.entries.clear();
        m_scene.animate(0.0f);
        m_device.BeginFrame();
        m_scene.drawAll();
        const video::SColor centre = m_device.PixelAt(kWidth / 2, kHeight / 2);
        m_driver.endScene();
        return centre;
    }

    static constexpr int kWidth = 96, kHeight = 64;
    // Members are built in the order they stand here: the driver reference needs the device, and
    // the two cubes at the end call Cube, which needs the driver.
    test::TestDevice m_device{kWidth, kHeight};
    video::IVideoDriver& m_driver = m_device.Driver();
    // The game's culler, which leaves out the children of a node that registers them itself.
    CountingSceneManager m_scene{m_device.Device(), makeCounted<SegmentSceneGraphCuller>()};
    TestRenderServices m_services{m_device.Device(), m_scene};
    boost::intrusive_ptr<CCameraSceneNode> m_camera = makeCounted<CCameraSceneNode>();
    boost::intrusive_ptr<LodSwitchNode> m_switch = makeCounted<LodSwitchNode>();
    boost::intrusive_ptr<CMeshSceneNode> m_near = Cube("rock_lod_0", kNear, 60.0f, true);
    boost::intrusive_ptr<CMeshSceneNode> m_far = Cube("rock_lod_1", kFar, 60.0f, false);
};

TEST_F(LodSwitch, AdoptsOnlyNamedLevels)
{
    m_switch->AddLodChild(m_near);
    m_switch->AddLodChild(m_far);
    // A name without a level number and a null child are both turned away, which leaves the two
    // children counted below.
    m_switch->AddLodChild(Cube("rock", kNear, 1.0f, false));
    m_switch->AddLodChild(nullptr);
    EXPECT_EQ(m_switch->GetChildLevels(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(m_switch->getChildren().size(), 2u);
    EXPECT_EQ(m_switch->getType(), ESNT_ANY);
    EXPECT_EQ(m_switch->clone(), nullptr);
}

TEST_F(LodSwitch, DrawsTheLevelThatFitsTheDistance)
{
    m_switch->AddLodChild(m_near);
    m_switch->AddLodChild(m_far);

    // 200 and 700 lie on either side of the switch at 500, and both cubes are moved together so
    // that only the distance differs.
    PlacePair(200.0f);
    EXPECT_TRUE(test::ColorsMatch(DrawCentre(), kNear, 8)) << "near detail within the switch distance";
    EXPECT_EQ(m_scene.entries[m_near.get()], (std::vector<int32_t>{1, 2})) << "the near level is entered twice";
    EXPECT_TRUE(m_scene.entries[m_far.get()].empty());

    PlacePair(700.0f);
    EXPECT_TRUE(test::ColorsMatch(DrawCentre(), kFar, 8)) << "far detail beyond it";
    EXPECT_EQ(m_scene.entries[m_far.get()], (std::vector<int32_t>{1}));
    EXPECT_TRUE(m_scene.entries[m_near.get()].empty());

    PlacePair(-200.0f);
    EXPECT_TRUE(test::ColorsMatch(DrawCentre(), video::kBlack, 2));
    EXPECT_TRUE(m_scene.entries.empty()) << "nothing behind the camera is listed";
}

TEST(LodLevels, SwitchAtFiveHundredMetres)
{
    struct Case
    {
        uint32_t level;
        float distance;
        bool lowEnd, drawn;
    };
    // Both sides of the switch are strict: at exactly 500 neither level is drawn. On low-end
    // settings the near level is drawn at 1 and at 5000 alike, so the distance does not count for
    // it there.
    for (const Case& c : {Case{0, 499.0f, false, true}, Case{0, 501.0f, false, false}, Case{1, 499.0f, false, false},
                          Case{1, 501.0f, false, true}, Case{0, 500.0f, false, false}, Case{1, 500.0f, false, false},
                          Case{0, 5000.0f, true, true}, Case{0, 1.0f, true, true}})
        EXPECT_EQ(LodSwitchNode::IsLevelDrawn(c.level, c.distance, c.lowEnd), c.drawn)
            << "level " << c.level << " at " << c.distance << (c.lowEnd ? " on low-end settings" : "");
}

}  // namespace
