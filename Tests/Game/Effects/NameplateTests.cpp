/*
 * Draws a nameplate with a one-coloured picture and reads single pixels back to see where and when
 * it shows, then checks its distance counter cell by cell. The fixture holds a camera ten units in
 * front of the origin, where the tests put the plate. Whether a plate high above the camera shows
 * depends on a static scene kind, which the tests set between two draws and the fixture puts back.
 * The last test lays out the row of glyph cells by itself and checks its corners and texture
 * coordinates.
 */
#include "../Render/RenderTest.h"
#include "Render/Culling/SegmentSceneGraphCuller.h"
#include "Render/Nameplates/NameplateNode.h"
#include "Scenes/BaseScene.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

using namespace ombrel;
using namespace ombrel::scene;

namespace
{

const video::SColor kPlate(230, 200, 30);

class Nameplate : public testing::Test
{
protected:
    Nameplate()
    {
        m_camera->setPosition({0, 0, -10});
        m_camera->setTarget({0, 0, 0});
        m_scene.getRootSceneNode()->addChild(m_camera);
        m_scene.setCurrentCamera(m_camera);
    }
    // The scene kind is static and would otherwise carry over into the next test.
    ~Nameplate() override { BaseScene::s_currentKind = 0; }

    // The plate is not added to the scene by the tests: the root node handed to its constructor is
    // its parent.
    boost::intrusive_ptr<NameplateNode> Plate(const core::vector3df& at, bool counter)
    {
        auto node =
            makeCounted<NameplateNode>(m_driver, m_scene.getRootSceneNode().get(), at, core::dimension2df(4.0f, 1.0f),
                                       video::kWhite, video::kWhite, scene::ERL_AUTOMATIC, counter);
        auto material =
            m_driver.getMaterialRendererManager()->createBuiltInMaterial(video::EMT_UNLIT_TEXTURED_BLEND_NO_DEPTH);
        // Sixteen texels fill the 4 by 4 texture with one colour, so a pixel anywhere on the plate
        // reads the same.
        const std::vector<video::SColor> texels(16, kPlate);
        material->setTexture(m_device.CreateTexture(4, 4, texels));
        node->setMaterial(material);
        return node;
    }

    video::SColor DrawAt(int x, int y)
    {
        m_scene.animate(0.0f);
        m_device.BeginFrame();
        m_scene.drawAll();
        const video::SColor colour = m_device.PixelAt(x, y);
        m_driver.endScene();
        return colour;
    }

    static constexpr int kWidth = 96, kHeight = 64;
    test::TestDevice m_device{kWidth, kHeight};
    video::IVideoDriver& m_driver = m_device.Driver();
    ListSceneManager m_scene{m_device.Device(), makeCounted<SegmentSceneGraphCuller>()};
    TestRenderServices m_services{m_device.Device(), m_scene};
    boost::intrusive_ptr<CCameraSceneNode> m_camera = makeCounted<CCameraSceneNode>();
};

TEST_F(Nameplate, ShowsItsPictureFacingTheCamera)
{
    const auto plate = Plate({0, 0, 0}, false);
    EXPECT_TRUE(test::ColorsMatch(DrawAt(kWidth / 2, kHeight / 2), kPlate, 8));
    EXPECT_TRUE(test::ColorsMatch(DrawAt(2, 2), video::kBlack, 2)) << "only the plate's own rectangle";

    // Seen from the side it still faces the camera.
    m_camera->setPosition({-10, 0, 0});
    EXPECT_TRUE(test::ColorsMatch(DrawAt(kWidth / 2, kHeight / 2), kPlate, 8));
}

TEST_F(Nameplate, HighAboveTheCameraOnlyOutsideARace)
{
    // The plate stands at height 0, which is 15.5 above this camera.
    m_camera->setPosition({0, -15.5f, -10});
    m_camera->setTarget({0, -15.5f, 0});
    const auto plate = Plate({0, 0, 0}, false);
    // The camera is turned up to the plate so that it falls on the middle pixel, and a black pixel
    // then means it was left out and not merely missed.
    m_camera->setTarget({0, 0, 0});
    BaseScene::s_currentKind = static_cast<int>(SceneKind::Track);
    EXPECT_TRUE(test::ColorsMatch(DrawAt(kWidth / 2, kHeight / 2), video::kBlack, 2));
    // The same plate shows again once the kind changes, so the rule is applied at each draw and
    // not when the plate is built.
    BaseScene::s_currentKind = static_cast<int>(SceneKind::Menu);
    EXPECT_TRUE(test::ColorsMatch(DrawAt(kWidth / 2, kHeight / 2), kPlate, 8));
}

TEST_F(Nameplate, SizeKeepsASideOfOne)
{
    const auto plate = Plate({0, 0, 0}, false);
    // A side of zero becomes one, while the other side is kept as given.
    plate->setSize({6.0f, 0.0f});
    EXPECT_EQ(plate->getSize(), core::dimension2df(6.0f, 1.0f));
    // The box does not follow the size: it reaches 1 on each axis although the plate is 6 wide.
    EXPECT_EQ(plate->getBoundingBox().Max, core::vector3df(1.0f));
}

// Needs a plate built with a counter, since the counter is used without a check; the tests assert
// that it exists first.
std::vector<uint32_t> Cells(const NameplateNode& plate)
{
    std::vector<uint32_t> cells;
    for (uint32_t i = 0; i < NameplateNode::kCellCount; ++i)
        cells.push_back(plate.GetCounter()->GetGlyph(i));
    return cells;
}

TEST_F(Nameplate, CounterShowsTheGapWithItsUnit)
{
    const auto plate = Plate({0, 0, 0}, true);
    ASSERT_NE(plate->GetCounter(), nullptr);
    EXPECT_EQ(Cells(*plate), (std::vector<uint32_t>{0, 13, 11, 0, 0, 0, 0, 0})) << "as built";
    struct Case
    {
        int value;
        std::vector<uint32_t> cells;
    };
    // Glyphs 0 to 9 are the digits, 10 is the minus sign, 11 the sign for metres and 13 a blank.
    // So -12 gives 10, 1, 2, 11 and four blanks. Eight cells are all there is: 123456789 keeps its
    // first seven digits and the unit, while -1234567 fills the row with its sign and digits and
    // has no room for the unit.
    for (const Case& c : {Case{-12, {10, 1, 2, 11, 13, 13, 13, 13}}, Case{305, {3, 0, 5, 11, 13, 13, 13, 13}},
                          Case{1234567, {1, 2, 3, 4, 5, 6, 7, 11}}, Case{-1234567, {10, 1, 2, 3, 4, 5, 6, 7}},
                          Case{123456789, {1, 2, 3, 4, 5, 6, 7, 11}}})
    {
        plate->SetCounterValue(c.value, 20);
        EXPECT_EQ(Cells(*plate), c.cells) << c.value;
    }
}

TEST_F(Nameplate, CounterFollowsThePlayersUnitsEvenWhenTheGapStaysTheSame)
{
    const auto plate = Plate({0, 0, 0}, true);
    ASSERT_NE(plate->GetCounter(), nullptr);
    plate->SetCounterValue(10, 20);
    m_services.defaultUnits = false;
    // The value is the same as before and only the units differ, so a counter that compared values
    // alone would keep showing metres.
    plate->SetCounterValue(10, 20);
    // 10 metres are 32.8 feet, shown as 32 without rounding up; glyph 12 is the sign for feet.
    EXPECT_EQ(Cells(*plate), (std::vector<uint32_t>{3, 2, 12, 13, 13, 13, 13, 13})) << "in feet";
    m_services.defaultUnits = true;
    plate->SetCounterValue(10, 20);
    EXPECT_EQ(Cells(*plate), (std::vector<uint32_t>{1, 0, 11, 13, 13, 13, 13, 13})) << "back in metres";
}

TEST(LedDisplay, CellsFollowTheGlyphStrip)
{
    test::TestDevice device(16, 16);
    // Fourteen glyphs share 28 texels, so each is 2 wide and 4 tall; at a height of 2 that makes a
    // cell 2 / 4 x 2 = 1 wide.
    const std::vector<video::SColor> texels(28 * 4, video::kWhite);
    LEDDisplayNode display(device.Driver(), device.CreateTexture(28, 4, texels), 14, 3, 2.0f, video::kWhite,
                           video::kWhite);
    EXPECT_FLOAT_EQ(display.GetCellWidth(), 1.0f) << "two texels wide, four tall, at a height of 2";
    display.SetGlyph(1, 7);
    display.Layout({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    const auto& v = display.GetVertices();
    // Three cells of four corners each, so the second cell's corners are 4 to 7.
    ASSERT_EQ(v.size(), 12u);
    // Glyph 7 of 14 begins at 7 / 14 = 0.5 of the strip and ends one fourteenth later.
    EXPECT_FLOAT_EQ(v[4].u, 0.5f);
    EXPECT_FLOAT_EQ(v[6].u, 0.5f + 1.0f / 14);
    EXPECT_EQ(v[4].position, core::vector3df(1, 0, 0)) << "each cell starts where the last one ended";
    EXPECT_EQ(v[7].position, core::vector3df(2, 2, 0));

    LEDDisplayNode blank(device.Driver(), nullptr, 0, 2, 1.0f, video::kWhite, video::kWhite);
    EXPECT_EQ(blank.GetCellWidth(), 0.0f) << "no glyphs and no texture divide by nothing";
}

}  // namespace
