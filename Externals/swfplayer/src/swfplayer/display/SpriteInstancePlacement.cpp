// How a movie clip gets its children, from its timeline and from scripts.

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/movie/MovieDefImpl.h"
#include "swfplayer/movie/SpriteDefinition.h"
#include "swfplayer/text/EditTextDefinition.h"

namespace swfplayer
{

CharacterDef* SpriteInstance::findSymbol(int id) const
{
    CharacterDef* definition = m_definition->getCharacterDef(id);
    return definition ? definition : m_definition->getBitmapCharacter(id);
}

CharacterDef* SpriteInstance::findExportedResource(const String& name)
{
    CharacterDef* own = m_definition->is(SWFType::LoadedMovie) ? m_definition->getExportedResource(name) : nullptr;
    return own ? own : Character::findExportedResource(name);
}

Character* SpriteInstance::createPlacedCharacter(CharacterDef& definition, int id)
{
    Character* character = hasRoomForChild() ? definition.createCharacterInstance(this, id) : nullptr;
    if (character)
        character->setPlacedByTimeline();
    return character;
}

void SpriteInstance::constructPlaced(Character& character)
{
    if (getPlayer()->isAs3() && character.is(SWFType::MovieClip))
        character.construct();
}

Character* SpriteInstance::addDisplayObject(const PlacedSymbol& symbol, const Placement& placement)
{
    MovieDefImpl::Resource found = {symbol.id, findSymbol(symbol.id)};
    if (const MovieDefImpl* movie = m_definition->getMovie(); movie && !found.definition)
        if (const MovieDefImpl::Resource* imported = movie->getImportedResource(symbol.className))
            found = *imported;
    if (!found.definition)
    {
        logError("sprite::addDisplayObject(): unknown cid = %d\n", symbol.id);
        return nullptr;
    }

    const Character* present = getDisplayList().findByDepth(placement.depth);
    if (present && present->getId() == found.id && present->getName() == symbol.name)
    {
        getDisplayList().moveDisplayObject(placement);
        return nullptr;
    }

    Character* character = createPlacedCharacter(*found.definition, found.id);
    if (!character)
        return nullptr;
    character->setName(symbol.name);
    if (symbol.cacheAsBitmap)
        character->setCacheAsBitmap(true);
    for (const SwfEvent& event : symbol.events)
    {
        character->writeMember(getEventName(event.event), event.handler);
        if (event.event.isFromPointer())
            character->setMouseEnabled(true);
    }
    getDisplayList().addDisplayObject(*character, placement, symbol.replaces);
    character->onEvent({EventId::Construct});
    constructPlaced(*character);
    return character;
}

void SpriteInstance::replaceDisplayObject(const PlacedSymbol& symbol, const Placement& placement)
{
    CharacterDef* definition = findSymbol(symbol.id);
    if (!definition)
        return logError("sprite::replaceDisplayObject(): unknown cid = %d\n", symbol.id);
    if (Character* character = createPlacedCharacter(*definition, symbol.id))
    {
        attachDisplayObject(*character, symbol.name, placement);
        constructPlaced(*character);
    }
}

bool SpriteInstance::restorePreviousPlacement(int frame, int depth, int id)
{
    // The moves since the placement, the latest first, and then the placement itself.
    std::vector<ExecuteTag*> history;
    while (--frame >= 0)
    {
        const TagList tags = m_definition->getPlaylist(frame);
        for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag)
        {
            if ((*tag)->getDepth() != depth)
                continue;
            const uint32_t key = (*tag)->getDepthIdOfReplaceOrAddTag();
            if (key == makePlacementKey(depth, id))
            {
                (*tag)->executeState(*this);
                std::for_each(history.rbegin(), history.rend(),
                              [this](ExecuteTag* move) { move->executeState(*this); });
                return true;
            }
            if (key == kNoPlacementKey)
                history.push_back(tag->get());
        }
    }
    return false;
}

void SpriteInstance::removeDisplayObjectByName(const String& name)
{
    removeChild(getDisplayList().findByName(name));
}

SpriteInstance* SpriteInstance::addScriptClip(MovieDefinitionSub& definition, int id, const String& name,
                                              const Placement& placement)
{
    if (!hasRoomForChild())
        return nullptr;
    SpriteInstance* clip = getPlayer()->createSpriteInstance(definition, getRootMovie(), this, id);
    clip->setName(name);
    getDisplayList().addDisplayObject(*clip, placement);
    return clip;
}

SpriteInstance* SpriteInstance::attachMovie(const String& exportName, const String& name, int depth)
{
    auto* definition = objectCast<SpriteDefinition>(findExportedResource(exportName));
    SpriteInstance* clip = definition ? addScriptClip(*definition, kNoId, name, {depth}) : nullptr;
    if (clip)
        clip->doActions(kFirstStepSeconds);
    return clip;
}

SpriteInstance* SpriteInstance::createEmptyMovieClip(const String& name, int depth)
{
    const Ptr<SpriteDefinition> definition = new SpriteDefinition(getPlayer(), nullptr);
    return addScriptClip(*definition, 0, name, {depth});
}

Character* SpriteInstance::createTextField(const String& name, int depth, int x, int y, int width, int height)
{
    if (!hasRoomForChild())
        return nullptr;
    const Ptr<CharacterDef> definition = new EditTextDefinition(getPlayer(), width, height);
    Character* field = definition->createCharacterInstance(this, 0);
    field->setName(name);
    getDisplayList().addDisplayObject(*field, {depth});
    field->setMatrix({.m02 = static_cast<float>(x), .m12 = static_cast<float>(y)});
    return field;
}

SpriteInstance* SpriteInstance::clone(const String& name, int depth)
{
    auto* parent = objectCast<SpriteInstance>(getParent());
    if (!parent)
    {
        logError("can't clone _root\n");
        return nullptr;
    }
    SpriteInstance* copy = parent->addScriptClip(*m_definition, getId() == kNoId ? kNoId : 0, name,
                                                 {.depth = depth, .ratio = getRatio(), .clipDepth = getClipDepth()});
    if (!copy)
        return nullptr;
    copy->m_root = m_root;
    copy->inheritPlacement(*this, {});
    copyCanvasTo(*copy);
    copyTo(*copy);
    return copy;
}

void SpriteInstance::takeMyPlace(DisplayObjectContainer& parent, Character& successor)
{
    parent.attachDisplayObject(successor, getName(),
                               {.depth = getDepth(), .ratio = getRatio(), .clipDepth = getClipDepth()});
    successor.requestFrameStep();
}

Character* SpriteInstance::replaceMe(CharacterDef& definition)
{
    DisplayObjectContainer* parent = toContainer(getParent());
    if (!parent)
    {
        logError("character can't replace _root\n");
        return nullptr;
    }
    Character* successor = definition.createCharacterInstance(parent, 0);
    takeMyPlace(*parent, *successor);
    return successor;
}

SpriteInstance* SpriteInstance::replaceWithMovie(MovieDefImpl& movie)
{
    Root* root = getRoot();
    DisplayObjectContainer* parent = toContainer(getParent());
    if (!root)
        return nullptr;
    if (!parent)
    {
        const Ptr<Root> successor = getPlayer()->createRoot(movie);
        root->handOverTo(*successor);
        return successor->getRootMovie();
    }
    SpriteInstance* clip = getPlayer()->createSpriteInstance(movie, root->getRootMovie(), parent, kNoId);
    takeMyPlace(*parent, *clip);
    clip->runEntryScript();
    return clip;
}

}  // namespace swfplayer
