/*
 * Checks bitmap fonts, and the skin icons that share their sprites. The tests use the built-in
 * font, or a font description written to a temporary folder and loaded through the GUI
 * environment. They then ask the font for sizes, glyph counts and characters by pixel, or read a
 * drawn icon back from the screen. Descriptions that are refused or partly skipped leave lines in
 * the fixture's log, which a test must fetch with TakeLog before it ends.
 */
#include "Ombrel/Gui/GuiTest.h"
#include "Support/TestFiles.h"
#include "ombrel/gui/CGUIFont.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::gui
{
namespace
{

class FontTests : public GuiTest
{
protected:
    /// A font from an XML description written into a temporary folder, beside a 64 by 64 texture.
    boost::intrusive_ptr<IGUIFont> LoadDescription(const std::string& characters)
    {
        const std::string description = "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n"
                                        "<Texture index=\"0\" filename=\"glyphs.png\" hasAlpha=\"true\" />\n" +
                                        characters + "</font>\n";
        test::WriteFile(folder / "font.xml", description);
        // The description names its texture without a folder, so the picture has to lie beside
        // font.xml. Overwriting lets a test call this more than once in the same folder.
        std::filesystem::copy_file(test::Fixture("glyphs.png"), folder / "glyphs.png",
                                   std::filesystem::copy_options::overwrite_existing);
        return gui.getFont((folder / "font.xml").c_str());
    }

    test::TempDir folder;
};

TEST_F(FontTests, BuiltInFontHoldsEveryCharacterAndTheIcons)
{
    const auto font = boost::static_pointer_cast<CGUIFont>(gui.getBuiltInFont());
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getGlyphCount(), 247u);
    EXPECT_EQ(font->getDimension(L"A").Height, font->getMaxHeight());
    EXPECT_EQ(font->getDimension(L"AB").Width, 2 * font->getDimension(L"A").Width);
    // Icon values count from the space character, 32, so the sum is the character whose sprite is
    // the icon.
    const wchar_t checkMark = 32 + gui.getSkin()->getIcon(EGDI_CHECK_BOX_CHECKED);
    EXPECT_EQ(font->getSpriteNoFromChar(&checkMark), 233u);
    EXPECT_EQ(gui.getSkin()->getSpriteBank(), font->getSpriteBank()) << "the skin draws icons from the font's bank";
}

TEST_F(FontTests, DrawsTheCheckMarkIcon)
{
    device.BeginFrame(video::SColor(255, 255, 255, 255));
    device.Driver().beginScene2D();
    gui.getSkin()->drawIcon(nullptr, EGDI_CHECK_BOX_CHECKED, {20, 20});
    device.Driver().endScene2D();
    const auto image = device.Screenshot();
    int dark = 0;
    // A square of 20 by 20 pixels around the drawing point, on a white ground: of these 400
    // pixels, 9 to 59 may be dark.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            dark += image->getPixel(x, y).R < 128 ? 1 : 0;
    EXPECT_GT(dark, 8) << "the icon is drawn in black";
    EXPECT_LT(dark, 60) << "and only the mark, not its cell";
}

TEST_F(FontTests, MeasuresLinesAndFindsCharactersByPixel)
{
    // Glyph A: 5 wide with an overhang of 1; glyph B: 6 wide with an underhang of 1; lines 8 high.
    const auto font = LoadDescription("<c c=\"A\" r=\"0, 0,5 ,  8\" u=\"0\" o=\"1\" i=\"0\" />\n"
                                      "<c c=\"B\" r=\"10,0,16,8\" u=\"1\" o=\"0\" i=\"0\" />\n");
    ASSERT_TRUE(font);
    font->setKerningWidth(2);
    // With the kerning, A takes 5 + 0 + 1 + 2 = 8 and B takes 6 + 1 + 0 + 2 = 9, so AB is 17 wide.
    // Split by a line break, the wider line counts, which is 9, and "\r\n" is one break, so two
    // lines of 8 make 16.
    EXPECT_EQ(font->getDimension(L"AB"), (core::dimension2d<int32_t>(17, 8)));
    EXPECT_EQ(font->getDimension(L"A\r\nB"), (core::dimension2d<int32_t>(9, 16)));
    EXPECT_EQ(font->getDimension(L""), (core::dimension2d<int32_t>(0, 8)));
    EXPECT_EQ(font->getDimension("AB"), (core::dimension2d<int32_t>(0, 0))) << "narrow text is not measured";
    // These bounds leave the kerning out: A ends at 6 and B at 6 + 7 = 13, so 14 lies past the
    // text.
    EXPECT_EQ(font->getCharacterFromPos(L"AB", 6), 0);
    EXPECT_EQ(font->getCharacterFromPos(L"AB", 7), 1);
    EXPECT_EQ(font->getCharacterFromPos(L"AB", 14), -1);
    EXPECT_EQ(font->getKerningWidth(nullptr, L"A"), 2);
    EXPECT_EQ(gui.getFont((folder / "font.xml").c_str()), font) << "a second request finds the same font";
}

TEST_F(FontTests, FirstDefinitionOfACharacterWins)
{
    const auto font = boost::static_pointer_cast<CGUIFont>(
        LoadDescription("<c c=\"A\" r=\"0,0,5,8\" />\n<c c=\"A\" r=\"0,0,9,8\" />\n<c r=\"0,0,3,3\" />\n"));
    ASSERT_TRUE(font);
    // Both lines for A add a glyph, but the character keeps the first one, 5 wide and not 9.
    EXPECT_EQ(font->getGlyphCount(), 2u) << "a glyph without its character is skipped";
    EXPECT_EQ(font->getDimension(L"A").Width, 5);
    EXPECT_EQ(TakeLog(), "A font character without its \"c\" is skipped\n");
}

TEST_F(FontTests, RefusesDescriptionsWithoutGlyphsOrTextures)
{
    EXPECT_EQ(LoadDescription(""), nullptr);
    // Taking the log also empties it, so each check below sees the messages of its own attempt.
    EXPECT_NE(TakeLog().find("holds no characters"), std::string::npos);

    test::WriteFile(folder / "missing.xml", "<font type=\"bitmap\"><Texture index=\"0\" filename=\"none.png\"/>"
                                            "<c c=\"A\" r=\"0,0,5,8\"/></font>");
    EXPECT_EQ(gui.getFont((folder / "missing.xml").c_str()), nullptr);
    EXPECT_NE(TakeLog().find("Unable to load all textures in the font, aborting"), std::string::npos);

    EXPECT_EQ(gui.getFont((folder / "absent.xml").c_str()), nullptr);
    EXPECT_NE(TakeLog().find("Could not load font because the file does not exist"), std::string::npos);
}

}  // namespace
}  // namespace ombrel::gui
