/*
 * Exposes to scripts which animator and animation reached its end. Model3D::raiseTimelineEnds
 * fills in the event before sending it, and member reads are answered from that record.
 */
#include "swfplayer/model3d/ASModel3DEvent.h"

namespace swfplayer
{

namespace
{

constexpr NativeConstant kTypes[] = {{"TIMELINE_END", ASModel3DEvent::kTimelineEnd}};

}

constinit const NativeClass ASModel3DEvent::kClass = {
    .name = "Model3DEvent", .base = "flash.events.Event", .creator = createNative<ASModel3DEvent>, .constants = kTypes};

// Names match in any case, and others fall through to the base event.
bool ASModel3DEvent::getMember(const String& name, ASValue& result)
{
    if (name.equalsNoCase("animatorID"))
        result = end.animatorID;
    else if (name.equalsNoCase("animationID"))
        result = end.animationID;
    else if (name.equalsNoCase("currentClipIndex"))
        result = end.timeline ? end.timeline->getCurrentClip() : -1;
    else
        return Typed::getMember(name, result);
    return true;
}

}  // namespace swfplayer
