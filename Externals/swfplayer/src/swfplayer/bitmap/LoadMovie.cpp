/*
 * Carries out a script's request to load something into a character. `loadMovie` finds the target,
 * completes the URL with the player's working directory and chooses by the file's ending. A movie
 * replaces a sprite through the sprite itself, while a picture becomes a new character attached to
 * the target's parent. JPEG files are only logged.
 */
#include "swfplayer/bitmap/LoadMovie.h"

#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "swfplayer/bitmap/BitmapCharacter.h"
#include "swfplayer/bitmap/BitmapTags.h"
#include "swfplayer/core/function/ASEnvironment.h"
#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/movie/MovieDefImpl.h"
#include "swfplayer/render/RenderHandler.h"

#include <strings.h>

namespace swfplayer
{
namespace
{

bool hasEnding(std::string_view name, std::string_view ending)
{
    // The name must be longer than the ending, so a bare ".swf" doesn't count as a movie.
    return name.size() > ending.size() &&
           strncasecmp(&name[name.size() - ending.size()], ending.data(), ending.size()) == 0;
}

void unload(Character& target)
{
    // Without a parent container there is nothing to remove the target from, so it stays and loses
    // its children instead.
    if (DisplayObjectContainer* parent = toContainer(target.getParent()))
        parent->removeChild(&target);
    else if (DisplayObjectContainer* root = target.asContainer())
        root->getDisplayList().removeAll();
}

Character* replaceWithMovie(Character& target, const char* path)
{
    MovieDefImpl* movie = target.getPlayer()->createMovie(path);
    auto* clip = objectCast<SpriteInstance>(&target);
    return movie && clip ? clip->replaceWithMovie(*movie) : nullptr;
}

Character* replaceWithPicture(Character& target, const char* path)
{
    DisplayObjectContainer* parent = toContainer(target.getParent());
    if (!parent)
    {
        logError("character can't replace _root\n");
        return nullptr;
    }
    const Ptr<BitmapInfo> bitmap = loadBitmap(path);
    if (!bitmap)
        return nullptr;

    const Ptr<CharacterDef> definition = new BitmapCharacter(target.getPlayer(), bitmap);
    Character* picture = definition->createCharacterInstance(parent, Character::kNoId);
    // The picture takes over the target's name, depth, ratio and clip depth, so it fills the same
    // place in the parent.
    parent->attachDisplayObject(
        *picture, target.getName(),
        {.depth = target.getDepth(), .ratio = target.getRatio(), .clipDepth = target.getClipDepth()});
    return picture;
}

}  // namespace

FileKind fileKind(std::string_view name)
{
    if (hasEnding(name, ".swf"))
        return FileKind::Movie;
    // Only ".jpg" is singled out; ".jpeg" and unknown endings go to the engine as images.
    return hasEnding(name, ".jpg") ? FileKind::Jpeg : FileKind::Image;
}

Ptr<BitmapInfo> loadBitmap(const char* path)
{
    RenderHandler* handler = getRenderHandler();
    if (!handler)
        return nullptr;

    // A missing host and a host without the texture both fall through to the engine's texture
    // manager.
    ombrel::video::TexturePtr texture = getHostInterface() ? getHostInterface()->loadTexture(path) : nullptr;
    if (!texture)
        texture = handler->getDriver().getTextureManager()->getTexture(path);
    return texture ? handler->createBitmapInfoFromDesc(handler->describeTexture(texture)) : nullptr;
}

Character* loadMovie(ASEnvironment& environment, const char* url, const ASValue& targetValue)
{
    // The strong reference keeps the target alive while it is removed from its parent or replaced.
    const Ptr<Character> target = objectCast<Character>(environment.findTarget(targetValue));
    if (!target)
        return nullptr;
    if (*url == '\0')
    {
        unload(*target);
        return nullptr;
    }

    const String path = makeFullPath(target->getPlayer()->getWorkDir(), url);
    switch (fileKind(path.c_str()))
    {
    case FileKind::Movie: return replaceWithMovie(*target, path.c_str());
    case FileKind::Image: return replaceWithPicture(*target, path.c_str());
    case FileKind::Jpeg: logJpegUnsupported(); break;
    }
    return nullptr;
}

}  // namespace swfplayer
