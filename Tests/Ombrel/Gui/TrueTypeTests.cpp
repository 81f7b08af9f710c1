/*
 * Tests TrueType fonts made from an installed DejaVu file: UTF-8 decoding, glyphs and textures for
 * each size, character widths, and drawing to the screen and into a texture. Fonts come from the
 * GUI environment, which keeps one for each file and size and gives up a face when its last font
 * is removed. Text goes in both as wide strings and as UTF-8, and the two must measure alike. The
 * drawing tests finish the 2D scene, take a screenshot and count the pixels that differ from the
 * background.
 */
#include "Ombrel/Gui/GuiTest.h"
#include "Support/TestFiles.h"
#include "ombrel/gui/CGUITTFont.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/ITexture.h"

#include <filesystem>

namespace ombrel::gui
{
namespace
{

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The same character as the bytes E2 82 AC in UTF-8: 2 << 12, 2 << 6 and 0x2C add up to 0x20AC.
constexpr uint32_t kEuro = 0x20AC;

class TrueTypeTests : public GuiTest
{
protected:
    GUIPtr<CGUITTFont> Font(int32_t size)
    {
        GUIPtr<CGUITTFont> font = gui.getTTFont(kDejaVu, size);
        // ASSERT cannot be used in a function that returns a value, so a test checks the result
        // again before using it.
        EXPECT_TRUE(font) << size;
        return font;
    }
};

TEST_F(TrueTypeTests, DecodesUtf8AndSkipsWhatIsNotIt)
{
    struct Case
    {
        const char* what;
        const char* bytes;
        std::vector<uint32_t> characters;
    };
    // Bytes that form no character give 0, and decoding goes on behind them. A sequence cut short
    // gives a single 0 for its two bytes. The literals are split where a hex escape would
    // otherwise take the following "A" as another digit.
    const Case cases[] = {
        {"the euro sign", "\xE2\x82\xAC", {kEuro}},
        {"two and four bytes", "\xC3\xA9\xF0\x9F\x8F\x81", {0xE9, 0x1F3C1}},
        {"a lone continuation byte",
         "\x80"
         "A",
         {0, 'A'}},
        {"a sequence cut short", "A\xE2\x82", {'A', 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> decoded;
        // The loop moves on only through decodeUTF8, which advances the cursor it is given. It
        // must take at least one byte each time and must not step past the terminating zero.
        for (const char* cursor = c.bytes; *cursor;)
            decoded.push_back(CGUITTFont::decodeUTF8(cursor));
        EXPECT_EQ(decoded, c.characters);
    }
}

TEST_F(TrueTypeTests, TwoSizesShareTheFaceButNoGlyphTexture)
{
    const auto small = Font(16);
    const auto large = Font(32);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(gui.getTTFont(kDejaVu, 16), small) << "a font is made once per size";

    const CGUITTGlyph* smallEuro = small->getGlyph(kEuro);
    const CGUITTGlyph* largeEuro = large->getGlyph(kEuro);
    ASSERT_TRUE(smallEuro && largeEuro) << "DejaVu has the euro sign";
    ASSERT_TRUE(smallEuro->Texture16 && largeEuro->Texture16);
    EXPECT_NE(smallEuro->Texture16, largeEuro->Texture16);
    EXPECT_NE(smallEuro->Texture, largeEuro->Texture);
    EXPECT_GT(largeEuro->Height, smallEuro->Height);
    EXPECT_EQ(small->getDimension("\xE2\x82\xAC").Width, small->getCharWidth(kEuro)) << "UTF-8 measures alike";
    EXPECT_EQ(small->getDimension(L"€").Height, 16);

    // The outline is set and another glyph loaded while largeEuro is still held; the euro sign
    // must stay in the texture it had.
    large->setOutline(1, video::SColor(0, 0, 0, 255));
    large->getGlyph('A');
    EXPECT_EQ(large->getGlyph(kEuro)->Texture16, largeEuro->Texture16) << "the outline layer has textures of its own";

    EXPECT_FALSE(gui.removeFace(kDejaVu)) << "fonts still use it";
    // Removing takes the font out of the environment even though small and large still point to
    // it, so a second removal finds nothing.
    EXPECT_TRUE(gui.removeTTFont(kDejaVu, 16));
    EXPECT_TRUE(gui.removeTTFont(kDejaVu, 32));
    EXPECT_FALSE(gui.removeTTFont(kDejaVu, 32));
    EXPECT_FALSE(gui.removeFace(kDejaVu)) << "the last font took its face along";
}

TEST_F(TrueTypeTests, MeasuresCharactersWithoutPictures)
{
    const auto font = Font(20);
    ASSERT_TRUE(font);
    struct Case
    {
        const char* what;
        uint32_t character;
        int32_t spacing, defaultWidth, width;
    };
    // The font size is 20, so a space is 10 wide and a wide character without a glyph 20, each
    // plus the spacing: 20 + 3 = 23. A default width replaces the sum, spacing included, so 7
    // stays 7. A control character takes no room, not even the spacing.
    const Case cases[] = {
        {"a space, half the size", ' ', 0, 0, 10},      {"a space, half the size and the spacing", ' ', 2, 0, 12},
        {"a space with a default width", ' ', 2, 7, 7}, {"a wide character without a glyph", 0x10FFFD, 3, 0, 23},
        {"a control character", 0x07, 3, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both values are set for each case because the cases share one font, which would
        // otherwise keep those of the case before.
        font->setSpacing(c.spacing);
        font->setDefaultCharWidth(c.defaultWidth);
        EXPECT_EQ(font->getCharWidth(c.character), c.width);
    }
    // The loop leaves a spacing of 3, so 0 shows that a negative value is raised to 0 and not
    // ignored.
    font->setSpacing(-3);
    EXPECT_EQ(font->getSpacing(), 0);
    EXPECT_EQ(font->getCharacterFromPos(L"abc", 0), 0);
    EXPECT_EQ(font->getCharacterFromPos(L"abc", 1000), -1);
    // The pixel lies just past the euro sign, on the "a". That is character 1, though byte 3 of
    // the string.
    EXPECT_EQ(font->getCharacterFromPos("\xE2\x82\xAC"
                                        "a",
                                        font->getCharWidth(kEuro) + 1),
              1)
        << "counts characters";
    EXPECT_FALSE(gui.getTTFont("absent.ttf", 12));
    EXPECT_NE(TakeLog().find("absent.ttf"), std::string::npos);
}

TEST_F(TrueTypeTests, DrawsOpaqueTextInTwoSizes)
{
    const auto small = Font(14);
    const auto large = Font(28);
    ASSERT_TRUE(small && large);
    const video::SColor background(0, 0, 0, 255);
    device.BeginFrame(background);
    device.Driver().beginScene2D();
    // The alpha of 0x40 must have no effect: each lit pixel is expected to be full white, with no
    // shade between it and the background.
    small->draw(L"Price: 20 \u20ac", {10, 10, 300, 40}, video::SColor(255, 255, 255, 0x40));
    large->draw("Prize \xE2\x82\xAC", {10, 60, 300, 120}, video::SColor(255, 200, 0, 255), true, true);
    device.Driver().endScene2D();
    const auto image = device.Screenshot();
    // The picture is kept beside the test data for a person to look at; no stored picture is
    // compared with it.
    const std::filesystem::path pictures = test::DataRoot().parent_path() / "gui-pictures";
    std::filesystem::create_directories(pictures);
    ASSERT_TRUE(test::SavePng(*image, pictures / "truetype.png"));

    int lit = 0, litLarge = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 300; ++x)
            if (image->getPixel(x, y) != background)
            {
                ++lit;
                EXPECT_EQ(image->getPixel(x, y), video::SColor(255, 255, 255, 255)) << "opaque whatever the alpha";
            }
    for (int y = 60; y < 120; ++y)
        for (int x = 10; x < 300; ++x)
            litLarge += image->getPixel(x, y) != background;
    EXPECT_GT(lit, 50);
    // With 100 lit pixels in the small text, the large one needs more than 150, although it has
    // fewer characters.
    EXPECT_GT(litLarge, 3 * lit / 2) << "the larger size covers more";
}

TEST_F(TrueTypeTests, DrawsIntoATexture)
{
    const auto font = Font(24);
    ASSERT_TRUE(font);
    const video::SColor background(0, 0, 0, 255);
    const auto texture = device.CreateTexture(64, 32, std::vector<video::SColor>(64 * 32, background));
    device.BeginFrame(background);
    device.Driver().beginScene2D();
    // The text goes into the texture first. The texture is then drawn at (100, 100), so its 64 by
    // 32 pixels are the ones counted below.
    font->drawToTexture(L"\u20ac", texture, {0, 0, 64, 32}, video::SColor(255, 255, 255, 255));
    device.Driver().draw2DImage(texture, {100, 100}, {0, 0, 64, 32}, nullptr, video::kWhite, false);
    device.Driver().endScene2D();
    const auto image = device.Screenshot();
    int lit = 0;
    for (int y = 100; y < 132; ++y)
        for (int x = 100; x < 164; ++x)
            lit += image->getPixel(x, y) != background;
    EXPECT_GT(lit, 20) << "the euro sign lies in the texture";
    EXPECT_EQ(image->getPixel(10, 10), background) << "and not on the screen";
}

}  // namespace
}  // namespace ombrel::gui
