/*
 * Reads static text tags into records of glyph indices and advances, and draws them. The values
 * stay in twips as they were read, and display() scales them down through the matrix. Fonts are
 * stored as ids and looked up when the text is first displayed, by the same resolveFont that
 * editable fields use.
 */
#include "swfplayer/text/TextDefinition.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/movie/MovieDefinitionSub.h"
#include "swfplayer/text/GlyphDisplay.h"

namespace swfplayer
{
namespace
{

enum StyleFlag
{
    HasXOffset = 0x01,
    HasYOffset = 0x02,
    HasColor = 0x04,
    HasFont = 0x08
};

constexpr int kMaxFieldBits = 32;

/// The font, its height and the colour carry over from the record before.
void readStyle(Stream& in, TagType tag, int flags, TextRecord& style)
{
    if (flags & HasFont)
        style.fontId = in.readU16();
    if (flags & HasColor && tag == TagType::DefineText)
        style.color.readRGB(in);
    else if (flags & HasColor)
        style.color.readRGBA(in);
    // Unlike the font and the colour, offsets do not carry over. Without one, the record continues
    // at the pen.
    style.hasXOffset = flags & HasXOffset;
    style.xOffset = style.hasXOffset ? in.readS16() : 0;
    style.hasYOffset = flags & HasYOffset;
    style.yOffset = style.hasYOffset ? in.readS16() : 0;
    // Depends on the same flag as the font id, but comes after the offsets in the stream.
    if (flags & HasFont)
        style.textHeight = in.readU16();
}

}  // namespace

TextDefinition::TextDefinition(MovieDefinitionSub& movie) : CharacterDef(movie.getPlayer()), m_movie(&movie) {}

void TextDefinition::read(Stream& in, TagType tag)
{
    m_bounds.read(in);
    m_matrix.read(in);
    const int indexBits = in.readU8();
    const int advanceBits = in.readU8();
    if (indexBits > kMaxFieldBits || advanceBits > kMaxFieldBits)
        return logError("error: a static text has fields of more than %d bits\n", kMaxFieldBits);

    // Carries the style from record to record. Its own list of glyphs stays empty, as only the
    // copies in m_records are filled.
    TextRecord style;
    while (in.holds(1))
    {
        const int flags = in.readU8();
        // A zero byte in place of the flags ends the list.
        if (flags == 0)
            return;
        readStyle(in, tag, flags, style);
        const int count = in.readU8();
        if (count == 0)
            return;

        TextRecord& record = m_records.emplace_back(style);
        record.glyphs.resize(count);
        for (GlyphEntry& glyph : record.glyphs)
        {
            // Indices are unsigned, but advances are signed and can move the pen back.
            glyph.index = static_cast<int>(in.readUInt(indexBits));
            glyph.advance = static_cast<float>(in.readSInt(advanceBits));
        }
    }
}

void TextDefinition::display(Character& instance)
{
    for (TextRecord& record : m_records)
        if (!record.font)
            record.font = resolveFont(m_movie.get(), record.fontId);

    // The factor added last applies first: glyph positions go from twips to pixels, 240 to 12,
    // then through the text's own matrix and then to the world.
    Matrix matrix = instance.getWorldMatrix();
    matrix.concatenate(m_matrix);
    matrix.concatenate({.m00 = 1.0f / kTwipsPerPixel, .m11 = 1.0f / kTwipsPerPixel});
    displayGlyphRecords(m_records, {matrix, instance.getWorldCxForm()});
}

// Logs and returns null if there is no movie or the id names no font, so callers must be ready for
// a null font.
Font* resolveFont(MovieDefinitionSub* movie, int id)
{
    Font* font = movie ? objectCast<Font>(movie->getFont(id)) : nullptr;
    if (!font)
        logError("error: text style with undefined font; font_id = %d\n", id);
    return font;
}

}  // namespace swfplayer
