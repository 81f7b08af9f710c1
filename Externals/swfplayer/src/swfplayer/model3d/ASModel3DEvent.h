#pragma once

#include "ombrel/scene/ITimelineController.h"
#include "swfplayer/builtins/ASEvent.h"
#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

/// Which animation of a 3D model has reached its end.
struct TimelineEnd
{
    boost::intrusive_ptr<ombrel::scene::ITimelineController> timeline;
    int animatorID = 0;
    int animationID = 0;
};

class ASModel3DEvent final : public Typed<SWFType::Model3DEvent, ASEvent>
{
public:
    static constexpr const char* kTimelineEnd = "timeline_end";

    explicit ASModel3DEvent(Player* player) : Typed(player) {}

    static const NativeClass kClass;

    /// `currentClipIndex` is -1 in an event that was never sent.
    bool getMember(const String& name, ASValue& result) override;

    TimelineEnd end;
};

}  // namespace swfplayer
