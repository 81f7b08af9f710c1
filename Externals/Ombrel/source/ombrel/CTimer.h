#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/Timer.h"

namespace ombrel
{

/// The device's handle on the process-wide clocks of Timer.h; all timers show the same time.
class CTimer : public IReferenceCounted
{
public:
    CTimer() { timer::initTimer(); }

    uint64_t getRealTime() const { return timer::getRealTime(); }
    uint32_t getTime() const { return timer::getVirtualTime(); }
    void setTime(uint32_t milliseconds) { timer::setTime(milliseconds); }
    void stop() { timer::stop(); }
    void start() { timer::start(); }
    bool isStopped() const { return timer::isStopped(); }
    void setSpeed(float factor) { timer::setSpeed(factor); }
    float getSpeed() const { return timer::getSpeed(); }
    void tick() { timer::tick(); }
};

}  // namespace ombrel
