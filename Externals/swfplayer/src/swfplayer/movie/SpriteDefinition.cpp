/*
 * Reads the tags nested in a sprite into a timeline of its own, while definitions stay with the
 * movie around it. read passes them one by one to readTag; control tags and labels end up in the
 * base class, but loaders that try to define, export or add init actions reach overrides that log
 * the attempt and drop it. The movie is held weakly and is null for a clip made by a script.
 */
#include "swfplayer/movie/SpriteDefinition.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/movie/MovieDefImpl.h"

namespace swfplayer
{

SpriteDefinition::SpriteDefinition(Player* player, MovieDefImpl* movie) : Typed(player), m_movie(movie)
{
    // There is no tag to read in this case, so the frame counts must be set here or they would
    // stay 0.
    if (!movie)
        setSingleFrame();
}

void SpriteDefinition::read(Stream& in)
{
    // Taken before the loop, while the sprite's own tag is the open one; readTag opens the nested
    // tags in turn.
    const int end = in.getTagEndPosition();
    readFrameCount(in);
    while (!in.hasFailed() && in.getPosition() < end)
        readTag(in);
    // The table only links placements during reading. The tags have copied what they need from it
    // by now.
    clearLoadingTables();
}

MovieDefImpl* SpriteDefinition::getMovie()
{
    return m_movie.get();
}

void SpriteDefinition::addCharacter(int, Ptr<CharacterDef>)
{
    logError("addCharacter tag appears in sprite tags!\n");
}

void SpriteDefinition::addFont(int, Ptr<CharacterDef>)
{
    logError("addFont tag appears in sprite tags!\n");
}

void SpriteDefinition::addBitmapCharacter(int, Ptr<CharacterDef>)
{
    logError("add_bc appears in sprite tags!\n");
}

void SpriteDefinition::addSound(int, Ptr<CharacterDef>)
{
    logError("add sam appears in sprite tags!\n");
}

void SpriteDefinition::exportResource(const String&, int, CharacterDef*)
{
    logError("can't export from sprite\n");
}

void SpriteDefinition::addInitActionTag(std::unique_ptr<ExecuteTag>)
{
    logError("SpriteDefinition::addInitAction called!  Ignored.\n");
}

void SpriteDefinition::addFrameName(const String& name)
{
    // Only reported: the call below still moves the label to the loading frame.
    if (const std::optional<int> earlier = getLabeledFrame(name))
        logError("addFrameName(%d, '%s') -- frame name already assigned to frame %d; overriding\n", getLoadingFrame(),
                 name.c_str(), *earlier);
    MovieDefinitionSub::addFrameName(name);
}

void SpriteDefinition::initSymbolClass(Character& instance)
{
    if (MovieDefImpl* movie = getMovie())
        movie->initSymbolClass(instance);
}

}  // namespace swfplayer
