/*
 * Renders text with FreeType, making a glyph's textures when a character first needs them and
 * reusing them afterwards. A font becomes usable through attach, which takes a loaded face and
 * sizes one glyph table for the normal layer and one for the outline layer. Measuring, hit testing
 * and drawing read text through a cursor, so wide and UTF-8 text share the same templates, and
 * they reach glyphs through prepare, which calls cacheGlyph for what is not cached yet. Faces hold
 * the FreeType library by reference count, and it shuts down with its last holder.
 */
#include "ombrel/gui/CGUITTFont.h"

#include "ombrel/ILogger.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/target/IMultipleRenderTarget.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <atomic>
#include <cstring>

namespace ombrel::gui
{
namespace
{

// Loads the outline without rendering it, so that cacheGlyph can check the slot's format before it
// calls FT_Render_Glyph.
constexpr FT_Int32 kAntialiasedLoad = FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;                                   // 10
constexpr FT_Int32 kOneBitLoad = FT_LOAD_MONOCHROME | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER | FT_LOAD_NO_HINTING;  // 4110
constexpr FT_Pos kOneBitOutline = 8;  ///< 1/64 pixel by which the one-bit outline glyphs grow

// A plain pointer that holds no reference; a counted one would itself keep the library alive and
// it would not shut down with the last face.
CGUITTLibrary* SharedLibrary = nullptr;  ///< the faces' library while any face holds it; main thread only
std::atomic<uint32_t> NextSerial{1};

FT_Library library(const boost::intrusive_ptr<CGUITTLibrary>& shared)
{
    return shared ? static_cast<FT_Library>(shared->handle()) : nullptr;
}

/// The smallest power of two strictly above the value (1 for 0).
int32_t powerAbove(int32_t value)
{
    // The loop also doubles when side equals the value, which leaves at least one empty column and
    // row beside the glyph: 5 gives 8, and 8 gives 16.
    int32_t side = 1;
    while (side <= value)
        side *= 2;
    return side;
}

/// The smallest power of two not below the value (1 for 0 and 1).
int32_t powerNotBelow(int32_t value)
{
    // An exact power stays as it is: 8 gives 8, and 9 gives 16.
    int32_t side = 1;
    while (side < value)
        side *= 2;
    return side;
}

/// Wide text one character at a time.
struct WideCursor
{
    const wchar_t* text;
    bool next(uint32_t& ch)
    {
        if (!text || !*text)
            return false;
        ch = uint32_t(*text++);
        return true;
    }
};

/// UTF-8 text one character at a time; a bad lead byte yields 0, which is skipped.
struct Utf8Cursor
{
    const char* text;
    bool next(uint32_t& ch)
    {
        if (!text || !*text)
            return false;
        // A sequence cut short by the end of the text still counts as one character of value 0;
        // the next call then finds the terminating zero and stops.
        ch = CGUITTFont::decodeUTF8(text);
        return true;
    }
};

}  // namespace

// Library and face

CGUITTLibrary::CGUITTLibrary()
{
    FT_Library handle = nullptr;
    Initialised = FT_Init_FreeType(&handle) == 0;
    Library = Initialised ? handle : nullptr;
}

CGUITTLibrary::~CGUITTLibrary()
{
    // Cleared only when it points at this object, because an instance whose start failed must not
    // unregister a live library.
    if (SharedLibrary == this)
        SharedLibrary = nullptr;
    if (Initialised)
        FT_Done_FreeType(static_cast<FT_Library>(Library));
}

boost::intrusive_ptr<CGUITTLibrary> CGUITTLibrary::shared()
{
    if (SharedLibrary)
        return SharedLibrary;
    boost::intrusive_ptr<CGUITTLibrary> made = makeCounted<CGUITTLibrary>();
    // A failed start is not remembered, so the next call tries FreeType again.
    if (!made->Initialised)
        return nullptr;
    SharedLibrary = made.get();
    return made;
}

// Library stays null when FreeType cannot start, and the load methods then return false.
CGUITTFace::CGUITTFace() : Library(CGUITTLibrary::shared()) {}

CGUITTFace::~CGUITTFace()
{
    // The face must go before the library reference, since FT_Done_FreeType destroys the faces the
    // library still has and this handle would dangle. Contents is destroyed after this body, so
    // the bytes are still there for FT_Done_Face.
    if (Face)
        FT_Done_Face(static_cast<FT_Face>(Face));
    Library = nullptr;
}

bool CGUITTFace::loadBytes(std::vector<uint8_t> bytes)
{
    FT_Library ft = library(Library);
    // A face object takes one successful load at most: a second one would lose the open handle and
    // free the bytes it reads from.
    if (!ft || Face || bytes.empty())
        return false;
    // The bytes move into the member before the face opens, because FT_New_Memory_Face does not
    // copy them. Contents must not change while Face is set.
    Contents = std::move(bytes);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(ft, Contents.data(), FT_Long(Contents.size()), 0, &face) != 0)
    {
        Contents.clear();
        return false;
    }
    Face = face;
    return true;
}

bool CGUITTFace::load(const char* fileName)
{
    FT_Library ft = library(Library);
    if (!ft || Face || !fileName)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(ft, fileName, 0, &face) != 0)
        return false;
    Face = face;
    return true;
}

bool CGUITTFace::load(io::IReadFile& file)
{
    const int32_t size = file.getSize();
    if (size <= 0)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Reads from the start wherever the file stood before, and a short read counts as a failure,
    // so FreeType does not get a partly filled buffer.
    if (!file.seek(0) || file.read(bytes.data(), uint32_t(size)) != size)
        return false;
    return loadBytes(std::move(bytes));
}

int32_t CGUITTFace::getGlyphCount() const
{
    return Face ? int32_t(static_cast<FT_Face>(Face)->num_glyphs) : 0;
}

// Font

CGUITTFont::CGUITTFont(video::IVideoDriver* driver) : Driver(driver), Serial(NextSerial++) {}

CGUITTFont::~CGUITTFont()
{
    // Needs Driver, which is still held here, to reach the texture manager.
    clearGlyphs();
    Face = nullptr;
}

// Gives both layers' textures back to the texture manager and empties the tables. After that
// prepare returns 0 and fontSize is 0, so nothing is drawn until attach fills the tables again.
// Pointers from getGlyph are invalid after this call.
void CGUITTFont::clearGlyphs()
{
    video::CTextureManager* textures = Driver ? Driver->getTextureManager() : nullptr;
    for (std::vector<CGUITTGlyph>* layer : {&Glyphs, &OutlineGlyphs})
    {
        for (CGUITTGlyph& glyph : *layer)
        {
            glyph.Bitmap.reset();
            glyph.Cached = false;
            if (textures)
            {
                if (glyph.Texture)
                    textures->releaseTexture(glyph.Texture);
                if (glyph.Texture16)
                    textures->releaseTexture(glyph.Texture16);
            }
        }
        layer->clear();
    }
}

bool CGUITTFont::attach(const boost::intrusive_ptr<CGUITTFace>& face, int32_t size, int32_t outlineStrength,
                        video::SColor outlineColor)
{
    // Checked before anything changes, so a refused call leaves the font with its former face and
    // glyphs.
    if (!Driver || !face || !face->handle() || size <= 0)
        return false;
    Face = face;
    clearGlyphs();
    // Each glyph of the face gets its slot up front. Caching does not resize the tables, so
    // references that prepare and drawText hold into them stay valid.
    const size_t count = size_t(std::max(0, face->getGlyphCount()));
    Glyphs.assign(count, CGUITTGlyph());
    OutlineGlyphs.assign(count, CGUITTGlyph());
    for (CGUITTGlyph& glyph : Glyphs)
        glyph.Size = size;
    for (CGUITTGlyph& glyph : OutlineGlyphs)
    {
        glyph.Size = size;
        glyph.OutlineStrength = outlineStrength;
        glyph.OutlineColor = outlineColor;
    }
    return true;
}

void CGUITTFont::setOutline(int32_t factor, video::SColor color)
{
    if (!Face || OutlineGlyphs.empty())
        return;
    for (CGUITTGlyph& glyph : OutlineGlyphs)
    {
        // Strength is in 1/64 pixel and grows with the font size: factor 4 at size 16 gives 64,
        // one whole pixel. cacheGlyph reads it when it renders a glyph, while drawText reads the
        // colour at each draw.
        glyph.OutlineStrength = factor * glyph.Size;
        glyph.OutlineColor = color;
    }
}

std::string CGUITTFont::textureName(uint32_t glyphIndex, bool outline, bool oneBit) const
{
    // Every font, size and layer has glyph textures of its own: the texture manager hands back a texture whose name
    // is taken, so a name of the glyph alone would give a second font the first one's pictures.
    std::string name = "TTFontGlyph" + std::to_string(glyphIndex) + "_font" + std::to_string(Serial) + "_size" +
                       std::to_string(fontSize()) + (outline ? "_outline" : "");
    // The one-bit outline of glyph 36, in the font with serial 3 at size 16, is named
    // TTFontGlyph36_font3_size16_outline_16.
    return oneBit ? name + "_16" : name;
}

// Makes two renderings through the same glyph slot, first anti-aliased, then one-bit. Either may
// fail and leave the other usable; if both fail, Cached stays false and the next use tries again.
// Face and Driver must be set: prepare checks the face, and attach fills the tables only when
// there is a driver.
void CGUITTFont::cacheGlyph(CGUITTGlyph& glyph, uint32_t glyphIndex, bool outline) const
{
    const auto face = static_cast<FT_Face>(Face->handle());
    // The face already holds the library, so its handle stays valid after this temporary reference
    // is gone.
    FT_Library ft = library(CGUITTLibrary::shared());
    video::CTextureManager* textures = Driver->getTextureManager();
    // The pixel size is state of the face, which fonts of other sizes may share, so it is set
    // again for each glyph. Width 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(glyph.Size));

    if (FT_Load_Glyph(face, glyphIndex, kAntialiasedLoad) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0)
    {
        FT_GlyphSlot slot = face->glyph;
        // Emboldening changes the bitmap in place, so the slot must own the buffer first; if that
        // fails, the glyph stays as rendered.
        if (outline && ft && FT_GlyphSlot_Own_Bitmap(slot) == 0)
            FT_Bitmap_Embolden(ft, &slot->bitmap, glyph.OutlineStrength, glyph.OutlineStrength);
        const FT_Bitmap& bitmap = slot->bitmap;
        const int32_t width = int32_t(bitmap.width);
        const int32_t rows = int32_t(bitmap.rows);
        // Copied out because the next FT_Load_Glyph reuses the slot. Source rows are found through
        // pitch, which can differ from the width, while the copy has no padding.
        auto coverage = std::make_shared<std::vector<uint8_t>>(size_t(width) * size_t(rows));
        for (int32_t y = 0; y < rows; ++y)
            std::memcpy(coverage->data() + size_t(y) * size_t(width), bitmap.buffer + ptrdiff_t(y) * bitmap.pitch,
                        size_t(width));
        glyph.Bitmap = coverage;
        glyph.Top = slot->bitmap_top;
        glyph.Left = slot->bitmap_left;
        glyph.Width = width;
        glyph.Height = rows;
        // The texture is a square that fits the larger dimension: 10 by 14 gives 16, while 16 by 9
        // gives 32.
        const int32_t side = std::max(powerAbove(width), powerAbove(rows));
        glyph.TextureWidth = glyph.TextureHeight = side;
        glyph.BaseOffset = glyph.Size - rows;

        video::ImagePtr image = video::CImage::create(video::E_PIXEL_FORMAT::R8G8B8A8, {side, side});
        uint8_t* pixels = image->getData();
        // The bitmap fills only the upper left part of the square, so the rest has to be cleared
        // to transparent.
        std::fill(pixels, pixels + image->getDataSize(), uint8_t(0));
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (const uint8_t c = (*coverage)[size_t(y) * size_t(width) + size_t(x)])
                {
                    uint8_t* pixel = pixels + size_t(y) * image->getPitch() + size_t(x) * 4;
                    pixel[0] = pixel[1] = pixel[2] = 255;
                    pixel[3] = c;
                }
        glyph.Texture = textures->addTexture(textureName(glyphIndex, outline, false), image).texture;
        glyph.Cached = true;
    }

    // A failure here leaves the anti-aliased result and its Cached flag in place.
    if (FT_Load_Glyph(face, glyphIndex, kOneBitLoad) != 0)
        return;
    FT_GlyphSlot slot = face->glyph;
    if (outline && ft && FT_GlyphSlot_Own_Bitmap(slot) == 0)
        FT_Bitmap_Embolden(ft, &slot->bitmap, kOneBitOutline, kOneBitOutline);
    const FT_Bitmap& bitmap = slot->bitmap;
    // The loop below reads packed bits, eight pixels to a byte, which fits this pixel mode only.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return;
    glyph.Top16 = slot->bitmap_top;
    glyph.Left16 = slot->bitmap_left;
    glyph.Width16 = int32_t(bitmap.width);
    glyph.Height16 = int32_t(bitmap.rows);
    const int32_t side = std::max(powerNotBelow(glyph.Width16), powerNotBelow(glyph.Height16));
    glyph.TextureWidth16 = glyph.TextureHeight16 = side;
    // Replaces the value from the anti-aliased pass, so the one-bit height decides when both
    // passes succeed.
    glyph.BaseOffset = glyph.Size - glyph.Height16;

    // Set bits are opaque white, the rest fully transparent.
    video::ImagePtr image = video::CImage::create(video::E_PIXEL_FORMAT::R5G5B5A1, {side, side});
    uint8_t* pixels = image->getData();
    std::fill(pixels, pixels + image->getDataSize(), uint8_t(0));
    for (int32_t y = 0; y < glyph.Height16; ++y)
    {
        const uint8_t* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        auto* out = reinterpret_cast<uint16_t*>(pixels + size_t(y) * image->getPitch());
        // The leftmost pixel is the highest bit of a byte: x = 10 tests byte 1 with mask 0x20.
        for (int32_t x = 0; x < glyph.Width16; ++x)
            if (row[x / 8] & (0x80 >> (x % 8)))
                out[x] = 0xFFFF;
    }
    glyph.Texture16 = textures->addTexture(textureName(glyphIndex, outline, true), image).texture;
    glyph.Cached = true;
}

uint32_t CGUITTFont::prepare(uint32_t ch) const
{
    if (!Face || Glyphs.empty())
        return 0;
    const uint32_t g = FT_Get_Char_Index(static_cast<FT_Face>(Face->handle()), FT_ULong(ch));
    // FreeType returns 0 for a character the face lacks, so usable indices start at 1 and glyph g
    // lives in slot g - 1 of both tables.
    if (g == 0 || g > Glyphs.size())
        return 0;
    CGUITTGlyph& glyph = Glyphs[g - 1];
    if (!glyph.Cached)
        cacheGlyph(glyph, g, false);
    CGUITTGlyph& outline = OutlineGlyphs[g - 1];
    // A strength of 0 means no outline layer, and its glyphs are then not rendered at all.
    if (outline.OutlineStrength != 0 && !outline.Cached)
        cacheGlyph(outline, g, true);
    return g;
}

const CGUITTGlyph* CGUITTFont::getGlyph(uint32_t ch) const
{
    const uint32_t g = prepare(ch);
    return g ? &Glyphs[g - 1] : nullptr;
}

int32_t CGUITTFont::getCharWidth(uint32_t ch) const
{
    if (const uint32_t g = prepare(ch))
    {
        const CGUITTGlyph& glyph = Glyphs[g - 1];
        // The advance is the bitmap's right edge, left offset plus width, and not FreeType's own
        // advance. A glyph without visible pixels, such as a space, falls through to the widths
        // below.
        if (const int32_t w = glyph.Left + glyph.Width; w >= 1)
            return w + Spacing;
    }
    // At size 16 and spacing 1, an ideographic space (U+3000) takes 17 pixels, a plain space 1 + 8
    // = 9 and a control character 0. A DefaultCharWidth above 0 replaces the 9 and is used without
    // spacing.
    if (ch >= 0x2000)
        return fontSize() + Spacing;
    if (ch < 0x20)
        return 0;
    return DefaultCharWidth > 0 ? DefaultCharWidth : Spacing + fontSize() / 2;
}

int32_t CGUITTFont::getCharHeight(uint32_t ch) const
{
    // This is the height of the anti-aliased bitmap, so a space that has a glyph gives 0, while a
    // printable character the face lacks gives the font size.
    if (const uint32_t g = prepare(ch))
        return Glyphs[g - 1].Height;
    return ch >= 0x20 ? fontSize() : 0;
}

template <class Next>
core::dimension2d<int32_t> CGUITTFont::measure(Next next) const
{
    int32_t width = 0;
    for (uint32_t ch = 0; next.next(ch);)
        width += getCharWidth(ch);
    // The height is that of a single line, even for empty text; a newline does not start another
    // one.
    return {width, fontSize()};
}

core::dimension2d<int32_t> CGUITTFont::getDimension(const wchar_t* text) const
{
    return measure(WideCursor{text});
}

core::dimension2d<int32_t> CGUITTFont::getDimension(const char* text) const
{
    return measure(Utf8Cursor{text});
}

template <class Next>
int32_t CGUITTFont::characterAt(Next next, int32_t pixelX) const
{
    int32_t sum = 0;
    uint32_t ch = 0;
    for (int32_t index = 0; next.next(ch); ++index)
    {
        sum += getCharWidth(ch);
        // With two characters 10 pixels wide, pixelX 10 gives 0, 11 gives 1 and 21 gives -1. The
        // index counts characters, so for UTF-8 it is not a byte offset.
        if (sum >= pixelX)
            return index;
    }
    return -1;
}

template <class Next>
int32_t CGUITTFont::tallest(Next next) const
{
    int32_t height = 0;
    for (uint32_t ch = 0; next.next(ch);)
        height = std::max(height, getCharHeight(ch));
    return height;
}

int32_t CGUITTFont::getCharacterFromPos(const wchar_t* text, int32_t pixelX) const
{
    return characterAt(WideCursor{text}, pixelX);
}

int32_t CGUITTFont::getCharacterFromPos(const char* text, int32_t pixelX) const
{
    return characterAt(Utf8Cursor{text}, pixelX);
}

int32_t CGUITTFont::getMaxCharHeight(const char* text) const
{
    return tallest(Utf8Cursor{text});
}

int32_t CGUITTFont::getMaxCharHeight(const wchar_t* text) const
{
    return tallest(WideCursor{text});
}

uint32_t CGUITTFont::decodeUTF8(const char*& cursor)
{
    const auto byte = [&cursor](size_t i) { return uint32_t(static_cast<unsigned char>(cursor[i])); };
    const uint32_t lead = byte(0);
    size_t length = 1;
    uint32_t ch = 0;
    if (lead < 0x80)
        ch = lead;
    else if ((lead & 0xE0) == 0xC0)
        length = 2, ch = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, ch = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, ch = lead & 0x07;
    else
    {
        // Stepping over the one byte guarantees progress, so a loop over the text cannot get stuck
        // on it.
        ++cursor;
        return 0;
    }
    for (size_t i = 1; i < length; ++i)
    {
        // Tested before each continuation byte is used, so reading does not run past the
        // terminating zero.
        if (byte(i) == 0)
        {
            // A sequence that the end of the text cuts short ends the text.
            cursor += i;
            return 0;
        }
        // Each further byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 0x29 gives 0xE9.
        ch = (ch << 6) | (byte(i) & 0x3F);
    }
    cursor += length;
    return ch;
}

void CGUITTFont::drawGlyph(const CGUITTGlyph& glyph, core::vector2d<int32_t> pen, const core::rect<int32_t>* clip,
                           video::SColor color) const
{
    // Transparency is off at first, and the text is then drawn opaque whatever alpha the caller
    // passes.
    if (!Transparency)
        color.A = 255;
    // The one-bit texture wins when both exist. Top counts up from the baseline, which lies Size
    // pixels below the pen: size 16 with Top16 12 puts the picture 4 pixels under the pen.
    if (glyph.Texture16)
        Driver->draw2DImage(glyph.Texture16, {pen.X + glyph.Left16, pen.Y + glyph.Size - glyph.Top16},
                            {0, 0, glyph.TextureWidth16, glyph.TextureHeight16}, clip, color, true);
    else if (glyph.Texture)
        Driver->draw2DImage(glyph.Texture, {pen.X + glyph.Left, pen.Y + glyph.Size - glyph.Top},
                            {0, 0, glyph.TextureWidth, glyph.TextureHeight}, clip, color, true);
}

template <class Next>
void CGUITTFont::drawText(Next next, const core::rect<int32_t>& position, video::SColor color, bool hcenter,
                          bool vcenter, const core::rect<int32_t>* clip, const video::TexturePtr* texture)
{
    if (!Driver)
        return;
    // measure gets a copy of the cursor, so next still stands at the first character.
    const core::dimension2d<int32_t> size = measure(next);
    core::vector2d<int32_t> start = position.UpperLeft;
    // A text of 60 pixels in a box of 100 moves right by 20; a text wider than the box gets a
    // negative shift and sticks out on both sides.
    if (hcenter)
        start.X += (position.getWidth() - size.Width) / 2;
    if (vcenter)
        start.Y += (position.getHeight() - size.Height) / 2;

    // The first slot speaks for the layer, since attach and setOutline give all slots the same
    // strength. The whole outline pass runs before the normal one, so no outline covers a
    // neighbouring letter.
    if (!OutlineGlyphs.empty() && OutlineGlyphs.front().OutlineStrength != 0)
    {
        core::vector2d<int32_t> pen = start;
        Next outline = next;
        for (uint32_t ch = 0; outline.next(ch);)
        {
            if (const uint32_t g = prepare(ch))
            {
                const CGUITTGlyph& normal = Glyphs[g - 1];
                const CGUITTGlyph& wide = OutlineGlyphs[g - 1];
                // Shifts the larger outline picture by half the extra size to centre it on the
                // normal glyph: widths 14 and 10 give 2.
                const int32_t dx = int32_t(uint32_t(wide.Width - normal.Width) / 2);
                const int32_t dy = int32_t(uint32_t(wide.Height - normal.Height) / 2);
                if (texture)
                    drawGlyphToTexture(wide, *texture, {pen.X - dx, pen.Y - dy}, clip, wide.OutlineColor);
                else
                    drawGlyph(wide, {pen.X - dx, pen.Y - dy}, clip, wide.OutlineColor);
            }
            // Uses the normal layer's width, so both passes place a character at the same pen
            // position.
            pen.X += getCharWidth(ch);
        }
    }

    core::vector2d<int32_t> pen = start;
    for (uint32_t ch = 0; next.next(ch);)
    {
        if (const uint32_t g = prepare(ch))
            drawGlyph(Glyphs[g - 1], pen, clip, color);
        pen.X += getCharWidth(ch);
    }
}

void CGUITTFont::draw(const wchar_t* text, const core::rect<int32_t>& position, video::SColor color, bool hcenter,
                      bool vcenter, const core::rect<int32_t>* clip)
{
    drawText(WideCursor{text}, position, color, hcenter, vcenter, clip);
}

void CGUITTFont::draw(const char* text, const core::rect<int32_t>& position, video::SColor color, bool hcenter,
                      bool vcenter, const core::rect<int32_t>* clip)
{
    drawText(Utf8Cursor{text}, position, color, hcenter, vcenter, clip);
}

void CGUITTFont::drawGlyphToTexture(const CGUITTGlyph& glyph, const video::TexturePtr& texture,
                                    core::vector2d<int32_t> pen, const core::rect<int32_t>* clip,
                                    video::SColor color) const
{
    // The target serves this one glyph and is popped right after it; when none can be made, the
    // glyph is skipped.
    const auto target = Driver->createRenderTarget(texture);
    if (!target)
        return;
    Driver->pushRenderTarget(target);
    drawGlyph(glyph, pen, clip, color);
    Driver->popRenderTarget();
}

template <class Next>
void CGUITTFont::drawTextToTexture(Next next, const video::TexturePtr& texture, const core::rect<int32_t>& position,
                                   video::SColor color, bool hcenter, bool vcenter)
{
    if (!Driver || !texture)
        return;
    const auto target = Driver->createRenderTarget(texture);
    if (!target)
        return;
    // What waits for the screen goes there first, and the glyphs then go where the target says.
    if (video::C2DDriver* quads = Driver->get2DDriver())
        quads->drawDeferred();
    Driver->pushRenderTarget(target);
    drawText(next, position, color, hcenter, vcenter, nullptr, &texture);
    // This second flush has to come before the pop, because glyphs still deferred would otherwise
    // miss the texture.
    if (video::C2DDriver* quads = Driver->get2DDriver())
        quads->drawDeferred();
    Driver->popRenderTarget();
}

void CGUITTFont::drawToTexture(const wchar_t* text, const video::TexturePtr& texture,
                               const core::rect<int32_t>& position, video::SColor color, bool hcenter, bool vcenter)
{
    drawTextToTexture(WideCursor{text}, texture, position, color, hcenter, vcenter);
}

void CGUITTFont::drawToTexture(const char* text, const video::TexturePtr& texture, const core::rect<int32_t>& position,
                               video::SColor color, bool hcenter, bool vcenter)
{
    drawTextToTexture(Utf8Cursor{text}, texture, position, color, hcenter, vcenter);
}

}  // namespace ombrel::gui
