/*
 * Checks the values a skin holds: its colours, sizes, texts and icons. They are set by the skin's
 * type, changed through setters, and written to and read from attributes. Most skins here are made
 * without a driver, which is enough to hold values; one gets the device's driver to compare the
 * title bar rectangle it returns.
 */
#include "Ombrel/Gui/GuiTest.h"
#include "ombrel/gui/CGUISkin.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"

namespace ombrel::gui
{
namespace
{

class SkinTests : public GuiTest
{
};

TEST_F(SkinTests, TakesTheDefaultsOfItsType)
{
    struct Case
    {
        int32_t type;
        uint32_t darkShadow;
        int32_t menuHeight;
    };
    // The plain number 3 is expected to give the same values as EGST_BURNING_SKIN.
    for (const Case c : {Case{EGST_WINDOWS_CLASSIC, 0x65323232, 30}, Case{EGST_WINDOWS_METALLIC, 0x65323232, 30},
                         Case{EGST_BURNING_SKIN, 0x60827976, 48}, Case{3, 0x60827976, 48}})
    {
        SCOPED_TRACE(c.type);
        CGUISkin skin(c.type, nullptr);
        EXPECT_EQ(skin.getColor(EGDC_3D_DARK_SHADOW).toARGB(), c.darkShadow);
        EXPECT_EQ(skin.getSize(EGDS_MENU_HEIGHT), c.menuHeight);
        EXPECT_EQ(std::wstring(skin.getDefaultText(EGDT_MSG_BOX_OK)), L"OK");
        EXPECT_EQ(skin.getIcon(EGDI_MENU_MORE), 232u);
    }
    CGUISkin skin(EGST_WINDOWS_CLASSIC, nullptr);
    // Each index is the first past its table: 21 colours, 10 sizes, 23 icons and 8 texts. Reading
    // there gives 0, or "OK" for a text, and setting there changes nothing.
    EXPECT_EQ(skin.getColor(21).toARGB(), 0u);
    EXPECT_EQ(skin.getSize(10), 0);
    EXPECT_EQ(skin.getIcon(23), 0u);
    EXPECT_EQ(std::wstring(skin.getDefaultText(8)), L"OK");
    skin.setColor(21, video::kWhite);
    EXPECT_EQ(skin.getColor(21).toARGB(), 0u);
}

TEST_F(SkinTests, AnswersTheTitleBarWhetherOrNotItDrawsOne)
{
    CGUISkin skin(EGST_WINDOWS_CLASSIC, &device.Driver());
    // The answer lies 2 inside the given rectangle at the left, top and right, and ends at 20 + 15
    // + 4 = 39, although the flag is false.
    EXPECT_EQ(skin.drawWindowBackground(nullptr, false, {}, {10, 20, 200, 150}, nullptr),
              core::rect<int32_t>(12, 22, 198, 20 + 15 + 4));
    CGUISkin driverless(EGST_WINDOWS_CLASSIC, nullptr);
    // Without a driver the rectangle comes back as it was, even with the flag true.
    EXPECT_EQ(driverless.drawWindowBackground(nullptr, true, {}, {10, 20, 200, 150}, nullptr),
              core::rect<int32_t>(10, 20, 200, 150));
}

TEST_F(SkinTests, StoresEveryValueAsAnAttribute)
{
    CGUISkin original(EGST_BURNING_SKIN, nullptr);
    original.setColor(EGDC_WINDOW, video::SColor(1, 2, 3, 4));
    original.setSize(EGDS_BUTTON_WIDTH, 99);
    original.setDefaultText(EGDT_WINDOW_CLOSE, L"Schließen");
    original.setIcon(EGDI_FILE, 7);
    const auto attributes = device.Device().getFileSystem()->createEmptyAttributes();
    original.writeAttributes(attributes.get());
    EXPECT_EQ(attributes->getAttributeCount(), 21 + 10 + 8 + 23);

    CGUISkin copy(EGST_BURNING_SKIN, nullptr);
    copy.readAttributes(attributes.get());
    for (int32_t i = 0; i < EGDC_COUNT; ++i)
        EXPECT_EQ(copy.getColor(i), original.getColor(i));
    for (int32_t i = 0; i < EGDS_COUNT; ++i)
        EXPECT_EQ(copy.getSize(i), original.getSize(i));
    EXPECT_EQ(std::wstring(copy.getDefaultText(EGDT_WINDOW_CLOSE)), L"Schließen");
    EXPECT_EQ(copy.getIcon(EGDI_FILE), 7u);

    // Values missing from the attributes do not keep what the skin had: they become 0 or empty
    // text.
    copy.readAttributes(device.Device().getFileSystem()->createEmptyAttributes().get());
    EXPECT_EQ(copy.getSize(EGDS_BUTTON_WIDTH), 0);
    EXPECT_EQ(std::wstring(copy.getDefaultText(EGDT_MSG_BOX_OK)), L"");
}

}  // namespace
}  // namespace ombrel::gui
