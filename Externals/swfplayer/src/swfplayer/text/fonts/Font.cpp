/*
 * Reads the font tags of a movie and links the font to a device font of the same name and style.
 * The outlines, style and zones come from the stream, with read() first, because readAlignZones()
 * takes its limit from the number of outlines. Calls about device glyphs and metrics go through
 * resolveDeviceFont(), which looks for a bitmap font and then for a face, and keeps what it finds
 * until editStyle() drops it. Advances and getScale() both depend on whether there are zones, so
 * the two must be used together.
 */
#include "swfplayer/text/fonts/Font.h"

#include "swfplayer/core/io/Stream.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/shape/ShapeDefinition.h"
#include "swfplayer/text/fonts/BitmapFontCache.h"
#include "swfplayer/text/fonts/GlyphProvider.h"

#include <algorithm>

namespace swfplayer
{
namespace
{

/// Larger text has no glyphs.
constexpr int kMaxSize = 2048;

/// Moves to a place further on in the open tag; false when it lies elsewhere.
bool skipTo(Stream& in, int base, uint64_t offset)
{
    // The sum is made in 64 bits, so a large offset from the file cannot wrap round to a place
    // that looks valid.
    const uint64_t position = base + offset;
    if (in.hasFailed() || position < uint64_t(in.getPosition()) || position >= uint64_t(in.getTagEndPosition()))
        return false;
    in.setPosition(static_cast<int>(position));
    return true;
}

}  // namespace

Font::Font(Player* player) : Typed(player) {}

Font::~Font() = default;

void Font::read(Stream& in, TagType tag, MovieDefinitionSub& movie)
{
    // This has to precede the reading, because readLaterVersion() divides the metrics by this
    // value.
    if (tag == TagType::DefineFont3)
        m_outlineUnitsPerEm *= kFineUnits;
    if (tag == TagType::DefineFont)
        readFirstVersion(in, movie);
    else
        readLaterVersion(in, movie);
}

void Font::readFirstVersion(Stream& in, MovieDefinitionSub& movie)
{
    // The first outline follows the table, so its offset is the table's size.
    const int base = in.getPosition();
    // A first offset of 6 stands for three entries of two bytes each, and 0 leaves the font
    // without outlines.
    std::vector<uint32_t> offsets = {in.readU16()};
    if (!in.holds(offsets.front() / 2))
        return;
    offsets.resize(offsets.front() / 2);
    for (size_t i = 1; i < offsets.size(); ++i)
        offsets[i] = in.readU16();
    readOutlines(in, TagType::DefineShape, movie, base, offsets);
}

void Font::readLaterVersion(Stream& in, MovieDefinitionSub& movie)
{
    const bool hasLayout = in.readBool();
    m_style.shiftJIS = in.readBool();
    m_style.smallText = in.readBool();
    m_style.ansi = in.readBool();
    const bool hasWideOffsets = in.readBool();
    m_style.wideCodes = in.readBool();
    m_style.italic = in.readBool();
    m_style.bold = in.readBool();
    in.readU8();  // the language
    m_style.name = in.readStringWithLength();

    // One more offset than there are glyphs is needed, as the start of the code table follows
    // those of the outlines.
    const size_t count = in.readU16();
    if (!in.holds(count + 1, hasWideOffsets ? 4 : 2))
        return;
    const int base = in.getPosition();
    const auto readOffset = [&]() -> uint32_t { return hasWideOffsets ? in.readUI32() : in.readU16(); };
    std::vector<uint32_t> offsets(count);
    std::ranges::generate(offsets, readOffset);
    const uint64_t codeTableOffset = readOffset();
    readOutlines(in, TagType::DefineShape2, movie, base, offsets);

    // Device fonts bring their own codes, advances and bounds.
    const bool isIntact = uint64_t(in.getPosition()) == base + codeTableOffset;
    // The metrics lie behind the code table, so 100 wide codes put them 200 bytes after its start.
    // They are read only if the outlines ended exactly where that table begins; otherwise they
    // stay 0.
    if (isIntact && hasLayout && skipTo(in, base, codeTableOffset + count * (m_style.wideCodes ? 2 : 1)))
        for (float* metric : {&m_style.ascent, &m_style.descent, &m_style.leading})
            *metric = in.readS16() / m_outlineUnitsPerEm;
}

void Font::readOutlines(Stream& in, TagType tag, MovieDefinitionSub& movie, int base, std::span<const uint32_t> offsets)
{
    m_glyphShapes.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i)
    {
        // A glyph that cannot be reached keeps its null entry, so that the indices of the glyphs
        // after it do not shift.
        if (!skipTo(in, base, offsets[i]))
            continue;
        m_glyphShapes[i] = new ShapeDefinition(getPlayer());
        m_glyphShapes[i]->read(in, tag, false, movie);
    }
}

void Font::readFontInfo(Stream& in)
{
    Style& style = editStyle();
    style.name = in.readStringWithLength();
    in.readUInt(2);  // reserved
    // The order of this list is the order of the bits in the stream.
    for (bool* flag : {&style.smallText, &style.shiftJIS, &style.ansi, &style.italic, &style.bold, &style.wideCodes})
        *flag = in.readBool();
}

void Font::readAlignZones(Stream& in)
{
    constexpr int kReservedBits = 6;
    m_style.csmTableHint = static_cast<uint8_t>(in.readUInt(2));
    in.align();

    m_zones.clear();
    // There is at most one zone per outline, in the same order; data that ends early leaves the
    // last glyphs without one.
    while (m_zones.size() < m_glyphShapes.size() && in.holds(1) && !in.hasFailed())
    {
        Zone& zone = m_zones.emplace_back();
        // Braces evaluate their values from left to right, so the alignment is read before the
        // range.
        for (int count = in.readU8(); count > 0 && in.holds(1); --count)
            zone.bands.push_back({in.readFloat16(), in.readFloat16()});
        in.readUInt(kReservedBits);
        zone.maskY = in.readBool();
        zone.maskX = in.readBool();
    }
}

Font::Style& Font::editStyle()
{
    m_face.reset();
    m_bitmapFont.reset();
    return m_style;
}

ShapeDefinition* Font::getGlyphShape(int index) const
{
    return index >= 0 && index < std::ssize(m_glyphShapes) ? m_glyphShapes[index].get() : nullptr;
}

void Font::resolveDeviceFont()
{
    Context* context = getContext();
    if (!context || m_bitmapFont.get() || m_face.get())
        return;
    // A bitmap font takes precedence, and a face is sought only without one, so at most one of the
    // two is set.
    m_bitmapFont = context->getBitmapFonts().getFont(m_style.name, m_style.bold, m_style.italic);
    if (!m_bitmapFont.get())
        m_face = context->getGlyphProvider().getFace(m_style.name, m_style.bold, m_style.italic);
}

bool Font::getGlyph(char16_t code, int size, DeviceGlyph& glyph)
{
    resolveDeviceFont();
    // A missing character keeps the default advance of half an em, so text still moves on past it.
    glyph = {};
    GlyphSource* source = m_face.get() ? m_face.get() : m_bitmapFont.get();
    // Sizes of 0 or less stop here, before a glyph source can divide by them.
    const GlyphLayout* layout = source && size > 0 && size <= kMaxSize ? source->getGlyphLayout(code, size) : nullptr;
    if (layout)
        glyph = {layout->advance, source};
    // getScale() divides by the same factor, so the advance in pixels comes out the same with or
    // without zones.
    if (hasFineCoordinates())
        glyph.advance *= kFineUnits;
    return layout != nullptr;
}

float Font::getUnitsPerEm()
{
    resolveDeviceFont();
    // Without a device font the result is 1 rather than 0, so it can still serve as a divisor.
    return m_face.get() ? m_face.get()->getUnitsPerEm() : m_bitmapFont.get() ? kGlyphUnitsPerEm : 1.0f;
}

float Font::getHeight()
{
    resolveDeviceFont();
    return m_face.get() ? m_face.get()->getHeight() : m_bitmapFont.get() ? kGlyphUnitsPerEm : 0.0f;
}

float Font::getDescent()
{
    resolveDeviceFont();
    return m_face.get() ? m_face.get()->getDescent() : 0.0f;
}

}  // namespace swfplayer
