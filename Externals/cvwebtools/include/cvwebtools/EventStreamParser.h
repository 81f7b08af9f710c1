#pragma once

#include "cvwebtools/Result.h"
#include "cvwebtools/ServerEvent.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace cvwebtools
{

/// Cuts the bytes of a "text/event-stream" body into events, incrementally: an event may arrive split over any
/// number of blocks. Lines end with LF, CR or CR LF; a blank line ends an event.
class EventStreamParser
{
public:
    /// Feeds one byte. Busy when a finished event has no data; InvalidArgument never reaches the caller.
    Result PutChar(char c);
    /// Drops the collected fields, the queued events and the current line.
    void Reset();

    /// The completed events, oldest first.
    const std::deque<ServerEvent>& GetEvents() const { return m_events; }
    /// Takes every completed event out of the queue.
    std::vector<ServerEvent> TakeEvents();

private:
    Result ProcessLine();
    Result AddFieldLine(const std::string& line);
    Result DispatchEvent();

    std::vector<std::pair<std::string, std::string>> m_fields;  ///< of the event being collected
    std::string m_line;
    std::deque<ServerEvent> m_events;
    char m_pendingLineEnd = 0;  ///< '\n' or '\r' when the last byte ended a line not yet processed
};

}  // namespace cvwebtools
