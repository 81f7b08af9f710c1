#pragma once

#include "dravo/event/CoreEvent.h"

#include <optional>
#include <string>

namespace dravo
{

class ByteArrayReader;
class ByteArrayWriter;

/// The two outside forms of an event: binary for the remote link, and a line of text for macros. Devices travel as
/// their index, and positions as fractions of the window. Reading gives nothing for a damaged or unreadable event.
class AppEventSerializer
{
public:
    /// False for a type without a binary form.
    bool Write(ByteArrayWriter& writer, const CoreEvent& event) const;
    std::optional<CoreEvent::DataType> Read(ByteArrayReader& reader) const;

    /// With its line feed.
    static std::string WriteLine(const CoreEvent& event);
    static std::optional<CoreEvent::DataType> ReadLine(const std::string& line);
};

}  // namespace dravo
