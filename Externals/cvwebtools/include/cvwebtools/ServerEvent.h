#pragma once

#include <string>

namespace cvwebtools
{

/// One event of a "text/event-stream" reply. Each field has a flag that says whether the event set it.
struct ServerEvent
{
    std::string type;    ///< from "event" lines
    std::string data;    ///< from "data" lines, several joined by a line feed
    std::string id;      ///< from "id" lines
    unsigned retry = 0;  ///< from "retry" lines, in the server's unit (ms)
    bool hasType = false;
    bool hasData = false;
    bool hasId = false;
    bool hasRetry = false;
};

}  // namespace cvwebtools
