/*
 * Draws movies and bare meshes through a real video driver and compares pixels of the screenshot
 * with expected colours. The fixture starts the player on a test device, and its helpers load a
 * movie, render a frame and keep the picture, with an origin and a zoom that placement and probes
 * share. Text is checked against a second rendering made with FreeType alone, by correlation, so
 * that small differences in shading do not matter. What the player logs gathers in the host and
 * must be gone by the end, so a test that provokes messages has to take them out.
 */
#include "Ombrel/Support/TestDevice.h"
#include "Support/TestFiles.h"
#include "SwfPlayer/Support/FontHost.h"
#include "ombrel/io/IFileSystem.h"
#include "swfplayer/bitmap/LoadMovie.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/host/FlashFX.h"
#include "swfplayer/render/GlyphMesh.h"
#include "swfplayer/render/RenderHandler.h"
#include "swfplayer/shape/ShapeTessellation.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <numbers>
#include <random>

namespace swfplayer
{
namespace
{

using namespace ombrel::video;

const SColor kNothing(0, 0, 0);
const SColor kFullRed(255, 0, 0);
const SColor kFullGreen(0, 255, 0);
const SColor kFullBlue(0, 0, 255);
const SColor kFullWhite(255, 255, 255);
constexpr int kFrameMs = 34;  ///< one frame of a movie at 30 a second

// One expected colour at a place. The default tolerance takes up rounding in the driver, and
// probes on blurred or mixed colours set a wider one.
struct Probe
{
    int x = 0;
    int y = 0;
    SColor color;
    int tolerance = 3;
};

/// How much of each pixel a line of text covers, from 0 to 1, as FreeType alone draws it.
struct Coverage
{
    int width = 0;         ///< the sum of the advances
    int top = 0;           ///< the first row with ink, below the top of the line
    int height = 0;        ///< rows with ink
    int ascent = 0;        ///< rows from the top of the line to the baseline
    float lineHeight = 0;  ///< the face's ascender less its descender, at that size
    // Row by row, width values to a row, starting with the row `top`.
    std::vector<float> values;

    float at(int x, int y) const { return values[y * width + x]; }
};

/// The pen starts at the left edge, and the baseline lies `ascent` rows down, the ascent of the face at that size.
Coverage drawWithFreeType(const std::filesystem::path& face, std::string_view text, int pixels)
{
    FT_Library library = nullptr;
    FT_Face font = nullptr;
    // The calls run in this order and stop at the first that fails, as each needs the result of
    // the one before; FreeType returns zero for success.
    if (FT_Init_FreeType(&library) || FT_New_Face(library, face.c_str(), 0, &font) ||
        FT_Set_Pixel_Sizes(font, 0, pixels))
        throw std::runtime_error("FreeType cannot open " + face.string());
    // FreeType gives these metrics in 64ths of a pixel, so the shift yields whole pixels.
    const int ascent = static_cast<int>(font->size->metrics.ascender >> 6);
    // A generous canvas to begin with, one em for each character and one and a half em high; it is
    // trimmed to the advances and the inked rows below.
    Coverage line{.width = pixels * static_cast<int>(text.size()),
                  .top = 0,
                  .height = pixels * 3 / 2,
                  .ascent = ascent,
                  .lineHeight = static_cast<float>(pixels * (font->ascender - font->descender)) / font->units_per_EM,
                  .values = {}};
    line.values.resize(line.width * line.height);
    int pen = 0;
    for (const char code : text)
    {
        // A character that cannot be loaded is skipped and does not move the pen.
        if (FT_Load_Char(font, code, FT_LOAD_RENDER))
            continue;
        const FT_GlyphSlot glyph = font->glyph;
        for (int row = 0; row < static_cast<int>(glyph->bitmap.rows); ++row)
            for (int column = 0; column < static_cast<int>(glyph->bitmap.width); ++column)
            {
                // The left bearing may be negative, and the bitmap's top is measured upwards from
                // the baseline, hence the subtraction.
                const int x = pen + glyph->bitmap_left + column;
                const int y = ascent - glyph->bitmap_top + row;
                // Ink beyond the canvas is dropped, for example that of a first letter that
                // reaches left of the pen's start.
                if (x >= 0 && x < line.width && y >= 0 && y < line.height)
                    line.values[y * line.width + x] = glyph->bitmap.buffer[row * glyph->bitmap.pitch + column] / 255.0f;
            }
        // Adds the plain advance without kerning, so the width is the sum of the single advances,
        // trailing spaces included.
        pen += static_cast<int>(glyph->advance.x >> 6);
    }
    // Kept apart because line.width shrinks below while the values are still laid out in the old
    // width.
    const int stride = line.width;
    const auto hasInk = [&](int y) {
        const auto row = line.values.begin() + y * stride;
        return std::any_of(row, row + stride, [](float value) { return value > 0; });
    };
    // `bottom` is one past the last inked row. For a text without ink it falls to 0, and the
    // height becomes 0 as well.
    int bottom = line.height;
    while (bottom > 0 && !hasInk(bottom - 1))
        --bottom;
    while (line.top < bottom && !hasInk(line.top))
        ++line.top;
    line.width = std::min(line.width, pen);
    line.height = bottom - line.top;
    std::vector<float> trimmed;
    for (int y = line.top; y < bottom; ++y)
        for (int x = 0; x < line.width; ++x)
            trimmed.push_back(line.values[y * stride + x]);
    line.values = std::move(trimmed);
    // The face belongs to the library, so it goes first.
    FT_Done_Face(font);
    FT_Done_FreeType(library);
    return line;
}

/// The best correlation, from -1 to 1, of the text with a channel of the picture, the text's corner lying within
/// `slack` pixels of `corner`.
float findText(const CImage& picture, const Coverage& text, ombrel::core::vector2d<int> corner, int slack,
               int (*channel)(SColor))
{
    // Tries (2 * slack + 1) squared positions, nine for a slack of 1, and keeps the best.
    // Correlation ignores overall brightness and contrast, so the text's colour need not be known
    // exactly, but its shape has to match.
    float best = -1;
    for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx)
        {
            double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
            const int count = text.width * text.height;
            for (int y = 0; y < text.height; ++y)
                for (int x = 0; x < text.width; ++x)
                {
                    const double a = text.at(x, y);
                    // The corner is that of the line, while the coverage starts at its first inked
                    // row, so `top` is added.
                    const double b = channel(picture.getPixel(corner.X + dx + x, corner.Y + dy + text.top + y)) / 255.0;
                    sumA += a, sumB += b, sumAA += a * a, sumBB += b * b, sumAB += a * b;
                }
            const double covariance = sumAB - sumA * sumB / count;
            const double spread = std::sqrt((sumAA - sumA * sumA / count) * (sumBB - sumB * sumB / count));
            // The spread is zero where the text or the patch of the picture is uniform. Such a
            // place has no correlation and is passed over, and if none is left the result stays
            // -1.
            if (spread > 0)
                best = std::max(best, static_cast<float>(covariance / spread));
        }
    return best;
}

/// The whole player on a real driver, in a window of 480 x 320.
class Drawing : public testing::Test
{
protected:
    Drawing()
    {
        // Makes the fixture folder part of the device's file system before the player starts.
        device.Device().getFileSystem()->addUnzipArchive(test::Fixture());
        // The player draws with the device's own driver, and its messages go to the host.
        initialize({.videoDriver = &device.Driver(), .hostInterface = &host});
    }

    ~Drawing() override
    {
        // The movie goes before the player is shut down. Smoothing is a global setting and is
        // switched off so that the next test starts from the same state.
        surface.unload();
        setSmoothing(false);
        shutdown();
        // Makes an unexpected message fail a test that did not look for one.
        EXPECT_EQ(host.text, "");
    }

    static void setSmoothing(bool enabled)
    {
        setAntialiasedEdges(enabled);
        setPolygonLines(enabled);
    }

    /// At its own size times `zoom`, with its corner at `origin`, on black.
    void show(const char* movie)
    {
        surface.unload();
        surface.load(test::Fixture(movie).c_str());
        // A failed assertion leaves just this function; the test itself goes on.
        ASSERT_NE(surface.getRoot(), nullptr);
        // The window is the movie's size times zoom exactly, so a movie pixel covers zoom by zoom
        // window pixels and probes need no further scaling.
        surface.setViewport(origin.X, origin.Y, surface.getRoot()->getMovieWidth() * zoom,
                            surface.getRoot()->getMovieHeight() * zoom, ScaleMode::ExactFit);
        surface.update(1, false);
        render();
    }

    void render()
    {
        device.BeginFrame();
        surface.render();
        finishFrame();
    }

    void finishFrame()
    {
        // The picture is read while the scene is still open, before the driver ends it.
        picture = device.Screenshot();
        device.Driver().endScene();
    }

    /// Places are in the movie's pixels.
    void expectPixels(std::initializer_list<Probe> probes) const
    {
        for (const auto& [x, y, color, tolerance] : probes)
            EXPECT_TRUE(
                test::ColorsMatch(picture->getPixel(origin.X + x * zoom, origin.Y + y * zoom), color, tolerance))
                << x << ", " << y;
    }

    // Draws through the render handler without a movie, one unit to a window pixel, so tests can
    // address pixels directly.
    void drawDirectly(const std::function<void(RenderHandler&)>& draw)
    {
        device.BeginFrame();
        RenderHandler& handler = *getRenderHandler();
        handler.setPerspective(90, 480, 320);
        handler.beginDisplay({}, {0, 0, 480, 320}, {0, 480, 0, 320});
        draw(handler);
        handler.endDisplay();
        finishFrame();
    }

    // Members are destroyed in reverse order, so the surface goes before the host and the device
    // that it uses.
    test::TestDevice device{480, 320};
    FontHost host;
    FlashFX surface;
    ImagePtr picture;
    ombrel::core::vector2d<int> origin;
    int zoom = 1;
};

TEST_F(Drawing, FillsWithGradientsBitmapsAndHoles)
{
    for (const bool isSmooth : {false, true})
    {
        setSmoothing(isSmooth);
        show("fills.swf");
        // The same probes must hold with and without smoothing. In the gradient, pixel 25 has its
        // centre at 25.5 of 100, so red is 255 * 0.745 = 190 and blue 255 * 0.255 = 65.
        expectPixels({
            {0, 10, kFullRed},        {25, 10, {190, 0, 65}},       {99, 10, kFullBlue},
            {40, 60, kFullWhite, 8},  {60, 60, {125, 255, 125}, 5}, {2, 22, kFullGreen},
            {105, 5, kFullRed},       {115, 5, kFullGreen},         {105, 15, kFullBlue},
            {125, 25, kFullRed},                                                            // repeated
            {155, 5, kFullRed},       {175, 5, kFullGreen},         {175, 25, kFullWhite},  // clamped
            {105, 55, {128, 128, 0}}, {120, 70, kNothing},          {170, 58, kFullGreen},
            {170, 61, kFullGreen},    {170, 65, kNothing},          {155, 75, kNothing},  // its bitmap is missing
            {175, 75, {255, 0, 64}},  {185, 75, {0, 127, 64}},
        });
    }
}

TEST_F(Drawing, DecodesEveryBitmapFormat)
{
    show("bitmaps.swf");
    // One row for each bitmap, three pixels to a row. The 248 in the second is 31 * 8, the highest
    // five-bit value moved up without filling the low bits.
    const std::array<SColor, 3> rows[] = {
        {kFullRed, kFullGreen, kNothing},
        {SColor(248, 0, 0), SColor(0, 248, 0), SColor(0, 0, 248)},
        {kFullRed, SColor(0, 128, 0), SColor(0, 128, 0)},
        {kFullRed, SColor(64, 32, 16), kNothing},
        {kFullRed, kFullGreen, kFullBlue},
        {kFullRed, kFullGreen, kFullBlue},
    };
    // The cells lie 11 apart across and 10 down, so the last probe is at 27, 55.
    for (int row = 0; row < std::ssize(rows); ++row)
        for (int column = 0; column < 3; ++column)
            expectPixels({{5 + 11 * column, 5 + 10 * row, rows[row][column]}});
}

TEST_F(Drawing, ReportsDamagedBitmapsAndGoesOn)
{
    show("damaged_bitmaps.swf");
    // What does not depend on the broken bitmaps is still drawn.
    expectPixels({{150, 50, kFullGreen}});
    // Takes the messages out, as the fixture's destructor demands an empty log.
    const std::string log = std::exchange(host.text, {});
    for (const char* message :
         {"inflate() returned -5", "inflate() returned -3", "too large", "exceeds its tag", "not linked to jpeglib"})
        EXPECT_NE(log.find(message), std::string::npos) << message;
}

TEST_F(Drawing, SurvivesMutatedMovies)
{
    const test::TempDir folder;
    const std::filesystem::path path = folder / "mutated.swf";
    // Seeded by default, so the mutations are the same on each run and a failure can be repeated.
    std::minstd_rand random;
    for (const char* movie : {"fills.swf", "morphs.swf", "masks.swf", "filters.swf"})
    {
        for (int round = 0; round < 40; ++round)
        {
            constexpr size_t kHeaderSize = 20;
            std::string bytes = test::ReadFile(test::Fixture(movie));
            // Changes up to three bytes and leaves the first 20 alone, so that the movie is not
            // turned away at its header.
            for (int i = 0; i < 3; ++i)
                bytes[kHeaderSize + random() % (bytes.size() - kHeaderSize)] = static_cast<char>(random());
            test::WriteFile(path, bytes);

            setSmoothing(round % 2 == 0);
            surface.unload();
            // Whether the load succeeds is not checked: a movie may be refused, and rendering has
            // to cope with that too.
            surface.load(path.c_str());
            render();
        }
    }
    // Messages about the mutated movies are expected and dropped. The intact movie then shows that
    // they have left no damage in the player.
    host.text.clear();
    show("edges.swf");
    expectPixels({{50, 50, kFullWhite}, {5, 5, kNothing}});
}

TEST_F(Drawing, MasksNestAndFollowEachOther)
{
    setSmoothing(true);
    show("masks.swf");
    expectPixels({
        {50, 50, kFullRed},
        {5, 5, kNothing},
        {30, 25, kFullBlue},
        {70, 25, kFullRed},
        {3, 25, kNothing},  // in both masks, the outer, the inner
        {50, 75, kFullGreen},
        {97, 75, kNothing},
        {90, 50, kFullWhite},
        {120, 50, kFullWhite},
        {160, 50, kNothing},
        {120, 30, kNothing},
    });
}

TEST_F(Drawing, BlendsByTheirFormulas)
{
    // Works out the colour for 200, 100, 0 laid over 100, 50, 120. Multiplying gives 100 * 200 /
    // 255 = 78.4 for red, so 78 at full alpha; at half alpha it lies midway between 100 and 78.4,
    // at 89. Adding 0.5 rounds to the nearest value.
    const auto expected = [](float (*blend)(float, float), float alpha) {
        const auto channel = [&](float below, float above) {
            return uint8_t(interpolate(below, 255 * blend(below / 255, above / 255), alpha) + 0.5f);
        };
        return SColor(channel(100, 200), channel(50, 100), channel(120, 0));
    };
    const auto normal = [](float, float above) { return above; };
    // The order is that of the columns in the movie. The overlay formula holds for a ground below
    // one half, as all three channels of this one are.
    float (*const modes[])(float, float) = {
        [](float below, float above) { return below * above; },
        [](float below, float above) { return below + above - below * above; },
        [](float below, float above) { return 2 * below * above; },  // overlay on a dark ground
        normal,                                                      // add
        normal,                                                      // no such mode
    };

    show("blends.swf");
    // The columns are 40 pixels apart, with full alpha at row 25 and half alpha at row 75.
    for (int i = 0; i < std::ssize(modes); ++i)
        expectPixels({{20 + 40 * i, 25, expected(modes[i], 1)}, {20 + 40 * i, 75, expected(modes[i], 0.5f)}});
}

TEST_F(Drawing, FiltersKeepTheirPlaceAndTheirMasks)
{
    // Away from the corner, a filter's result that ignored the movie's place in the window would
    // show up displaced.
    origin = {30, 70};
    for (zoom = 1; zoom <= 2; ++zoom)  // the second needs larger targets than the first has left
    {
        show("filters.swf");
        expectPixels({
            {40, 25, kFullWhite},
            {20, 25, {135, 135, 135}, 12},
            {4, 25, kNothing},
            {40, 8, kNothing},
            {120, 25, {0, 32, 128}},
            {98, 25, kNothing},
            {50, 80, {0, 64, 255}},
            {30, 65, kNothing},
            {80, 80, kNothing},
            {140, 80, kFullGreen},
            {170, 65, kNothing},
        });
        // Two pixels further out than the blurred probe above, the blur must still be visible; a
        // lower bound is enough here.
        EXPECT_GT(picture->getPixel(origin.X + 18 * zoom, origin.Y + 25 * zoom).R, 20);
    }
}

TEST_F(Drawing, FiltersWorkInTheTilesOfALentTarget)
{
    // The fixture has already started the player, so it is shut down before it starts again with
    // other settings. The destructor then ends this second start.
    shutdown();
    const TexturePtr texture = device.CreateTexture(512, 256, {});
    // Two columns and two rows divide the 512 x 256 texture into tiles of 256 x 128. The probes
    // repeat values from the test before, so filtering in tiles must not change the result.
    initialize({.videoDriver = &device.Driver(),
                .presetRenderTarget = device.Driver().createRenderTarget(texture).get(),
                .presetTexture = texture.get(),
                .presetColumns = 2,
                .presetRows = 2,
                .hostInterface = &host});
    show("filters.swf");
    expectPixels({{40, 25, kFullWhite}, {120, 25, {0, 32, 128}}, {50, 80, {0, 64, 255}}, {80, 80, kNothing}});
}

TEST_F(Drawing, APictureTakesTheTargetsPlace)
{
    show("caches.swf");
    ASEnvironment& environment = *surface.getRoot()->getRootMovie()->getEnvironment();
    // The loaded picture replaces the clip of that name and can be found under it.
    const Character* loaded = loadMovie(environment, test::Fixture("quarters.png").c_str(), "cached");
    EXPECT_EQ(surface.findCharacter("cached"), loaded);
    render();
    expectPixels({{45, 15, kFullRed}, {45, 45, kFullBlue}, {100, 20, kFullGreen}});

    EXPECT_EQ(loadMovie(environment, "photo.JPG", "cached"), nullptr);
    // Loading this picture fails with a message, which is taken out here so that the log ends
    // empty.
    EXPECT_NE(std::exchange(host.text, {}).find("jpeg"), std::string::npos);
    loadMovie(environment, "", "cached");
    EXPECT_EQ(surface.findCharacter("cached"), nullptr);
}

TEST_F(Drawing, ACachedClipLooksLikeTheClip)
{
    show("caches.swf");
    expectPixels({{100, 20, {128, 127, 0}},
                  {30, 20, kFullGreen},
                  {60, 55, kFullBlue},
                  {100, 55, kFullGreen},
                  {100, 35, kFullGreen}});
}

TEST_F(Drawing, ShowsAButtonsStateAndWhatActionScript2Draws)
{
    show("scripted.swf");
    expectPixels({{20, 20, kFullRed}, {20, 60, kNothing}, {120, 20, {0, 0, 127}}, {170, 70, kNothing}});
    // The event switches the button's state at once, so a new render without an update shows the
    // other picture.
    surface.findCharacter("button")->onEvent({EventId::Press});
    render();
    expectPixels({{20, 20, kNothing}, {20, 60, kFullGreen}});
}

TEST_F(Drawing, InstancesOfOneMorphShowTheirOwnRatios)
{
    setSmoothing(true);
    show("morphs.swf");
    // Two instances of one shape are probed in the same frame; 128, 0, 128 is halfway from red to
    // blue, and the full blue belongs to a finished morph.
    expectPixels({
        {10, 10, kFullRed},
        {23, 10, kNothing},
        {47, 40, kNothing},
        {51, 40, {128, 0, 128}},
        {108, 40, {128, 0, 128}},
        {113, 40, kNothing},
        {97, 70, kNothing},
        {198, 70, kFullBlue},
    });
}

TEST_F(Drawing, SmoothEdgesFadeWithinTwoPixelsAtAnyZoom)
{
    setSmoothing(true);
    for (const int scale : {1, 2})
    {
        zoom = scale;
        show("edges.swf");
        int shaded = 0;
        for (int y = 0; y < 100 * zoom; ++y)
        {
            for (int x = 0; x < 100 * zoom; ++x)
            {
                // Distance of the pixel's centre from the rim of a circle of radius 40 around 50,
                // 50, in window pixels. At zoom 1, pixel 89, 50 gives about -0.5 and must be full
                // white, pixel 90, 50 gives 0.5 and may have any shade, and pixel 92, 50 gives 2.5
                // and must be black.
                const float beyondRim = Point{x + 0.5f - 50 * zoom, y + 0.5f - 50 * zoom}.length() - 40 * zoom;
                const int level = picture->getPixel(x, y).R;
                ASSERT_TRUE(beyondRim > -0.3f || level == 255) << x << ", " << y;
                ASSERT_TRUE(beyondRim < 2.0f || level == 0) << x << ", " << y;
                shaded += level > 0 && level < 255;
            }
        }
        // The rim is 2 * pi * 40 * zoom long, about 251 pixels at zoom 1, so on average there is
        // more than one shaded pixel for each pixel of rim. A hard edge would have none.
        EXPECT_GT(shaded, 80 * zoom * std::numbers::pi);
    }
}

TEST_F(Drawing, ShowsAHaxeMenu)
{
    std::string pressed;
    // A static needs no capture, so the lambda below can still be passed as a plain function. It
    // is set anew on each run because the string it points to lives in the test.
    static std::string* s_pressed = nullptr;
    s_pressed = &pressed;
    registerNativeFunction("CBPressed", [](const FunctionCall& fn) { *s_pressed += text(fn.arg(0)) + " "; });

    setSmoothing(true);
    show("Menu.swf");
    // Saved before the checks, so the picture is there to look at when one of them fails.
    test::SavePng(*picture, test::Fixture("Menu.png"));
    // The colour must jump from 20 to 240 between columns 367 and 368, so this edge may be neither
    // moved nor blurred, even with smoothing on.
    expectPixels({
        {260, 120, {47, 85, 143}},
        {31, 41, {19, 36, 69}},  // the backdrop, also behind a rounded corner
        {130, 68, {235, 110, 10}, 5},
        {130, 120, kFullWhite},
        {364, 44, {20, 20, 20}},
        {367, 44, {20, 20, 20}},
        {368, 44, {240, 240, 240}},
        {360, 250, {16, 32, 48}},
        {290, 210, kFullWhite},
        {365, 210, {255, 48, 32}},
    });

    // The title and the labels are the face's glyphs, as FreeType draws them, where their fields put them: the pen
    // starts at the field's left edge, and the baseline lies one text height below its top.
    const auto whiteness = [](SColor color) { return static_cast<int>(std::min({color.R, color.G, color.B})); };
    // For dark letters on the light buttons; the title is light on dark and uses the lowest
    // channel, which stays small for coloured pixels.
    const auto darkness = [](SColor color) { return 255 - static_cast<int>(color.R); };
    const auto lineTop = [](int x, int y, const Coverage& text, int size) {
        // For the title at y = 2 and size 28 the baseline is row 30, and going up by the ascent
        // gives the top of the line.
        return ombrel::core::vector2d<int>(x, y + size - text.ascent);
    };
    const Coverage title = drawWithFreeType(test::Fixture("Arial.ttf"), "SPEEDHALL", 28);
    EXPECT_GT(findText(*picture, title, lineTop(28, 2, title, 28), 1, whiteness), 0.95f);
    const Coverage label = drawWithFreeType(test::Fixture("Arial.ttf"), "GARAGE", 22);
    EXPECT_GT(findText(*picture, label, lineTop(40, 132, label, 22), 1, darkness), 0.95f);
    // The counterpart to the check above: the same label must not be found 80 pixels higher, which
    // shows that the threshold tells texts apart.
    EXPECT_LT(findText(*picture, label, lineTop(40, 52, label, 22), 1, darkness), 0.5f)
        << "the first button says something else";

    const CharacterHandle menu = surface.getRootHandle();
    EXPECT_EQ(text(menu.invokeMethod("describe")), "SPEEDHALL 0");
    menu.invokeMethod("retitle", {"PAUSED"});
    render();
    // The old title has to be gone, not just drawn over by the new one.
    EXPECT_LT(findText(*picture, title, lineTop(28, 2, title, 28), 1, whiteness), 0.5f);
    const Coverage paused = drawWithFreeType(test::Fixture("Arial.ttf"), "PAUSED", 28);
    EXPECT_GT(findText(*picture, paused, lineTop(28, 2, paused, 28), 1, whiteness), 0.95f);

    // A touch where the second button is drawn reaches the game, and one on the backdrop does not.
    surface.setInputMode(InputPlainFlash | InputFocusOnPress);
    // Each place gets a press and a release, so the one reported name must come from the first.
    for (const auto& [x, y] : {std::pair(200, 150), std::pair(250, 110)})
    {
        surface.setCursorState({float(x), float(y), true}, 0);
        surface.setCursorState({float(x), float(y), false}, 0);
    }
    EXPECT_EQ(pressed, "plate1 ");
    EXPECT_EQ(text(menu.invokeMethod("describe")), "PAUSED 1");
}

TEST_F(Drawing, LaysOutHtmlText)
{
    show("Text.swf");
    test::SavePng(*picture, test::Fixture("Text.png"));
    const CharacterHandle root = surface.getRootHandle();
    EXPECT_EQ(text(root.invokeMethod("plainText")), "RED B&W\nGREEN");
    EXPECT_EQ(root.invokeMethod("lines").toInt(), 2);

    // Each run in its colour and face, as FreeType draws it, where the layout puts it: the pen starts at the field's
    // left edge, each baseline lies a text height below the line's top, and the second line starts where the first
    // line's height, the face's ascender less its descender, ends.
    const Coverage red = drawWithFreeType(test::Fixture("Arial.ttf"), "RED ", 20);
    const Coverage bold = drawWithFreeType(test::Fixture("ArialB.ttf"), "B&W", 20);
    // The same letters in the regular face, to show that the bold run is drawn from the bold face.
    // The shapes are much alike, so the limit is 0.9 and not 0.5.
    const Coverage plain = drawWithFreeType(test::Fixture("Arial.ttf"), "B&W", 20);
    const Coverage green = drawWithFreeType(test::Fixture("Arial.ttf"), "GREEN", 30);
    const ombrel::core::vector2d<int> firstLine(0, 20 - red.ascent);
    // The width of the first run includes the advance of its trailing space, so the bold run
    // starts where that ends.
    const ombrel::core::vector2d<int> boldRun(red.width, 20 - bold.ascent);
    const ombrel::core::vector2d<int> secondLine(0, static_cast<int>(std::lround(red.lineHeight)) + 30 - green.ascent);

    // A difference of channels is zero for white as well as for black, so the white run beside the
    // red one does not count as red.
    const auto redness = [](SColor color) { return std::max(0, color.R - color.G); };
    const auto whiteness = [](SColor color) { return static_cast<int>(std::min({color.R, color.G, color.B})); };
    const auto greenness = [](SColor color) { return std::max(0, color.G - color.R); };
    EXPECT_GT(findText(*picture, red, firstLine, 1, redness), 0.95f);
    EXPECT_GT(findText(*picture, bold, boldRun, 1, whiteness), 0.95f);
    EXPECT_LT(findText(*picture, plain, boldRun, 1, whiteness), 0.9f);
    EXPECT_GT(findText(*picture, green, secondLine, 1, greenness), 0.95f);

    // Nothing else is drawn: no red beyond the first run, no white on the second line, no green on the first.
    const auto count = [&](int left, int top, int right, int bottom, SColor color) {
        int found = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                found += test::ColorsMatch(picture->getPixel(x, y), color, 60);
        return found;
    };
    EXPECT_EQ(count(red.width, 0, 200, 100, kFullRed), 0);
    EXPECT_EQ(count(0, secondLine.Y, 200, 100, kFullWhite), 0);
    EXPECT_EQ(count(0, 0, 200, secondLine.Y, kFullGreen), 0);
}

TEST_F(Drawing, ShowsTheTextTagsOfAuthoringTools)
{
    show("texts.swf");
    // Adds the time of one frame, as show() has advanced the movie by just one millisecond.
    surface.update(kFrameMs, false);
    render();
    test::SavePng(*picture, test::Fixture("texts.png"));

    // The outlines of the static text, scaled from the em to its height.
    expectPixels({
        {15, 35, kFullRed},
        {15, 28, kNothing},
        {22, 35, kNothing},
        {27, 22, kFullRed},
        {27, 18, kNothing},
        {32, 35, kNothing},
        {40, 35, kFullRed},
        {47, 35, kNothing},
    });

    // The fields draw the device font: the text between the markup, the variable's value, aligned within the width
    // that the layout leaves, which is four pixels less than the field's.
    const auto whiteness = [](SColor color) { return static_cast<int>(std::min({color.R, color.G, color.B})); };
    // Uses the advances, not the ink, as the layout does when it aligns a line.
    const auto widthOf = [](const char* shown) {
        return drawWithFreeType(test::Fixture("Arial.ttf"), shown, 20).width;
    };
    const auto expectText = [&](const char* shown, int x, int y) {
        const Coverage line = drawWithFreeType(test::Fixture("Arial.ttf"), shown, 20);
        // The baseline lies one text size, 20, below the given y, and the match may be off by a
        // pixel either way.
        EXPECT_GT(findText(*picture, line, {x, y + 20 - line.ascent}, 1, whiteness), 0.95f) << shown;
    };
    expectText("Fine", 0, 45);
    // The field starts at 100 and is 100 wide, so the text ends at 196 and starts its own width to
    // the left of that.
    expectText("42", 100 + (100 - 4) - widthOf("42"), 45);
    // Centred in 196 pixels: a text 30 wide would start at 83.
    expectText("Mid", (200 - 4 - widthOf("Mid")) / 2, 70);

    // A word that does not fit in what is left of the line starts the next, whether or not the field wraps words;
    // a carriage return and a line feed make one break, and two line feeds an empty line.
    int lines = 1;
    float lineWidth = 0;
    float widest = 0;
    for (const char* word : {"one", "two", "three"})
    {
        // Repeats the wrapping with FreeType's widths. The space counts only if a word already
        // stands on the line, and the limit is the field's 60 less 4.
        const float withWord = lineWidth + (lineWidth > 0 ? widthOf(" ") : 0) + widthOf(word);
        // The comma counts a new line and then gives the word's own width, as the word that did
        // not fit starts that line.
        lineWidth = withWord < 60 - 4 ? withWord : (++lines, widthOf(word));
        widest = std::max(widest, lineWidth);
    }
    const auto member = [&](const char* field, const char* name) {
        return surface.findCharacter(field)->readMember(name).toNumber();
    };
    EXPECT_EQ(member("wrap", "numLines"), lines);
    EXPECT_NEAR(member("wrap", "textWidth"), widest, 1);
    EXPECT_EQ(member("breaks", "numLines"), 4);
}

TEST_F(Drawing, ScriptsDrawIntoBitmapsFilterAndTurn)
{
    show("Effects.swf");
    const SColor orange(255, 128, 0);
    expectPixels({
        {15, 5, orange},
        {15, 15, kNothing},
        {75, 65, orange},
        {75, 75, kNothing},
        {105, 20, {255, 0, 128}},
        {115, 20, {0, 255, 128}},
        {135, 20, kNothing},
        {230, 10, {127, 127, 127}},
        {210, 10, kNothing},
        {230, 30, kNothing},
        {205, 160, kFullBlue},
        {275, 160, kFullBlue},
        {170, 160, kNothing},
        {310, 160, kNothing},
    });

    const auto pixelAt = [&](int x, int y) {
        // Asks the movie's own script, so the checks below cover what a script reads back from the
        // bitmap and not what reaches the screen.
        return callMethod(*surface.getRoot()->getRootMovie(), "pixelAt", std::array<ASValue, 2>{x, y}).toInt();
    };
    // Alpha comes first, then red, green and blue: FF, FF, 80, 00 is the opaque orange from above.
    // The cast is needed because the script's number arrives as a signed integer.
    EXPECT_EQ(pixelAt(5, 5), int32_t(0xFFFF8000));
    EXPECT_EQ(pixelAt(5, 15), 0);
    // Reading outside the bitmap gives 0, the same as an empty pixel.
    EXPECT_EQ(pixelAt(-1, 500), 0);
}

TEST_F(Drawing, LeavesTheDriverAsItWas)
{
    IVideoDriver& driver = device.Driver();
    // Differs from the fixture's setup on purpose, so that the options compared below include one
    // set by the caller.
    driver.setOption(EDO_BATCHING, true);
    const auto getState = [&] {
        return std::tuple(driver.getOptions(), driver.getViewport(), driver.getTransform(ETS_VIEW),
                          driver.getRenderState(), driver.isDrawingToScreen());
    };
    show("edges.swf");
    // Taken after a first movie has been drawn, and so at the same point of the frame cycle as the
    // later states.
    const auto before = getState();
    // With this corner the movie's viewport starts elsewhere than the window's, so one left set
    // would show in the comparison.
    origin = {5, 5};
    for (const char* movie : {"filters.swf", "caches.swf", "Effects.swf"})
    {
        show(movie);
        EXPECT_TRUE(getState() == before) << movie;
    }
}

TEST_F(Drawing, GlyphsSnapToPixelsAndShowWhatTheCacheGains)
{
    const Ptr<BitmapInfo> cache = RenderHandler::createBitmapInfoAlpha(16, 16, nullptr);
    cache->markUpdatable();
    GlyphMesh mesh;
    // Two quads side by side, each 8 units wide and showing 8 texels of the cache, so a texel
    // covers exactly one pixel. They share bitmap and colour and therefore end up in one group.
    for (const float x : {0.0f, 8.0f})
        mesh.addGlyphs(cache.get(), {255, 255, 0}, cornersOf({x, x + 8, 0, 8}),
                       cornersOf({x / 16, x / 16 + 0.5f, 0, 0.5f}), kQuadIndices);
    EXPECT_EQ(mesh.groups.size(), 1u);

    // The offsets round to 10 and 20, so texel 2, 3 lands on pixel 12, 23 and texel 12, 3 on 22,
    // 23. The colour transform halves green, which turns 255, 255, 0 into 255, 127, 0.
    const GlyphPlacement placement = {{.m02 = 10.4f, .m12 = 19.6f}, {{}, {0.5f, 0}, {}, {}}};
    for (const int column : {2, 12})
    {
        // The mesh stays as it is while the cache gains a texel between the two draws, so the
        // second dot appears only if the changed bitmap reaches the driver again.
        cache->lockPixels()[3 * 16 + column] = 255;
        cache->unlockPixels();
        drawDirectly([&](RenderHandler& handler) { handler.drawGlyphMesh(mesh, &placement); });
    }
    // The two empty neighbours show that the texel was not smeared over adjoining pixels by the
    // fractions 0.4 and 0.6.
    expectPixels({{12, 23, {255, 127, 0}}, {22, 23, {255, 127, 0}}, {13, 23, kNothing}, {12, 24, kNothing}});
}

TEST_F(Drawing, ConvertsVideoPlanes)
{
    // The bitmap is made from the address of the parameter, which is valid just for this call. The
    // temporary planes live until the end of the statement that draws them.
    const auto plane = [](uint8_t value) { return RenderHandler::createBitmapInfoAlpha(1, 1, &value); };
    drawDirectly([&](RenderHandler& handler) {
        // In BT.601 video range, red is 1.164 * (81 - 16) + 1.596 * (240 - 128), about 254, while
        // green and blue come out near 0.
        handler.drawVideoFrame({}, plane(81).get(), plane(90).get(), plane(240).get(), {0, 10, 0, 10}, {0, 1, 0, 1},
                               {});
    });
    expectPixels({{5, 5, kFullRed}});
}

TEST_F(Drawing, GathersManyItemsInFewDrawsWithoutOverflowingIndices)
{
    const Rect pixel = {0, 1, 0, 1};
    const Quad corners = cornersOf(pixel);
    for (const MeshBufferMode mode : {MeshBufferMode::Restart, MeshBufferMode::Sequential})
    {
        drawDirectly([&](RenderHandler& handler) {
            handler.setMeshBufferMode(mode, 100'000);
            const uint32_t drawsBefore = device.Driver().getFrameCounters().drawCalls();
            // 20,000 quads have 80,000 corners, more than the 65,536 that a 16-bit index can
            // reach, so the batch has to be split or based anew on the way.
            for (int i = 0; i < 20'000; ++i)
            {
                handler.getDrawState().matrix = {.m02 = float(i % 200), .m12 = float(i / 200)};
                handler.submitDrawItem(DrawItem::forQuad(corners, pixel));
            }
            // Items are held back in batches, so without this the counter would be read before
            // they are drawn.
            handler.flushBatches();
            EXPECT_LE(device.Driver().getFrameCounters().drawCalls() - drawsBefore, 3u);
        });
        // Corner 65,536 begins item 16,384, which lies at 184, 81, so these probes stand on both
        // sides of that limit. The last item is at 199, 99, and nothing may lie beyond it.
        expectPixels({{0, 0, kFullWhite},
                      {183, 81, kFullWhite},
                      {184, 81, kFullWhite},
                      {199, 99, kFullWhite},
                      {200, 99, kNothing}});
    }
}

}  // namespace
}  // namespace swfplayer
