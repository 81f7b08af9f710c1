#pragma once

#include "dravo/event/CoreEvent.h"

namespace dravo
{

class EventReceiver
{
public:
    virtual ~EventReceiver() = default;

    /// True when handled: the event goes no further.
    virtual bool OnEvent(const CoreEvent& event) = 0;

    /// A disabled receiver is skipped.
    bool IsEnabled() const { return m_receiverEnabled; }
    void SetEnabled(bool enabled) { m_receiverEnabled = enabled; }

private:
    bool m_receiverEnabled = true;
};

}  // namespace dravo
