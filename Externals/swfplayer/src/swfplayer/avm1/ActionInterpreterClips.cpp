// The actions on movie clips and the host. Without a target they only take their operands.

#include "swfplayer/avm1/ActionInterpreter.h"
#include "swfplayer/bitmap/LoadMovie.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Root.h"

#include <cmath>

namespace swfplayer
{

namespace
{

constexpr std::string_view kFsCommandPrefix = "FSCommand:";

/// A label, or a frame index as a number or a text. False when the value is none of these.
bool gotoFrameValue(SpriteInstance& clip, const ASValue& frame)
{
    if (frame.isString() && clip.gotoLabeledFrame(frame.getString()))
        return true;
    if (!(frame.isString() || frame.isNumber()) || std::isnan(frame.toNumber()))
        return false;
    clip.gotoFrame(frame.toInt());
    return true;
}

}  // namespace

SpriteInstance* ActionInterpreter::getTargetClip() const
{
    return objectCast<SpriteInstance>(m_env.getTarget());
}

void ActionInterpreter::controlTimeline(Action action)
{
    const ASValue calledFrame = action == Action::Call ? pop() : ASValue();
    SpriteInstance* clip = getTargetClip();
    if (!clip)
        return;
    switch (action)
    {
    case Action::NextFrame: clip->gotoFrame(clip->getCurrentFrame() + 1); break;
    case Action::PreviousFrame: clip->gotoFrame(clip->getCurrentFrame() - 1); break;
    case Action::GotoFrame: clip->gotoFrame(m_record.readU16()); break;
    case Action::GotoLabel: clip->gotoLabeledFrame(readString()); break;
    case Action::Call: clip->callFrame(calledFrame); break;
    default: clip->setPlayState(action == Action::Play ? PlayState::Play : PlayState::Stop); break;
    }
}

void ActionInterpreter::gotoPoppedFrame()
{
    const bool plays = m_record.readU8() != 0;
    const ASValue frame = pop();
    if (SpriteInstance* clip = getTargetClip(); clip && gotoFrameValue(*clip, frame))
        clip->setPlayState(plays ? PlayState::Play : PlayState::Stop);
}

void ActionInterpreter::getProperty()
{
    const int number = popInt();
    Character* character = objectCast<Character>(m_env.findTarget(pop()));
    push(character ? getPropertyByIndex(*character, number) : ASValue());
}

void ActionInterpreter::setProperty()
{
    const ASValue value = pop();
    const int number = popInt();
    if (auto* character = objectCast<Character>(m_env.findTarget(pop())))
        setPropertyByIndex(*character, number, value);
}

void ActionInterpreter::cloneSprite()
{
    // The compiler has already added the first script depth.
    const auto depth = static_cast<uint16_t>(popInt());
    const String name = pop().toString();
    ASValue source = pop();
    if (!source.to<Character>())
        source = m_env.getVariable(source.toString(), getScopes());
    if (auto* clip = source.to<SpriteInstance>())
        clip->clone(name, depth);
}

void ActionInterpreter::removeSprite()
{
    const auto* character = objectCast<Character>(m_env.findTarget(pop()));
    if (auto* parent = character ? objectCast<SpriteInstance>(character->getParent()) : nullptr)
        parent->removeChild(character);
}

void ActionInterpreter::startDrag()
{
    const ASValue target = pop();
    const bool lockCentre = pop().toBool();
    std::optional<Rect> bounds;
    if (pop().toBool())
    {
        Rect& rect = bounds.emplace();
        for (float* edge : {&rect.yMax, &rect.xMax, &rect.yMin, &rect.xMin})
            *edge = static_cast<float>(popNumber());
    }

    auto* character = objectCast<Character>(m_env.findTarget(target));
    if (!character)
        logError("error: startDrag of invalid target '%s'.\n", target.toString().c_str());
    else if (Root* root = m_player.getRoot())
        root->setDrag(*character, lockCentre, bounds);
}

void ActionInterpreter::endDrag()
{
    if (Root* root = m_player.getRoot(); root && m_env.getTargetCharacter())
        root->clearDrag();
}

void ActionInterpreter::getUrl(bool isOnStack)
{
    ASValue target = isOnStack ? pop() : ASValue();
    const String url = isOnStack ? pop().toString() : readString();
    if (!isOnStack)
        target = readString();

    if (url.view().starts_with(kFsCommandPrefix))
        m_player.sendFsCommand(url.c_str() + kFsCommandPrefix.size(), target.toString().c_str());
    else
        loadMovie(m_env, url.c_str(), target);
}

}  // namespace swfplayer
