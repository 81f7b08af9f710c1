/*
 * Turns events into bytes or a line of text and back. Both forms begin with the type and flags;
 * VisitRecord then picks the record for that type, and its Transfer function passes the fields to
 * the archive in a fixed order. As reading and writing share this order, changing it changes both
 * forms at once. Devices travel as indices and positions as fractions of the window, so a record
 * does not depend on pointers or screen size.
 */
#include "dravo/event/AppEventSerializer.h"

#include "dravo/app/App.h"
#include "dravo/core/ByteArray.h"
#include "dravo/core/Clock.h"
#include "dravo/core/Globals.h"
#include "dravo/input/InputManager.h"

#include <sstream>

namespace dravo
{
namespace
{

// An archive moves a list of numbers in one direction, so that one field list serves all four forms.

struct BinaryOut
{
    ByteArrayWriter& writer;
    // The final true is the answer, whatever the writes return.
    bool operator()(auto&... values) { return (writer.Write(values), ..., true); }
};

struct BinaryIn
{
    ByteArrayReader& reader;
    // Stops at the first field that cannot be read.
    bool operator()(auto&... values) { return (reader.Read(values) && ...); }
};

struct TextOut
{
    std::ostream& stream;
    // The space goes before each value, so the fields can follow the header directly.
    bool operator()(auto&... values) { return ((stream << ' ' << values), ..., true); }
};

struct TextIn
{
    std::istream& stream;
    // After a failure the stream ignores further extraction, so one test at the end is enough.
    bool operator()(auto&... values) { return static_cast<bool>((stream >> ... >> values)); }
};

InputManager& Inputs()
{
    return GetGlobals()->GetInputManager();
}

template <class Archive, class Enum>
bool TransferCode(Archive& archive, Enum& code)
{
    // When writing, the number comes back unchanged; when reading, the archive replaces it.
    int32_t number = code;
    const bool ok = archive(number);
    code = static_cast<Enum>(number);
    return ok;
}

/// `only` is the device of an event type that just one device sends.
template <class Archive>
bool TransferDevice(Archive& archive, InputEvent& event, InputDevice* only = nullptr)
{
    int32_t index = Inputs().GetControllerIndex(event.device);
    const bool ok = archive(index);
    event.device = only ? only : &Inputs().GetController(index);
    // The time is not transferred: a record that is read gets the time of its arrival.
    event.timeMs = GetMilliseconds();
    return ok;
}

template <class Archive>
bool TransferPosition(Archive& archive, PixelPosition& position)
{
    const App* app = App::GetInstance();
    // Pixel (320, 480) in a window of 640 x 960 travels as 0.5 0.5 and becomes (640, 960) in one
    // of 1280 x 1920. Without an App both directions give zero.
    Point fraction = app ? app->PixelToNormalized(position) : Point{};
    const bool ok = archive(fraction.x, fraction.y);
    position = app ? app->NormalizedToPixel(fraction) : PixelPosition{};
    return ok;
}

bool Transfer(auto& archive, OrientationEvent& event)
{
    return TransferCode(archive, event.value);
}

bool Transfer(auto& archive, SystemEvent& event)
{
    return TransferCode(archive, event.code);
}

bool Transfer(auto& archive, MouseEvent& event)
{
    return TransferDevice(archive, event, &Inputs().GetMouse()) && archive(event.button) &&
           TransferPosition(archive, event.position) && archive(event.wheelDelta);
}

bool Transfer(auto& archive, KeyEvent& event)
{
    // The archive needs a variable of fixed width to refer to, so the code goes through 16 bits.
    auto code = static_cast<uint16_t>(event.keyCode);
    const bool ok =
        TransferDevice(archive, event, &Inputs().GetKeyboard()) && archive(code, event.keyIndex, event.modifiers);
    event.keyCode = code;
    return ok;
}

bool Transfer(auto& archive, SensorEvent& event)
{
    return TransferDevice(archive, event) && archive(event.stick, event.x, event.y, event.z);
}

bool Transfer(auto& archive, TouchEvent& event)
{
    return TransferDevice(archive, event) && archive(event.surface, event.touchId) &&
           TransferPosition(archive, event.position);
}

/// Calls `visit` with an empty record of the type. False when the type has no outside form.
bool VisitRecord(int type, auto visit)
{
    if (type == AET_ORIENTATION)
        return visit(OrientationEvent{});
    if (type == AET_SYSTEM)
        return visit(SystemEvent{});
    // The range tests rely on the order of the enumerators: a type inserted between the bounds is
    // treated as this record.
    if (type >= IET_MOUSE_BTN_DOWN && type <= IET_MOUSE_WHEEL)
        return visit(MouseEvent{});
    if (type == IET_KEY_PRESSED || type == IET_KEY_RELEASED)
        return visit(KeyEvent{});
    if (type >= IET_GAMEPAD_SENSOR_STICK_CHANGED && type <= IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED)
        return visit(SensorEvent{});
    if (type >= IET_TOUCHPAD_BEGAN && type <= IET_TOUCHPAD_ENDED)
        return visit(TouchEvent{});
    return false;
}

// The archive is passed by value but holds a reference, so writing goes on right after the header.
bool WriteFields(auto archive, const CoreEvent& event)
{
    return VisitRecord(event.type, [&](auto record) {
        // Transfer alters its record, so it works on a copy and leaves the caller's event as it
        // was.
        record = event.As<decltype(record)>();
        return Transfer(archive, record);
    });
}

std::optional<CoreEvent::DataType> ReadFields(auto archive, const CoreEvent& header)
{
    std::optional<CoreEvent::DataType> result;
    VisitRecord(header.type, [&](auto record) {
        // The header has already been read, and Transfer does not fill these two.
        record.type = header.type;
        record.flags = header.flags;
        if (Transfer(archive, record))
            result.emplace(record);
        // The visit's answer is not used here; a failed transfer shows as an empty result.
        return true;
    });
    return result;
}

const char* FlagsName(uint16_t flags)
{
    constexpr const char* kNames[] = {"none", "external", "posted", "external+posted"};
    return flags < std::size(kNames) ? kNames[flags] : "unknown";
}

void WriteDisplayFields(std::ostream& stream, const DisplayEvent& event)
{
    stream << ' ' << static_cast<char>(event.kind) << ' ' << event.chosenMode << ' ' << event.screen;
    // The count is capped, so that a larger one cannot lead past the array.
    for (const auto& mode : std::span(event.modes, std::min<size_t>(event.modeCount, DisplayEvent::kMaxModes)))
        stream << ' ' << mode.width << ' ' << mode.height;
}

}  // namespace

bool AppEventSerializer::Write(ByteArrayWriter& writer, const CoreEvent& event) const
{
    BinaryOut archive{writer};
    // A dry visit comes first, so an event without an outside form writes nothing, not even its
    // header.
    const bool hasForm = VisitRecord(event.type, [](auto) { return true; });
    return hasForm && archive(event.type, event.flags) && WriteFields(archive, event);
}

std::optional<CoreEvent::DataType> AppEventSerializer::Read(ByteArrayReader& reader) const
{
    BinaryIn archive{reader};
    CoreEvent header;
    return archive(header.type, header.flags) ? ReadFields(archive, header) : std::nullopt;
}

std::string AppEventSerializer::WriteLine(const CoreEvent& event)
{
    std::ostringstream line;
    line << GetEventTypeName(event.type) << ' ' << event.type << ' ' << FlagsName(event.flags) << ' ' << event.flags;
    // Display fields are written by a function of their own, which has no counterpart for reading.
    if (event.type == AET_DISPLAY)
        WriteDisplayFields(line, event.As<DisplayEvent>());
    else
        WriteFields(TextOut{line}, event);
    return line.str() + '\n';
}

std::optional<CoreEvent::DataType> AppEventSerializer::ReadLine(const std::string& line)
{
    std::istringstream stream(line);
    TextIn archive{stream};
    std::string typeName;
    std::string flagsName;
    CoreEvent header;
    // The two names are for human readers: they must be present but are dropped, and the numbers
    // decide.
    return archive(typeName, header.type, flagsName, header.flags) ? ReadFields(archive, header) : std::nullopt;
}

}  // namespace dravo
