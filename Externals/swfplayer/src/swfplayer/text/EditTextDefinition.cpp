/*
 * Turns the body of a DefineEditText tag, or a size given by a script, into the starting state of
 * text fields, and creates the characters that show them. For a movie, read() must run first; it
 * stores only the id of the font. createCharacterInstance looks that id up when the first field is
 * made and keeps the result for later ones. A script's field has its font from the start and never
 * needs the movie.
 */
#include "swfplayer/text/EditTextDefinition.h"

#include "swfplayer/core/io/Stream.h"
#include "swfplayer/movie/MovieDefinitionSub.h"
#include "swfplayer/text/EditTextCharacter.h"
#include "swfplayer/text/TextDefinition.h"

namespace swfplayer
{
namespace
{

/// Those of the sixteen flags that have an effect.
enum FieldFlag : uint32_t
{
    HasText = 0x8000,
    WordWrap = 0x4000,
    Multiline = 0x2000,
    Password = 0x1000,
    ReadOnly = 0x0800,
    HasTextColor = 0x0400,
    HasMaxLength = 0x0200,
    HasFont = 0x0100,
    HasFontClass = 0x0080,
    HasLayout = 0x0020,
    Border = 0x0008
};

// Braced initializers are evaluated from left to right, so the order of the members is the order
// of reading. Margins are unsigned, while indent and leading may be negative; a leading of 40
// twips becomes 2 pixels.
ParagraphFormat readParagraphFormat(Stream& in)
{
    return {.alignment = static_cast<TextAlign>(in.readU8()),
            .leftMargin = in.readU16() / kTwipsPerPixel,
            .rightMargin = in.readU16() / kTwipsPerPixel,
            .indent = in.readS16() / kTwipsPerPixel,
            .leading = in.readS16() / kTwipsPerPixel};
}

/// Authoring tools wrap the text in tags that repeat its format. This keeps what the innermost one holds.
String stripMarkup(std::string_view text)
{
    const size_t end = text.find("</");
    if (end == text.npos)
        return String(text);
    // Searching back from the first closing tag finds the end of the tag opened last. If there is
    // no bracket before it, rfind returns npos, and adding 1 wraps to 0, the start of the text.
    const size_t start = text.rfind('>', end) + 1;
    return String(text.substr(start, end - start));
}

}  // namespace

EditTextDefinition::EditTextDefinition(MovieDefinitionSub& movie) : CharacterDef(movie.getPlayer()), m_movie(&movie) {}

EditTextDefinition::EditTextDefinition(Player* player, int width, int height) : CharacterDef(player)
{
    m_format.bounds = {0.0f, float(width), 0.0f, float(height)};
    m_format.font = new Font(player);
    m_format.readOnly = true;
}

MovieDefinitionSub* EditTextDefinition::getMovie() const
{
    return m_movie.get();
}

void EditTextDefinition::read(Stream& in)
{
    m_format.bounds.read(in);
    // The bounds are packed in bits and may end inside a byte; the flags start at the next whole
    // one.
    in.align();
    const uint32_t flags = in.readUInt(16);
    m_format.wordWrap = flags & WordWrap;
    m_format.multiline = flags & Multiline;
    m_format.password = flags & Password;
    m_format.readOnly = flags & ReadOnly;
    m_hasBorder = flags & Border;

    if (flags & HasFont)
        m_fontId = in.readU16();
    // The class name is read only to get past it. It stands between the font id and the height,
    // which is why HasFont is tested twice.
    if (flags & HasFontClass)
        in.readString();
    if (flags & HasFont)
        m_format.textHeight = in.readU16() / kTwipsPerPixel;
    if (flags & HasTextColor)
        m_format.textColor.readRGBA(in);
    if (flags & HasMaxLength)
        m_format.maxChars = in.readU16();
    if (flags & HasLayout)
        m_format.paragraph = readParagraphFormat(in);
    m_variableName = in.readString();
    if (flags & HasText)
        m_initialText = stripMarkup(in.readString().view());
}

Character* EditTextDefinition::createCharacterInstance(Character* parent, int id)
{
    // A lookup that fails leaves the font null, so it is tried again for the next field.
    if (!m_format.font)
        m_format.font = resolveFont(getMovie(), m_fontId);
    return new EditTextCharacter(getPlayer(), *this, parent, id);
}

}  // namespace swfplayer
