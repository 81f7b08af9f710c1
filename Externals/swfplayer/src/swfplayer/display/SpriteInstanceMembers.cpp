// What scripts and the host see of a movie clip: its members, handlers and variables.

#include "swfplayer/as3/ASFrameLabel.h"
#include "swfplayer/as3/ASGraphics.h"
#include "swfplayer/as3/FiltersPackage.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/builtins/geom/ASTransform.h"
#include "swfplayer/core/function/ASFunction.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/display/TransformBlock.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/movie/MovieDefImpl.h"

#include <cstdio>

namespace swfplayer
{

namespace
{

constexpr std::string_view kButtonHandlers[] = {"onKeyPress", "onRelease",        "onDragOver", "onDragOut",
                                                "onPress",    "onReleaseOutside", "onRollOut",  "onRollOver"};

const String& getEnterFrameType()
{
    static const String kEnterFrame = "enterFrame";
    return kEnterFrame;
}

float toFiniteFloat(const ASValue& value)
{
    return finiteOrZero(static_cast<float>(value.toNumber()));
}

}  // namespace

uint32_t SpriteInstance::getBytesLoaded() const
{
    const auto* movie = objectCast<MovieDefImpl>(m_definition.get());
    return movie ? movie->getLoadedBytes() : 0;
}

uint32_t SpriteInstance::getBytesTotal() const
{
    const auto* movie = objectCast<MovieDefImpl>(m_definition.get());
    return movie ? movie->getFileBytes() : 0;
}

bool SpriteInstance::getStandardMember(StandardMember id, ASValue& result)
{
    switch (id)
    {
    case StandardMember::CurrentFrame: result = m_currentFrame + 1; return true;
    case StandardMember::TotalFrames: result = getFrameCount(); return true;
    case StandardMember::FramesLoaded: result = getFramesLoaded(); return true;
    case StandardMember::Enabled: result = m_enabled; return true;
    case StandardMember::Transform: result = &getTransformObject(); return true;
    case StandardMember::Graphics: result = &getGraphics(); return true;
    case StandardMember::Filters: result = m_scriptObjects[FilterArray].get(); return true;
    case StandardMember::CurrentLabel: result = getCurrentLabel(); return true;
    case StandardMember::CurrentLabels: result = &m_definition->getFrameLabels(); return true;
    case StandardMember::Fov:
        if (getRoot())
            result = getRoot()->getFieldOfView();
        return getRoot() != nullptr;
    default: return DisplayObjectContainer::getStandardMember(id, result);
    }
}

bool SpriteInstance::setStandardMember(StandardMember id, const ASValue& value)
{
    switch (id)
    {
    case StandardMember::Enabled: m_enabled = value.toBool(); return true;
    case StandardMember::Transform:
        if (auto* transform = value.to<ASTransform>())
            setTransform(*transform);
        return true;
    case StandardMember::Filters:
        if (auto* filters = value.to<ASArray>())
            setFilters(*filters);
        return true;
    case StandardMember::Fov:
        if (getRoot())
            getRoot()->setFieldOfView(toFiniteFloat(value));
        return true;

    // These three are stored as ordinary members as well, which is how they are read.
    case StandardMember::CameraDistanceSort: getTransformBlock().sortsByDistance = value.toBool(); return false;
    case StandardMember::ReflectionDistance:
    case StandardMember::ReflectionAlpha: {
        TransformBlock& block = getTransformBlock();
        block.hasReflection = true;
        (id == StandardMember::ReflectionAlpha ? block.reflectionAlpha : block.reflectionDistance) =
            toFiniteFloat(value);
        return false;
    }
    default: return DisplayObjectContainer::setStandardMember(id, value);
    }
}

/// The last label at or before the current frame.
ASValue SpriteInstance::getCurrentLabel()
{
    ASValue current;
    for (const ASValue& element : m_definition->getFrameLabels().getElements())
        if (const auto* label = element.to<ASFrameLabel>(); label && label->getFrame() <= m_currentFrame)
            current = label->getName();
    return current;
}

ASTransform& SpriteInstance::getTransformObject()
{
    Ptr<ASObject>& object = m_scriptObjects[TransformObject];
    if (object)
        static_cast<ASTransform&>(*object).refresh();
    else
        object = new ASTransform(getPlayer(), *this);
    return static_cast<ASTransform&>(*object);
}

void SpriteInstance::setTransform(ASTransform& source)
{
    // Storing the matrix and the colour transform in the clip's own object applies them.
    if (&source != m_scriptObjects[TransformObject])
        source.copyTo(getTransformObject());
    else
        for (const char* name : {"matrix", "colorTransform"})
            source.writeMember(name, source.readMember(name));

    for (const ASTransform::Member3D& member : ASTransform::kMembers3D)
        if (ASValue value; source.getMember(member.name, value))
            setStandardMember(member.id, value);
}

void SpriteInstance::setFilters(ASArray& filters)
{
    setEffect({.filters = collectFilters(filters)});
    m_scriptObjects[FilterArray] = &filters;
}

bool SpriteInstance::getMember(const String& name, ASValue& result)
{
    if (Character* child = getDisplayList().findByName(name))
    {
        result = child;
        return true;
    }
    return ASObject::getMember(name, result) || getBuiltinMember(BuiltinTable::MovieClip, name, &result);
}

void SpriteInstance::onMemberSet(const String& name, const ASValue&)
{
    const bool isAs3 = getPlayer()->isAs3();
    if (isAs3 ? name == getEnterFrameType() : name == "onEnterFrame")
    {
        m_hasEnterFrame = true;
        requestFrameStep();
    }
    else if (isAs3 ? name.view().starts_with("mouse") : std::ranges::count(kButtonHandlers, name.view()) > 0)
    {
        setMouseEnabled(true);
    }
}

bool SpriteInstance::onEvent(const EventId& event)
{
    const Ptr<SpriteInstance> held = this;
    if (getPlayer()->isAs3())
    {
        if (event.id == EventId::EnterFrame)
            raiseEvent(getEnterFrameType());
        return false;
    }

    const String& name = getEventName(event);
    const ASValue handler = readMember(name);
    if (!handler.isFunction())
        return false;
    ASEnvironment& env = *getEnvironment();
    const int stackSize = env.stack.size();
    env.pushArguments(event.arguments);
    call_method(handler, &env, this, static_cast<int>(event.arguments.size()), env.topIndex(), name.c_str());
    env.stack.truncate(stackSize);
    return true;
}

bool SpriteInstance::canHandleMouseEvent() const
{
    return m_enabled && (isMouseEnabled() || getName().view().starts_with("btn"));
}

bool SpriteInstance::onKeyPress()
{
    ASValue handler;
    return readMember("onKeyPress", handler);
}

void SpriteInstance::enumerate(Array<ASValue>& names)
{
    Character::enumerate(names);
    for (const Ptr<Character>& child : getChildren())
        if (!child->getName().empty())
            names.push_back(child->getName());
}

void SpriteInstance::setVariable(const char* path, const char* text)
{
    if (!path)
        logError("error: NULL path_to_var passed to setVariable()\n");
    else if (!text)
        logError("error: NULL passed to setVariable('%s', NULL)\n", path);
    else
        getEnvironment()->setVariable(path, text);
}

void SpriteInstance::setVariable(const char* path, const char16_t* text)
{
    setVariable(path, text ? String::fromUTF16(text).c_str() : nullptr);
}

String SpriteInstance::getVariable(const char* path)
{
    return getEnvironment()->getVariable(path).getString();
}

void SpriteInstance::setDisplayCallbackByPath(const char* path, DisplayCallback callback, void* userData)
{
    if (auto* character = getEnvironment()->getVariable(path).to<Character>())
        character->setDisplayCallback(callback, userData);
}

void SpriteInstance::dump(const String& indentation) const
{
    const String deeper = String(indentation).append("  ");
    std::printf("%s*** movieclip 0x%p ***\n", deeper.c_str(), static_cast<const void*>(this));
    ASObject::dump(deeper);
    getDisplayList().dump(deeper);
}

}  // namespace swfplayer
