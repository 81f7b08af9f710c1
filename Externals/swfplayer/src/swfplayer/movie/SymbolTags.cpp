/*
 * Loads the tags that tie names to things: exports, imports, symbol classes, scenes, frame labels
 * and ActionScript 3 code. Most of them are lists that readSymbols or readFrameNames walks,
 * handing each entry to the movie. Exports and symbol classes also offer the name to the host,
 * which may supply its own texture for the picture. Apart from exports, the loaders need a whole
 * movie and do nothing when the timeline is a sprite.
 */
#include "swfplayer/movie/SymbolTags.h"

#include "swfplayer/avm2/AbcDef.h"
#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/movie/MovieDefImpl.h"
#include "swfplayer/render/BitmapInfo.h"

namespace swfplayer
{

namespace
{

/// Reads pairs of an id and a name, as long as the tag has them.
template <class Visitor>
void readSymbols(Stream& in, int count, Visitor visit)
{
    // The count comes from the file, so the loop also stops when the tag has no bytes left.
    for (; count > 0 && in.holds(1); --count)
    {
        // Read in a statement of its own because C++ does not fix the order in which arguments are
        // evaluated; the name could otherwise be read before the id.
        const int id = in.readU16();
        visit(id, in.readString());
    }
}

void readFrameNames(Stream& in, MovieDefImpl& file, void (MovieDefImpl::*add)(uint32_t, const String&))
{
    for (uint32_t count = in.readU32(); count > 0 && in.holds(1); --count)
    {
        const uint32_t frame = in.readU32();
        (file.*add)(frame, in.readString());
    }
}

/// Lets the host put a picture of its own, found by the name, in the place of the movie's.
void useHostTexture(const String& name, const CharacterDef* bitmapCharacter)
{
    BitmapInfo* bitmap = bitmapCharacter ? bitmapCharacter->getBitmapInfo() : nullptr;
    if (!bitmap)
        return;
    TextureSize size = {bitmap->getWidth(), bitmap->getHeight()};
    const ombrel::video::TexturePtr texture = getHostInterface()->loadTexture(name.c_str(), size);
    if (!texture)
        return;
    bitmap->setTexture(texture);
    // The rectangle covers the part of the texture that the image fills: an image width of 96
    // against a bitmap width of 128 gives u = 0.75. A division by zero becomes 0, and the
    // rectangle is then left alone.
    const float u = finiteOrZero(static_cast<float>(size.imageWidth) / bitmap->getWidth());
    const float v = finiteOrZero(static_cast<float>(size.imageHeight) / bitmap->getHeight());
    if (u > 0.0f && v > 0.0f)
        bitmap->setUvRect({0.0f, u, 0.0f, v});
}

// The dictionaries are separate, so one id may be in several. The first hit wins, in the order
// font, character, bitmap, sound.
CharacterDef* findExportable(MovieDefinitionSub& movie, int id)
{
    for (CharacterDef* found : {movie.getFont(id), movie.getCharacterDef(id), movie.getBitmapCharacter(id)})
        if (found)
            return found;
    return movie.getSound(id);
}

MovieDefImpl* openImportSource(Player& player, const String& url)
{
    MovieDefImpl* source = player.createMovie(url.c_str());
    // The second try puts the work directory in front of the url. No separator is added, so the
    // directory must end with its own.
    if (!source && *player.getWorkDir())
        source = player.createMovie(String(player.getWorkDir()).append(url.view()).c_str());
    return source;
}

}  // namespace

void exportAssetsLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    readSymbols(in, in.readU16(), [&movie](int id, const String& name) {
        CharacterDef* resource = findExportable(movie, id);
        if (!resource)
            return logError("export error: don't know how to export resource '%s'\n", name.c_str());
        movie.exportResource(name, id, resource);
        useHostTexture(name, resource);
    });
}

void importAssetsLoader(Stream& in, TagType type, MovieDefinitionSub& movie)
{
    auto* file = objectCast<MovieDefImpl>(&movie);
    if (!file)
        return;
    const String url = in.readString();
    if (type == TagType::ImportAssets2)
        in.readU16();  // reserved
    const int count = in.readU16();

    // With movies that import each other, this can be one that is still being read and has only
    // part of its definitions.
    MovieDefImpl* source = openImportSource(*movie.getPlayer(), url);
    if (!source)
        logError("can't import movie from url %s\n", url.c_str());
    else if (count == 0)
        file->importAll(*source);
    else
        readSymbols(in, count, [=](int id, const String& name) { file->addImport(*source, id, name); });
}

void symbolClassLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    if (auto* file = objectCast<MovieDefImpl>(&movie))
        readSymbols(in, in.readU16(), [file](int id, const String& className) {
            file->addSymbolClass(id, className);
            useHostTexture(className, file->getBitmapCharacter(id));
        });
}

void sceneDataLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    if (auto* file = objectCast<MovieDefImpl>(&movie))
    {
        // The scenes come first in the tag and the labels right after, so the order of these two
        // calls is fixed.
        readFrameNames(in, *file, &MovieDefImpl::addScene);
        readFrameNames(in, *file, &MovieDefImpl::addFrameLabel);
    }
}

void doAbcLoader(Stream& in, TagType type, MovieDefinitionSub& movie)
{
    auto* file = objectCast<MovieDefImpl>(&movie);
    if (!file)
        return;
    // Neither value is used, but both must be read to reach the code behind them.
    in.readUI32();    // the flags
    in.readString();  // the unit's name
    const Ptr<AbcDef> abc = new AbcDef(*movie.getPlayer(), file->getUrl());
    // The tag type decides which form of the code is read. A unit that fails to read is not added
    // and goes away with its last reference.
    if (type == TagType::DoABC ? abc->read(in) : abc->readSized(in))
        file->addAbc(abc);
}

}  // namespace swfplayer
