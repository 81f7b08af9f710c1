/*
 * Stores what the tags of one timeline define and answers lookups on it. readTag drives the
 * loading: it counts a ShowFrame itself and hands other known tags to their loaders, which store
 * back through members such as addExecuteTag, addFrameName and getPlacedTransforms. m_loadingFrame
 * ties these together, since it decides which frame a tag or label belongs to. Lookups by id go to
 * the dictionary of the movie that getMovie gives, so a sprite finds what its file defines.
 */
#include "swfplayer/movie/MovieDefinitionSub.h"

#include "swfplayer/as3/ASFrameLabel.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/movie/MovieDefImpl.h"
#include "swfplayer/movie/SoundHandler.h"

namespace swfplayer
{

namespace
{

CharacterDef* findIn(const IdHash<Ptr<CharacterDef>>& dictionary, int id)
{
    const Ptr<CharacterDef>* entry = dictionary.get(id);
    return entry ? entry->get() : nullptr;
}

}  // namespace

MovieDefinitionSub::~MovieDefinitionSub()
{
    // The handle stays negative while the timeline has no stream, and a handler that is no longer
    // open comes back as null; in both cases there is nothing to delete.
    if (SoundHandler* handler = getSoundHandler(); handler && m_soundStream.handle >= 0)
        handler->deleteSound(m_soundStream.handle);
}

Character* MovieDefinitionSub::createCharacterInstance(Character* parent, int id)
{
    return getPlayer()->createSpriteInstance(*this, parent ? parent->getRootMovie() : nullptr, parent, id);
}

std::optional<int> MovieDefinitionSub::getLabeledFrame(const String& label) const
{
    const int* frame = m_namedFrames.getNoCase(label);
    return frame ? std::optional(*frame) : std::nullopt;
}

ASArray& MovieDefinitionSub::getFrameLabels()
{
    // The array is held weakly, so callers share one only while something keeps it alive; after
    // that the next call builds a new one.
    if (ASArray* built = m_frameLabelObjects.get())
        return *built;

    std::vector<ASFrameLabel*> labels;
    for (const auto& entry : m_namedFrames)
        labels.push_back(new ASFrameLabel(getPlayer(), entry.value, entry.key));
    // The hash promises no order by frame, hence the sort. Labels of the same frame keep the order
    // in which the hash gave them.
    std::ranges::stable_sort(labels, {}, &ASFrameLabel::getFrame);

    ASArray* array = createArrayObject(getPlayer());
    for (ASFrameLabel* label : labels)
        array->push(label);
    m_frameLabelObjects = array;
    return *array;
}

void MovieDefinitionSub::markFrameLabels()
{
    markAlive(m_frameLabelObjects.get());
}

int MovieDefinitionSub::getVersion()
{
    return getMovie() ? getMovie()->m_version : 0;
}

CharacterDef* MovieDefinitionSub::getCharacterDef(int id)
{
    return getMovie() ? findIn(getMovie()->m_characters, id) : nullptr;
}

CharacterDef* MovieDefinitionSub::getFont(int id)
{
    return getMovie() ? findIn(getMovie()->m_fonts, id) : nullptr;
}

CharacterDef* MovieDefinitionSub::getBitmapCharacter(int id)
{
    return getMovie() ? findIn(getMovie()->m_bitmapCharacters, id) : nullptr;
}

CharacterDef* MovieDefinitionSub::getSound(int id)
{
    return getMovie() ? findIn(getMovie()->m_sounds, id) : nullptr;
}

CharacterDef* MovieDefinitionSub::getExportedResource(const String& name)
{
    const MovieDefImpl::Resource* resource = getMovie() ? getMovie()->m_exports.getNoCase(name) : nullptr;
    return resource ? resource->definition.get() : nullptr;
}

void MovieDefinitionSub::addFrameName(const String& name)
{
    // A label that comes again, in whatever letter case, now names the later frame.
    m_namedFrames.setNoCase(name, m_loadingFrame);
}

PlacedTransforms& MovieDefinitionSub::getPlacedTransforms(int depth)
{
    PlacedTransforms* known = m_loadingTables.get(depth);
    return known ? *known : m_loadingTables.add(depth, {});
}

TagList MovieDefinitionSub::tagsOf(const Playlists& playlists, int frame)
{
    // The cast turns a negative frame into a huge number, so one comparison covers both ends. A
    // frame past the last one with a tag has an empty list.
    return static_cast<size_t>(frame) < playlists.size() ? TagList(playlists[frame]) : TagList();
}

void MovieDefinitionSub::addToLoadingFrame(Playlists& playlists, std::unique_ptr<ExecuteTag> tag) const
{
    // A file can hold more ShowFrame tags than its frame count says. With a count of 3, frames 0
    // to 2 are real, and a tag read at loading frame 5 lands in the extra list 3, which also
    // bounds the growth.
    const size_t frame = std::min(m_loadingFrame, m_frameCount);
    if (playlists.size() <= frame)
        playlists.resize(frame + 1);
    playlists[frame].push_back(std::move(tag));
}

void MovieDefinitionSub::readFrameCount(Stream& in)
{
    m_frameCount = std::max<int>(in.readU16(), 1);
}

TagType MovieDefinitionSub::readTag(Stream& in)
{
    const auto type = static_cast<TagType>(in.openTag());
    // ShowFrame ends a frame, so the tags before the first one belong to frame 0. It is handled
    // before the lookup because it has no loader.
    if (type == TagType::ShowFrame)
        ++m_loadingFrame;
    else if (const TagLoader load = getTagLoader(type))
        load(in, type, *this);
    else
        logMessage("*** no tag loader for type %d\n", static_cast<int>(type));
    // Pairs with openTag whichever branch ran, also for a type without a loader.
    in.closeTag();
    return type;
}

}  // namespace swfplayer
