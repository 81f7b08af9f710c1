#pragma once

#include <boost/intrusive_ptr.hpp>

namespace ombrel::collada
{
struct SAnimationEvent;
}
namespace ombrel::scene
{
class ISceneNode;
class ISceneNodeAnimator;
}  // namespace ombrel::scene

/// Builds the animation package of a scene file, routes its events to RunAnimationEventCommand() and adds it to the
/// node's animators. Null when the file holds no animation.
boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> AttachAnimationEventCallback(
    boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator>& out, ombrel::scene::ISceneNode& node,
    const char* packageName);

/// Runs an event's command when `userData` is set.
void OnAnimationEvent(const ombrel::collada::SAnimationEvent& event, const void* userData);
/// A command name and its arguments in parentheses, such as "set_shake(0.75,1200)". The first command name that
/// occurs anywhere in the text decides; a text holding none does nothing.
void RunAnimationEventCommand(const char* text);
/// Argument `n`, counted from 1: -1 when the text has no such argument, 0 when it is empty. At most 9 characters of
/// it are read.
float ParseEventArgument(const char* text, int n);

/// Starts the clip of that name. A null name does nothing, an empty one sets only the loop flag; false when the clip
/// does not exist. A negative speed starts at the clip's end.
bool PlayNodeAnimation(ombrel::scene::ISceneNodeAnimator* animator, const char* clipName, bool loop, float speed);
/// False for a negative index.
bool PlayNodeAnimationByIndex(ombrel::scene::ISceneNodeAnimator* animator, int clipIndex, bool loop);
/// The timeline stands exactly on the end of the clip in the direction that it plays.
bool IsNodeAnimationAtEnd(const ombrel::scene::ISceneNodeAnimator* animator);
