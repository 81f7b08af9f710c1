#pragma once

#include "dravo/event/EventReceiver.h"
#include "ombrel/io/IAttributeExchangingObject.h"
#include "ombrel/scene/ITimelineController.h"

namespace ombrel::scene
{

class ISceneNode;

/// Moves the node that it is added to. Times are milliseconds.
class ISceneNodeAnimator : public io::IAttributeExchangingObject, public dravo::EventReceiver
{
public:
    /// Once a frame, with the frame's time step.
    virtual void animateNode(ISceneNode& node, float timeMs) = 0;
    /// Once a frame in the scene manager's timed mode, with the scene time.
    virtual void animateAtTime(float /*timeMs*/) {}
    /// For the copy of a node; null when the copy is to go without.
    virtual boost::intrusive_ptr<ISceneNodeAnimator> createClone() const = 0;

    virtual void onAttach(ISceneNode& /*node*/) {}
    virtual void onDetach(ISceneNode& /*node*/) {}

    /// A camera passes its input events to the animators that ask for them.
    virtual bool isEventReceiverEnabled() const { return false; }
    bool OnEvent(const dravo::CoreEvent&) override { return false; }

    const boost::intrusive_ptr<ITimelineController>& getTimelineController() const { return m_timelineController; }
    virtual void setTimelineController(boost::intrusive_ptr<ITimelineController> controller);
    virtual float getDuration() const { return 0.0f; }

    /// These three go to the timeline controller; without one no clip is found.
    virtual void setCurrentClip(int index);
    virtual int setCurrentClip(std::string_view name);
    virtual int findClip(std::string_view name) const;

private:
    boost::intrusive_ptr<ITimelineController> m_timelineController;
};

}  // namespace ombrel::scene
