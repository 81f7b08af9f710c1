/*
 * Lets movies and scripts own video objects that have a size, a place and an attached stream. A
 * tag in the movie yields a definition, which creates characters of its size, while scripts can
 * also construct one without a definition. Streams arrive through attachNetStream in the native
 * class table or through attachVideo, which is answered as a member. Both end in the same field,
 * which takes part in garbage collection.
 */
#include "swfplayer/media/Video.h"

#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/movie/MovieDefinitionSub.h"

namespace swfplayer
{

namespace
{

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;

void constructVideo(const FunctionCall& fn)
{
    // A script that gives no size gets 320 by 240.
    if (auto* video = fn.thisAs<VideoCharacter>())
        video->setSize(fn.intArg(0, kDefaultWidth), fn.intArg(1, kDefaultHeight));
}

void attachVideo(const FunctionCall& fn)
{
    auto* video = fn.thisAs<VideoCharacter>();
    if (!video)
        return;
    // A wrong number of arguments leaves the present stream attached.
    if (fn.nargs != 1)
        return logError("attachVideo needs 1 arg\n");
    video->attach(fn.arg(0).toObject());
}

void attachNetStream(const FunctionCall& fn)
{
    if (auto* video = fn.thisAs<VideoCharacter>())
        video->attach(fn.arg(0).to<ASEventDispatcher>());
}

constexpr NativeMethod kMethods[] = {{"attachNetStream", attachNetStream}};
constexpr NativeClass kClass = {
    .name = "Video", .creator = createNative<VideoCharacter>, .constructor = constructVideo, .methods = kMethods};

}  // namespace

void VideoDefinition::read(Stream& in)
{
    // Read only to reach the width behind it.
    in.readU16();  // the number of frames
    m_width = in.readU16();
    m_height = in.readU16();
}

Character* VideoDefinition::createCharacterInstance(Character* parent, int id)
{
    return new VideoCharacter(getPlayer(), this, parent, id);
}

VideoCharacter::VideoCharacter(Player* player, VideoDefinition* definition, Character* parent, int id)
    : Typed(player, parent, id), m_definition(definition)
{
    // Without a definition the size stays 1 by 1 until the script constructor sets it.
    if (definition)
        setSize(static_cast<int>(definition->getBound().width()), static_cast<int>(definition->getBound().height()));
    if (player->isAs3())
        setClass(player->getClassManager().getClass("flash.media", kClass.name, true));
}

void VideoCharacter::setSize(int width, int height)
{
    m_width = static_cast<int16_t>(width);
    m_height = static_cast<int16_t>(height);
    invalidate();
}

// The matrix is applied, so the result is in the parent's coordinates and not the video's own.
Rect VideoCharacter::getBound()
{
    Rect bound = {0.0f, float(m_width), 0.0f, float(m_height)};
    getMatrix().transformRect(bound);
    return bound;
}

bool VideoCharacter::getMember(const String& name, ASValue& result)
{
    // Inherited members come first, so attachVideo is a fallback and can be hidden by a member of
    // that name.
    if (Typed::getMember(name, result))
        return true;
    if (!name.equalsNoCase("attachVideo"))
        return false;
    result.setNativeFunction(attachVideo);
    return true;
}

// The attached stream may be held by nothing else, so it has to be marked along with the
// character. clearRefs must cover the same field.
void VideoCharacter::markReferences()
{
    Typed::markReferences();
    markAlive(m_attached.get());
}

void VideoCharacter::clearRefs(int collectionId)
{
    Typed::clearRefs(collectionId);
    clearIfUnreached(m_attached, collectionId);
}

void defineVideoLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    const Ptr<VideoDefinition> definition = new VideoDefinition(movie.getPlayer());
    // The id has to be taken off the stream before this, as read starts at the frame count.
    definition->read(in);
    movie.addCharacter(id, definition);
}

void registerMedia(ASPackage& package)
{
    package.defineClass(kClass);
}

}  // namespace swfplayer
