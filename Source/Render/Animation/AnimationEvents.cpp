/*
 * Plays clips on scene-node animators and runs the text commands that their animation events
 * carry. An event arrives through the callback installed on attachment; its text is searched for a
 * known command, whose arguments are cut out of the same text and handed to the sound manager, the
 * current camera or the camera services. The playback functions work directly on the animator's
 * timeline controller, and nothing is remembered here between calls.
 */
#include "Render/Animation/AnimationEvents.h"

#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraServices.h"
#include "Sound/SoundManager.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimator.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/ISceneNodeAnimator.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// A longer argument is cut off, not rejected: "123456.7891" is read as "123456.78".
constexpr size_t kMaxArgumentLength = 9;

/// The command names in the order in which they are looked for.
enum class EventCommand
{
    PlaySound,
    SetFovOverride,
    SetShake,
    SetSlowMotion,
    EnableDriftingSmoke,
    Ignored,
};

struct CommandName
{
    const char* name;
    EventCommand command;
};

// The order of this table decides, not the position in the text: "set_shake(1,2) play_sound(x)"
// runs play_sound. Matching is case-sensitive and by substring, so a new name that contains
// another one has to stand before it.
constexpr CommandName kCommands[] = {
    {"play_sound", EventCommand::PlaySound},
    {"set_fov_override", EventCommand::SetFovOverride},
    {"set_shake", EventCommand::SetShake},
    {"set_slow_motion", EventCommand::SetSlowMotion},
    {"enable_driftingSmoke", EventCommand::EnableDriftingSmoke},
    {"Game_PlaySound3D", EventCommand::Ignored},
    {"Game_PlaySoundEvent", EventCommand::Ignored},
    {"SetMusicPlaying", EventCommand::Ignored},
    {"Game_SetAmbientalSound", EventCommand::Ignored},
    {"Game_StartIntroEngineReving", EventCommand::Ignored},
};

/// The text after the first "(" up to the first ")"; to the end when the ")" is missing or comes first.
std::string SoundName(const char* text)
{
    // Without a "(" the text is taken from its beginning, so a bare "play_sound" yields
    // "play_sound" as the sound's name.
    const char* open = std::strchr(text, '(');
    const char* start = open ? open + 1 : text;
    const char* close = std::strchr(text, ')');
    if (!close || close < start)
        return start;
    return std::string(start, close);
}

// The cast rounds towards zero, so 1.9 becomes 1 and a flag argument of 0.5 counts as off.
int Truncated(float value)
{
    return static_cast<int>(value);
}

/// The engine animator keeps the clip's length in whole milliseconds.
void StoreClipLength(ombrel::scene::ISceneNodeAnimator& animator, const ombrel::scene::ITimelineController& timeline,
                     int clip)
{
    // A clip from 100 to 350.7 is stored as 250. Animators of another class are left as they are.
    if (auto* collada = dynamic_cast<ombrel::collada::CSceneNodeAnimator*>(&animator))
        collada->setDuration(static_cast<float>(Truncated(timeline.getClipEnd(clip) - timeline.getClipStart(clip))));
}

}  // namespace

boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> AttachAnimationEventCallback(
    boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator>& out, ombrel::scene::ISceneNode& node,
    const char* packageName)
{
    // Cleared first, so that the caller's pointer does not keep an earlier animator when there is
    // no package name.
    out.reset();
    if (!packageName)
        return nullptr;
    out = ombrel::collada::CColladaDatabase::constructAnimator(packageName);
    // The callback holds a raw pointer because a counted one, stored inside the animator itself,
    // would keep it alive for ever. OnAnimationEvent uses it only as the non-null value that lets
    // the event through.
    if (auto* animator = dynamic_cast<ombrel::collada::CSceneNodeAnimator*>(out.get()))
        animator->setEventsCallback(
            [animator](const ombrel::collada::SAnimationEvent& event) { OnAnimationEvent(event, animator); });
    if (out)
        node.addAnimator(out);
    return out;
}

void OnAnimationEvent(const ombrel::collada::SAnimationEvent& event, const void* userData)
{
    if (userData && event.name)
        RunAnimationEventCommand(event.name);
}

void RunAnimationEventCommand(const char* text)
{
    if (!text)
        return;
    const CommandName* found = nullptr;
    for (const CommandName& entry : kCommands)
        if (std::strstr(text, entry.name))
        {
            found = &entry;
            break;
        }
    if (!found)
        return;

    CameraServices& services = CameraServices::Get();
    switch (found->command)
    {
    case EventCommand::PlaySound: SoundManager::GetInstance().PlaySound(SoundName(text)); break;
    // A missing second argument is read as -1, which is not 0 and therefore switches the flag on.
    case EventCommand::SetFovOverride:
        if (Camera* camera = services.GetCurrentCamera())
            camera->SetFovOverride(ParseEventArgument(text, 1), Truncated(ParseEventArgument(text, 2)) != 0);
        break;
    // The text has the two values in the opposite order to the call: "set_shake(0.75,1200)"
    // becomes SetShake(1200, 0.75).
    case EventCommand::SetShake:
        if (Camera* camera = services.GetCurrentCamera())
            camera->SetShake(Truncated(ParseEventArgument(text, 2)), ParseEventArgument(text, 1));
        break;
    case EventCommand::SetSlowMotion:
        services.StartSlowMotion(Truncated(ParseEventArgument(text, 1)), Truncated(ParseEventArgument(text, 2)),
                                 Truncated(ParseEventArgument(text, 3)), ParseEventArgument(text, 4));
        break;
    case EventCommand::EnableDriftingSmoke:
        services.SetDriftingSmoke(Truncated(ParseEventArgument(text, 1)), ParseEventArgument(text, 2));
        break;
    case EventCommand::Ignored: break;
    }
}

float ParseEventArgument(const char* text, int n)
{
    if (!text || n < 1)
        return -1.0f;
    int separators = 0;
    const char* cursor = text;
    for (; *cursor; ++cursor)
    {
        // The first separator is the "(" and the later ones are commas, so a comma before the
        // parenthesis does not count. In "set_shake(0.75,1200)", n = 2 stops at the comma and
        // reads 1200. A ")" does not end the search.
        const bool separator = separators == 0 ? *cursor == '(' : *cursor == ',';
        if (separator && ++separators == n)
            break;
    }
    if (!*cursor)
        return -1.0f;
    ++cursor;
    std::string argument;
    while (*cursor && *cursor != ')' && *cursor != ',' && argument.size() < kMaxArgumentLength)
        argument.push_back(*cursor++);
    // Text that is not a number also gives 0, so the caller cannot tell it from a written 0.
    return static_cast<float>(std::atof(argument.c_str()));
}

bool PlayNodeAnimation(ombrel::scene::ISceneNodeAnimator* animator, const char* clipName, bool loop, float speed)
{
    // Tested before the animator, so a null name succeeds even when there is no animator.
    if (!clipName)
        return true;
    if (!animator || !animator->getTimelineController())
        return false;
    ombrel::scene::ITimelineController& timeline = *animator->getTimelineController();
    if (!*clipName)
    {
        timeline.setLooping(loop);
        return true;
    }
    const int clip = timeline.findClip(clipName);
    if (clip < 0)
        return false;
    animator->setCurrentClip(clipName);
    timeline.setSpeed(speed);
    timeline.setTime(speed < 0.0f ? timeline.getClipEnd(clip) : timeline.getClipStart(clip));
    StoreClipLength(*animator, timeline, clip);
    timeline.setLooping(loop);
    return true;
}

// Unlike the version by name, this one keeps the timeline's speed and begins at the clip's start
// even when that speed is negative. Only negative indices are rejected here, so the caller has to
// stay below the clip count.
bool PlayNodeAnimationByIndex(ombrel::scene::ISceneNodeAnimator* animator, int clipIndex, bool loop)
{
    if (clipIndex < 0 || !animator || !animator->getTimelineController())
        return false;
    ombrel::scene::ITimelineController& timeline = *animator->getTimelineController();
    animator->setCurrentClip(clipIndex);
    timeline.setTime(timeline.getClipStart(clipIndex));
    StoreClipLength(*animator, timeline, clipIndex);
    timeline.setLooping(loop);
    return true;
}

bool IsNodeAnimationAtEnd(const ombrel::scene::ISceneNodeAnimator* animator)
{
    if (!animator || !animator->getTimelineController())
        return false;
    const ombrel::scene::ITimelineController& timeline = *animator->getTimelineController();
    const int clip = timeline.getCurrentClip();
    // A speed of 0 is treated like a backward one, with the clip's start as its end. The
    // comparison below has no tolerance: 99.9 is not the end of a clip that ends at 100.
    const float end = timeline.getSpeed() > 0.0f ? timeline.getClipEnd(clip) : timeline.getClipStart(clip);
    return timeline.getTime() == end;
}
