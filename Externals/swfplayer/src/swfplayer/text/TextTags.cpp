/*
 * Loads the font and text tags of a movie. Each loader reads a 16-bit id first; some file a new
 * object in the movie under that id, and the others add to a font that must have been defined
 * before.
 */
#include "swfplayer/text/TextTags.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/movie/MovieDefinitionSub.h"
#include "swfplayer/text/EditTextDefinition.h"
#include "swfplayer/text/TextDefinition.h"

namespace swfplayer
{

void defineFontLoader(Stream& in, TagType type, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    // The Ptr holds the font while it is read, and the movie gets it only afterwards.
    const Ptr<Font> font = new Font(movie.getPlayer());
    font->read(in, type, movie);
    movie.addFont(id, font);
}

void defineFontInfoLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    // Without that font the rest of the tag is left unread.
    if (auto* font = objectCast<Font>(movie.getFont(id)))
        font->readFontInfo(in);
    else
        logError("define_font_info_loader: can't find font w/ id %d\n", id);
}

void defineFontAlignZonesLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    if (auto* font = objectCast<Font>(movie.getFont(id)))
        font->readAlignZones(in);
    else
        logError("define_font_alignzones: can't find font w/ id %d\n", id);
}

void defineFontNameLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    if (auto* font = objectCast<Font>(movie.getFont(in.readU16())))
    {
        // The name replaces the one the font had, and both traits are cleared with it. An unknown
        // id is passed over without a log entry.
        Font::Style& style = font->editStyle();
        style.name = in.readString();
        style.bold = style.italic = false;
    }
}

void defineTextLoader(Stream& in, TagType type, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    const Ptr<TextDefinition> text = new TextDefinition(movie);
    // The type goes along because the same read() serves DefineText and DefineText2.
    text->read(in, type);
    movie.addCharacter(id, text);
}

void defineEditTextLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    const Ptr<EditTextDefinition> field = new EditTextDefinition(movie);
    field->read(in);
    movie.addCharacter(id, field);
}

}  // namespace swfplayer
