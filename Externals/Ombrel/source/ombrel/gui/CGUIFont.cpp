/*
 * Draws and measures text with glyphs held as sprites in a bank. The loaders fill Areas,
 * CharacterMap and the bank's rectangles and sprites, either from XML elements or by scanning an
 * image for corner pixels, and then set the fallback glyph and the line height. Drawing and
 * measuring look up each character through getArea, which leads to its spacing and sprite number.
 * These containers refer to each other by index, so entries must be appended in step, and a font
 * must be loaded before it can show text.
 */
#include "ombrel/gui/CGUIFont.h"

#include "ombrel/Log.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CScopedTextureOption.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace ombrel::gui
{
namespace
{

constexpr wchar_t kSpace = L' ';
constexpr wchar_t kFirstCornerCharacter = 32;  ///< the glyphs of a corner-pixel image start here

const char* const kNoMarkers =
    "Either no upper or lower corner pixels in the font file. If this font was made using the newly font tool, please "
    "load the XML file instead. If not, the font may be corrupted.";

/// Narrow text made of each character's low byte.
std::string toNarrow(const wchar_t* text)
{
    std::string narrow;
    for (; text && *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

/// Four numbers separated by runs of spaces and commas; a missing number reads as 0.
core::rect<int32_t> parseRectangle(const wchar_t* text)
{
    // Parsing stops for good at a character that is neither digit, space nor comma, since p no
    // longer moves: "5 x 7" gives 5, 0, 0, 0, and a minus sign has the same effect.
    int32_t values[4] = {};
    const wchar_t* p = text ? text : L"";
    for (int32_t& value : values)
    {
        while (*p == L' ' || *p == L',')
            ++p;
        // Summing in an unsigned type makes an overlong number wrap instead of causing signed
        // overflow.
        uint32_t number = 0;
        while (*p >= L'0' && *p <= L'9')
            number = number * 10 + static_cast<uint32_t>(*p++ - L'0');
        value = static_cast<int32_t>(number);
    }
    return {values[0], values[1], values[2], values[3]};
}

/// Whether a character ends a line; a 10 right after a 13 belongs to it.
bool isLineBreak(const wchar_t*& c)
{
    if (*c == L'\r')
    {
        // The caller's pointer moves onto the 10, so the caller's own ++c steps past the pair:
        // "a\r\nb" holds one break, not two. Reading c[1] stays inside the string, as at worst it
        // is the terminator.
        if (c[1] == L'\n')
            ++c;
        return true;
    }
    return *c == L'\n';
}

}  // namespace

CGUIFont::CGUIFont(IGUIEnvironment* environment, const char* fileName) : Environment(environment)
{
    // Without an environment Driver and SpriteBank stay null, and the load and draw methods test
    // for that before using them.
    if (!environment)
        return;
    Driver = environment->getVideoDriver();
    SpriteBank = environment->addEmptySpriteBank(fileName ? fileName : "");
}

bool CGUIFont::load(io::CXMLReaderImpl<wchar_t>& reader, const std::string& directory)
{
    if (!SpriteBank)
        return false;
    while (reader.read())
    {
        if (reader.getNodeType() != io::EXNT_ELEMENT)
            continue;
        // Elements other than "Texture" and "c" are passed over. A texture that fails ends the
        // load, while a character without its attribute is merely skipped.
        if (std::wcscmp(reader.getNodeName(), L"Texture") == 0)
        {
            if (!readTextureElement(reader, directory))
                return false;
        }
        else if (std::wcscmp(reader.getNodeName(), L"c") == 0)
            readCharacterElement(reader);
    }
    if (reader.hasError())
    {
        log("The font description is damaged", ELL_ERROR);
        return false;
    }
    // Without glyphs every character would fall back to an area that does not exist.
    if (Areas.empty())
    {
        log("The font description holds no characters", ELL_ERROR);
        return false;
    }
    // Both calls need the finished glyph tables, so they come after the read loop.
    useSpaceAsWrongCharacter();
    updateMaxHeight();
    return true;
}

bool CGUIFont::readTextureElement(io::CXMLReaderImpl<wchar_t>& reader, const std::string& directory)
{
    const int32_t index = reader.getAttributeValueAsInt(L"index");
    std::string fileName = toNarrow(reader.getAttributeValue(L"filename"));
    // A name with a leading slash is kept; others get the folder in front, so "fonts/" and "a.png"
    // give "fonts/a.png". An empty name stays empty and fails at the texture test below.
    if (!fileName.empty() && fileName[0] != '/')
        fileName = directory + fileName;
    const wchar_t* hasAlpha = reader.getAttributeValue(L"hasAlpha");
    // The range check comes before the loop that grows the bank, so a description can't demand
    // more than 256 slots.
    if (index < 0 || index > 255)
    {
        logWithHint("The font names a texture slot out of range", fileName.c_str(), ELL_ERROR);
        return false;
    }

    // Empty slots are added until the index exists, so textures may be listed in any order: index
    // 2 in an empty bank first creates slots 0, 1 and 2.
    while (SpriteBank->getTextureCount() < static_cast<uint32_t>(index) + 1)
        SpriteBank->addTexture(nullptr);
    video::TexturePtr texture = fileName.empty() ? nullptr : Driver->getTextureManager()->getTexture(fileName);
    if (texture)
    {
        // Nearest filtering keeps neighbouring texels, which may belong to another glyph, from
        // blending into the edges.
        texture->setMinFilter(video::E_TEXTURE_FILTER::Nearest);
        texture->setMagFilter(video::E_TEXTURE_FILTER::Nearest);
    }
    SpriteBank->setTexture(static_cast<uint32_t>(index), texture);

    if (!SpriteBank->getTexture(static_cast<uint32_t>(index)))
    {
        log("Unable to load all textures in the font, aborting", ELL_ERROR);
        return false;
    }
    // Only the exact value "false" asks for a colour key, taken from the top left pixel; a missing
    // attribute leaves the texture as it is.
    if (hasAlpha && std::wcscmp(hasAlpha, L"false") == 0)
        Driver->getTextureManager()->makeColorKeyChannelFromPixel(texture, {0, 0});
    return true;
}

void CGUIFont::readCharacterElement(io::CXMLReaderImpl<wchar_t>& reader)
{
    const wchar_t* character = reader.getAttributeValue(L"c");
    // A glyph without its character could not be reached; it is left out.
    if (!character || !*character)
    {
        log("A font character without its \"c\" is skipped", ELL_WARNING);
        return;
    }

    SFontArea area;
    area.underhang = reader.getAttributeValueAsInt(L"u");
    area.overhang = reader.getAttributeValueAsInt(L"o");
    // The current sprite count is the number the new sprite will get, so it must be read before
    // the push_back below.
    area.spriteNumber = static_cast<uint32_t>(SpriteBank->getSprites().size());
    const uint32_t textureNumber = static_cast<uint32_t>(reader.getAttributeValueAsInt(L"i"));
    const core::rect<int32_t> rectangle = parseRectangle(reader.getAttributeValue(L"r"));
    area.width = rectangle.getWidth();

    // The map stores the index that the area will have once it is appended at the end. emplace
    // keeps the first entry, so a character listed twice still shows its first glyph.
    CharacterMap.emplace(character[0], static_cast<int32_t>(Areas.size()));

    std::vector<core::rect<int32_t>>& positions = SpriteBank->getPositions();
    positions.push_back(rectangle);
    SGUISprite sprite;
    // A frame pairs a texture slot with the index of the rectangle just appended.
    sprite.Frames.push_back({textureNumber, static_cast<uint32_t>(positions.size() - 1)});
    SpriteBank->getSprites().push_back(sprite);
    Areas.push_back(area);
}

bool CGUIFont::load(const char* fileName)
{
    if (!Driver || !fileName)
        return false;
    // A failed decode needs no check here, because loadTexture returns false for a null image.
    return loadTexture(Driver->getTextureManager()->loadImage(fileName), fileName);
}

bool CGUIFont::load(io::IReadFile& file)
{
    if (!Driver)
        return false;
    return loadTexture(Driver->getTextureManager()->loadImageFromFile(file), file.getFileName());
}

bool CGUIFont::loadTexture(video::ImagePtr image, const char* name)
{
    if (!image || !SpriteBank || !image->getData())
    {
        if (image && SpriteBank)
        {
            log("Could not lock texture while preparing texture for a font.", ELL_ERROR);
            log(kNoMarkers, ELL_ERROR);
        }
        return false;
    }

    using video::E_PIXEL_FORMAT;
    uint32_t glyphs = 0;
    // Formats are reduced to 16-bit or 32-bit pixels with an alpha channel, the two sizes that
    // readPositions handles. A converted copy replaces image, so the pixels scanned are also the
    // ones handed to the texture.
    switch (image->getPixelFormat())
    {
    case E_PIXEL_FORMAT::R5G6B5:
    case E_PIXEL_FORMAT::A1R5G5B5:
        image = makeCounted<video::CImage>(E_PIXEL_FORMAT::R5G5B5A1, *image);
        [[fallthrough]];
    case E_PIXEL_FORMAT::R5G5B5A1: glyphs = readPositions<uint16_t>(*image); break;
    case E_PIXEL_FORMAT::R8G8B8: image = makeCounted<video::CImage>(E_PIXEL_FORMAT::A8R8G8B8, *image); [[fallthrough]];
    case E_PIXEL_FORMAT::A8R8G8B8:
    case E_PIXEL_FORMAT::B8G8R8A8:
    case E_PIXEL_FORMAT::R8G8B8A8: glyphs = readPositions<uint32_t>(*image); break;
    default: log("CGUIFont::loadTexture : unsupported image type", ELL_ERROR); return false;
    }

    useSpaceAsWrongCharacter();
    const bool hasSprites = !SpriteBank->getSprites().empty();
    // A surplus of upper corners is only reported: 96 upper and 95 lower corners still load as 95
    // glyphs.
    if (glyphs != 0 && hasSprites && glyphs != SpriteBank->getPositions().size())
        log("The amount of upper corner pixels and the lower corner pixels is not equal, font file may be corrupted.",
            ELL_ERROR);
    if (glyphs == 0 || !hasSprites)
        log(kNoMarkers, ELL_ERROR);

    bool loaded = false;
    if (hasSprites && glyphs != 0)
    {
        // The texture keeps its own copy of the scanned pixels and reaches the graphics card at its first use: the
        // environment is made with the device, before the effects that a bind warms up can be found.
        video::CTextureManager& textures = *Driver->getTextureManager();
        const video::CScopedTextureOption keep(textures, video::CTextureManager::KeepClientData, true);
        const video::CScopedTextureOption defer(textures, video::CTextureManager::BindAfterLoad, false);
        // The texture is made after the scan, when readPositions has already cleared the marker
        // pixels, so they don't show up in the text.
        video::TexturePtr texture = textures.addTexture(name ? name : "", image).texture;
        if (texture)
        {
            texture->setMinFilter(video::E_TEXTURE_FILTER::Nearest);
            texture->setMagFilter(video::E_TEXTURE_FILTER::Nearest);
        }
        // The scanned frames all name texture 0, so this texture must be the first one in the
        // bank.
        SpriteBank->addTexture(texture);
        loaded = texture != nullptr;
    }
    updateMaxHeight();
    return loaded;
}

// Finds glyphs by their corner colours and returns how many were completed. The first three pixels
// of the top row define the upper left, lower right and background colours. Scanning goes row by
// row, and the nth lower corner found closes the nth upper corner, so glyphs must be laid out to
// make both orders agree. Matched pixels are set to 0, which makes them transparent.
template <class Pixel>
uint32_t CGUIFont::readPositions(video::CImage& image)
{
    const uint32_t width = image.getWidth();
    const uint32_t height = image.getHeight();
    if (width < 3 || height < 1)
        return 0;
    // The pitch is given in bytes and may include padding, so rows are stepped by it rather than
    // by width: 128 bytes of 32-bit pixels make 32 pixels.
    const uint32_t pitch = image.getPitch() / sizeof(Pixel);
    Pixel* pixels = reinterpret_cast<Pixel*>(image.getData());

    if constexpr (sizeof(Pixel) == 2)
        pixels[0] |= 1;  // the one-bit alpha of R5G5B5A1
    const Pixel upperLeft = pixels[0];
    const Pixel lowerRight = pixels[1];
    const Pixel background = pixels[2];
    // The second pixel only defines a colour; left as it is, the scan would take it for a lower
    // corner. The first pixel stays, and so also counts as the upper corner of the first glyph.
    pixels[1] = background;

    std::vector<core::rect<int32_t>>& positions = SpriteBank->getPositions();
    std::vector<SGUISprite>& sprites = SpriteBank->getSprites();
    uint32_t n = 0;
    for (uint32_t y = 0; y < height; ++y)
    {
        Pixel* row = pixels + y * pitch;
        for (uint32_t x = 0; x < width; ++x)
        {
            Pixel& pixel = row[x];
            if (pixel == upperLeft)
            {
                pixel = 0;
                positions.emplace_back(int32_t(x), int32_t(y), int32_t(x), int32_t(y));
            }
            else if (pixel == lowerRight)
            {
                // A lower corner with no upper corner left to close makes the image unusable, and
                // the 0 returned makes loadTexture fail.
                if (n >= positions.size())
                    return 0;
                pixel = 0;
                core::rect<int32_t>& glyph = positions[n];
                glyph.LowerRight = {int32_t(x), int32_t(y)};
                SGUISprite sprite;
                sprite.Frames.push_back({0, n});
                sprites.push_back(sprite);
                // n serves as the index of rectangle, sprite and area alike, which requires the
                // bank and Areas to be empty when the scan starts.
                Areas.push_back({0, 0, glyph.getWidth(), n});
                // Characters follow the order of the lower corners: n = 0 is the space and n = 33
                // is 65, the letter A.
                CharacterMap[static_cast<wchar_t>(kFirstCornerCharacter + n)] = static_cast<int32_t>(n);
                ++n;
            }
            else if (pixel == background)
                pixel = 0;
        }
    }
    return n;
}

void CGUIFont::updateMaxHeight()
{
    // The tallest rectangle sets one height for all lines. Starting from 0 lets the value be
    // recomputed after a load.
    MaxHeight = 0;
    for (const core::rect<int32_t>& rectangle : SpriteBank->getPositions())
        MaxHeight = std::max(MaxHeight, rectangle.getHeight());
}

void CGUIFont::useSpaceAsWrongCharacter()
{
    // A font without a space keeps the previous fallback, which is initially area 0, its first
    // glyph.
    const auto space = CharacterMap.find(kSpace);
    if (space != CharacterMap.end())
        WrongCharacter = space->second;
}

const CGUIFont::SFontArea* CGUIFont::getArea(wchar_t c) const
{
    const auto entry = CharacterMap.find(c);
    const int32_t index = entry != CharacterMap.end() ? entry->second : WrongCharacter;
    // The range check matters for an empty font, where the fallback index 0 points at nothing.
    return index >= 0 && static_cast<size_t>(index) < Areas.size() ? &Areas[static_cast<size_t>(index)] : nullptr;
}

uint32_t CGUIFont::getSpriteNoFromChar(const wchar_t* c) const
{
    const SFontArea* area = c ? getArea(*c) : nullptr;
    // 0 is also a valid sprite number, so callers can't tell a null pointer or an empty font from
    // the first sprite.
    return area ? area->spriteNumber : 0;
}

int32_t CGUIFont::getKerningWidth(const wchar_t* thisLetter, const wchar_t* previousLetter) const
{
    // The previous letter counts only if this letter is given. With a KerningWidth of 1, an
    // overhang of 2 here and an underhang of -1 on the previous letter, the result is 2.
    int32_t kerning = KerningWidth;
    if (thisLetter)
    {
        if (const SFontArea* area = getArea(*thisLetter))
            kerning += area->overhang;
        if (previousLetter)
            if (const SFontArea* area = getArea(*previousLetter))
                kerning += area->underhang;
    }
    return kerning;
}

core::dimension2d<int32_t> CGUIFont::getDimension(const wchar_t* text) const
{
    // The height starts at one line, so empty text measures 0 by MaxHeight, and a trailing break
    // adds a further line. With a MaxHeight of 12, "ab\nc" is 24 high.
    core::dimension2d<int32_t> size(0, MaxHeight);
    int32_t lineWidth = 0;
    for (const wchar_t* c = text; c && *c; ++c)
    {
        if (isLineBreak(c))
        {
            size.Height += MaxHeight;
            size.Width = std::max(size.Width, lineWidth);
            lineWidth = 0;
            continue;
        }
        // This sum must match the pen's advance in draw, or centred and clipped text would be
        // misplaced.
        if (const SFontArea* area = getArea(*c))
            lineWidth += area->underhang + area->width + area->overhang + KerningWidth;
    }
    // The last line has no break after it, so its width is compared here.
    size.Width = std::max(size.Width, lineWidth);
    return size;
}

int32_t CGUIFont::getCharacterFromPos(const wchar_t* text, int32_t pixelX) const
{
    int32_t x = 0;
    for (int32_t index = 0; text && text[index]; ++index)
    {
        if (const SFontArea* area = getArea(text[index]))
            x += area->underhang + area->width + area->overhang;
        // The first character whose right edge reaches pixelX is the hit. With two glyphs that
        // advance 8 each, 8 gives index 0, 9 gives index 1, and 17 lies past the text and gives
        // -1.
        if (x >= pixelX)
            return index;
    }
    return -1;
}

void CGUIFont::draw(const wchar_t* text, const core::rect<int32_t>& position, video::SColor color, bool hcenter,
                    bool vcenter, const core::rect<int32_t>* clip)
{
    if (!Driver || !text || !SpriteBank)
        return;

    core::vector2d<int32_t> start = position.UpperLeft;
    // The text is measured only if centring or clipping needs its size.
    if (clip || hcenter || vcenter)
    {
        const core::dimension2d<int32_t> size = getDimension(text);
        // Half the spare room goes in front: a 60 pixel text in a 100 pixel box moves by 20. Wider
        // text gives a negative shift and sticks out on both sides.
        if (hcenter)
            start.X += (position.getWidth() - size.Width) >> 1;
        if (vcenter)
            start.Y += (position.getHeight() - size.Height) >> 1;
        if (clip)
        {
            // Text that lies wholly outside the clip area is dropped before any sprite is drawn;
            // partly visible text relies on the clip passed to each sprite.
            core::rect<int32_t> box(start, size);
            box.clipTo(*clip);
            if (box.isEmpty())
                return;
        }
    }

    core::vector2d<int32_t> pen = start;
    for (const wchar_t* c = text; *c; ++c)
    {
        if (isLineBreak(c))
        {
            // Each new line returns to the same start.X, so hcenter centres the block as a whole
            // and its lines stay left-aligned.
            pen = {start.X, pen.Y + MaxHeight};
            continue;
        }
        const SFontArea* area = getArea(*c);
        if (!area)
            continue;
        // The underhang shifts the glyph itself, while its width, overhang and the kerning only
        // move the pen for the next one.
        pen.X += area->underhang;
        SpriteBank->draw2DSprite(area->spriteNumber, pen, clip, &color, 0, 0, true, false);
        pen.X += area->width + area->overhang + KerningWidth;
    }
}

}  // namespace ombrel::gui
