#pragma once

#include "dravo/event/CoreEvent.h"

#include <cstdint>

namespace ombrel
{

/// Posted when the window's size has changed. The first one's old size is 0 by 0.
struct CDeviceResizeEvent : dravo::CoreEvent
{
    static inline int s_type = -1;  ///< the framework's id for this event, once a device exists

    int32_t oldWidth = 0;  ///< pixels, like the rest
    int32_t oldHeight = 0;
    int32_t newWidth = 0;
    int32_t newHeight = 0;
};

/// Registered for applications that pass log lines on as events; the engine posts none.
struct CLogEvent : dravo::CoreEvent
{
    static inline int s_type = -1;

    const char* text = nullptr;
    int32_t level = 0;  ///< an E_LOG_LEVEL
};

}  // namespace ombrel
