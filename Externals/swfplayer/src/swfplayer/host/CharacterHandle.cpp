#include "swfplayer/host/CharacterHandle.h"

#include "swfplayer/core/function/ASEnvironment.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/FlashFX.h"
#include "swfplayer/text/EditTextCharacter.h"

namespace swfplayer
{

void CharacterHandle::set(Character* character)
{
    if (m_character.get() == character && character)
        return;
    const bool recordsPath = character && keepPath;
    m_character = character;
    m_player = recordsPath ? character->getPlayer() : nullptr;
    m_path = recordsPath ? character->getFullPath() : String();
}

Character* CharacterHandle::getCharacter() const
{
    const Character* character = m_character.get();
    if (FlashFX* surface = FlashFX::of(m_player.get()); surface && !(character && character->isOnTimeline()))
        m_character = surface->findCharacter(m_path.c_str());
    return m_character.get();
}

ASValue CharacterHandle::invokeMethod(const char* name, std::span<const ASValue> arguments) const
{
    Character* character = getCharacter();
    return character ? callMethod(*character, name, arguments) : ASValue();
}

ASValue CharacterHandle::invokeMethod(const char* name, std::initializer_list<ASValue> arguments) const
{
    return invokeMethod(name, std::span(arguments));
}

ASValue CharacterHandle::getMember(const char* name) const
{
    auto* clip = objectCast<SpriteInstance>(getCharacter());
    return clip ? clip->getEnvironment()->getVariable(name) : ASValue();
}

ASValue CharacterHandle::getMemberByString(const String& name) const
{
    ASValue value;
    if (Character* character = getCharacter())
        character->getSlotValue(character->findSlot(name), name, value);
    return value;
}

const String& CharacterHandle::getName() const
{
    const Character* character = getCharacter();
    return character ? character->getName() : String::emptyString();
}

std::vector<CharacterHandle> CharacterHandle::getChildren() const
{
    std::vector<CharacterHandle> children;
    if (const auto* clip = objectCast<SpriteInstance>(getCharacter()))
        for (const Ptr<Character>& child : clip->getChildren())
            children.emplace_back(child.get());
    return children;
}

bool CharacterHandle::isEnabled() const
{
    const Character* character = getCharacter();
    return character && character->isEnabled();
}

void CharacterHandle::setVisible(bool visible) const
{
    if (Character* character = getCharacter())
        character->setVisible(visible);
}

void CharacterHandle::setDisplayCallback(DisplayCallback callback, void* userData) const
{
    if (Character* character = getCharacter())
        character->setDisplayCallback(callback, userData);
}

bool CharacterHandle::gotoLabeledFrame(const char* label) const
{
    auto* clip = objectCast<SpriteInstance>(getCharacter());
    if (!clip || !clip->gotoLabeledFrame(label))
        return false;
    clip->setPlayState(PlayState::Play);
    return true;
}

void CharacterHandle::setText(const String& text) const
{
    if (auto* field = objectCast<EditTextCharacter>(getCharacter()))
        field->setTextValue(text, false);
}

void CharacterHandle::refreshText() const
{
    if (auto* field = objectCast<EditTextCharacter>(getCharacter()))
        field->formatText();
}

}  // namespace swfplayer
