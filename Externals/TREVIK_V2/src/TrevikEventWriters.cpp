/*
 * Writes events to a file as records of a size, a checksum and a serialized message. The three
 * Serialize methods take an event as typed values, as JSON or as an error code with a reason. Each
 * holds its own mutex, stops early when recording is off or the file is full, lets FillAutomatic
 * set the common fields, adds the parameters and passes the message to WriteRecord. A written
 * event is flushed and then logged through LogWritten. Values are stored by position without
 * names, so their order must match the one that RebuildEvent uses when reading.
 */
#include "trevik/TrevikEventWrapper.h"

#include "TrevikEvents.pb.h"
#include "trevik/Crc32.h"
#include "trevik/TrackingManager.h"
#include "trevik/TrevikWriter.h"

#include <host/Clock.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace trevik
{
namespace
{

constexpr int kLogSerialize = 14;
constexpr int kLogEvent = 1;

/// Holds a writer's mutex when it was free; a held mutex makes the writer fail at once.
class TryHold
{
public:
    // Only a result of 1 counts as locked, and the destructor unlocks just in that case, so a
    // failed attempt does not release a mutex held by another call.
    explicit TryHold(cvwebtools::Mutex& mutex) : m_mutex(mutex), m_held(mutex.TryLock() == 1) {}
    ~TryHold()
    {
        if (m_held)
            m_mutex.Unlock();
    }
    bool Held() const { return m_held; }

private:
    cvwebtools::Mutex& m_mutex;
    bool m_held;
};

/// True when the file has reached its cap; the event is then dropped and counted.
bool StoreIsFull(std::fstream& file, TrackingManager& manager)
{
    // The size is tested before writing, so a record begun just below the cap may end beyond it. A
    // failed stream gives -1 here and counts as not full; the write that follows then fails and is
    // handled by the caller.
    const std::streamoff size = file.tellp();
    if (size < kMaxWriteEventsBytes)
        return false;
    manager.CountDroppedEvent();
    return true;
}

uint32_t WallClockSeconds()
{
    return static_cast<uint32_t>(host::CalendarSeconds());
}

/// The lenient number rule of stored batch stamps: numbers convert, reals truncate, flags give 0 or 1, else 0.
uint32_t LenientUInt(const Json::Value& value)
{
    switch (value.type())
    {
    // Negative integers wrap: -1 becomes 4294967295.
    case Json::intValue: return static_cast<uint32_t>(value.asInt64());
    case Json::uintValue: return static_cast<uint32_t>(value.asUInt64());
    case Json::realValue: {
        const double d = value.asDouble();
        // The test is written as a negation so that NaN also gives 0. The way through int64_t
        // keeps negative reals defined: -1.5 truncates to -1 and then wraps to 4294967295.
        if (!(d > -4294967296.0 && d < 4294967296.0))
            return 0;
        return static_cast<uint32_t>(static_cast<int64_t>(d));
    }
    case Json::booleanValue: return value.asBool() ? 1 : 0;
    default: return 0;
    }
}

/// The lenient flag rule: a non-zero number, a non-empty text, array or object is true.
bool LenientBool(const Json::Value& value)
{
    switch (value.type())
    {
    case Json::intValue:
    case Json::uintValue: return value.asUInt64() != 0;
    case Json::realValue: return value.asDouble() != 0.0;
    case Json::booleanValue: return value.asBool();
    // Only emptiness counts, so the texts "0" and "false" are both true.
    case Json::stringValue: return !value.asString().empty();
    case Json::arrayValue:
    case Json::objectValue: return !value.empty();
    default: return false;
    }
}

/// A JSON "ts" text: empty, "0…" or "INSERT_TS_HERE" keep the automatic time; leading digits replace it;
/// anything else gives 0.
void ApplyTimeText(const std::string& text, TrevikEvents::Event& event)
{
    if (text == "INSERT_TS_HERE")
        return;
    // The zeroed buffer and the limit of 31 copied characters guarantee a terminator for the digit
    // loop below.
    char buffer[32] = {};
    std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
    if (buffer[0] == '\0' || buffer[0] == '0')
        return;
    if (buffer[0] < '1' || buffer[0] > '9')
    {
        event.set_ts(0);
        return;
    }
    // Reading stops at the first character that is no digit, so "1700000000abc" gives 1700000000.
    // The 32-bit sum wraps on larger numbers: "4294967297" gives 1.
    uint32_t ts = 0;
    for (const char* p = buffer; *p >= '0' && *p <= '9'; ++p)
        ts = ts * 10u + static_cast<uint32_t>(*p - '0');
    event.set_ts(ts);
}

// Each item is expected to end with a comma, and the closing bracket takes the place of the last
// one: "1,2," becomes "[1,2]".
std::string CloseLogArray(std::string items)
{
    if (items.empty())
        return "[]";
    items.back() = ']';
    return "[" + items;
}

}  // namespace

TrevikEventWrapper* TrevikEventWrapper::GetInstance()
{
    // The static is initialized once even if the first calls come from several threads. Only the
    // pointer is static, so no destructor runs for the object at exit.
    static TrevikEventWrapper* instance = new TrevikEventWrapper();
    return instance;
}

// The lookup is repeated on each call until it finds a manager, so an early null is not
// remembered.
TrackingManager* TrevikEventWrapper::Manager()
{
    if (!m_manager)
        m_manager = TrackingManager::FindInstance();
    return m_manager;
}

// Runs before the caller overrides any of these fields. A token is requested on each call, also
// for an event whose write then fails.
void TrevikEventWrapper::FillAutomatic(TrevikEvents::Event& event, TrackingManager& manager)
{
    const TimeData& time = manager.Time();
    event.set_token(manager.NextToken());
    event.set_ts(WallClockSeconds());
    event.set_connectivity(manager.IsOffline());
    // Game time rounds up to whole seconds: 0 stays 0 and 1500 ms give 2.
    event.set_gt(static_cast<int32_t>((static_cast<uint64_t>(time.gameTimeMs) + 999u) / 1000u));
    event.set_sts(static_cast<int32_t>(manager.GetServerTimeStamp()));
    event.set_ses_id(time.sessionNumber);
    if (time.lastSessionStartMs < time.lastUpTimeMs)
        event.set_ses_t(static_cast<uint32_t>((time.lastUpTimeMs - time.lastSessionStartMs + 999) / 1000));
    else
        event.set_ses_t(1);
    // Without a version the field stays unset, which lets RebuildEvent fall back to its default.
    if (!manager.GetGameVersion().empty())
        event.set_ver(manager.GetGameVersion());
}

// The layout must stay the one that ReadEvent expects: the size first, then a checksum over the
// payload alone, then the payload. Partial serialization does not check for required fields;
// ReadEvent does so after parsing.
bool TrevikEventWrapper::WriteRecord(const TrevikEvents::Event& event, std::fstream& file)
{
    const std::string payload = event.SerializePartialAsString();
    const uint32_t size = static_cast<uint32_t>(payload.size());
    const uint32_t crc = Crc32(payload.data(), payload.size());
    uint8_t header[kRecordHeaderSize];
    for (int i = 0; i < 4; ++i)
    {
        // The lowest byte goes first: a size of 300 is stored as 2C 01 00 00.
        header[i] = static_cast<uint8_t>(size >> (8 * i));
        header[4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    file.write(reinterpret_cast<const char*>(header), 4);
    file.write(reinterpret_cast<const char*>(header) + 4, 4);
    file.write(payload.data(), static_cast<std::streamsize>(payload.size()));
    // A failed write marks the stream and makes the later ones do nothing, so one check at the end
    // covers all three.
    return !file.fail() && !file.bad();
}

// Must run after Manager() has succeeded, since it uses m_manager directly. The first entry of
// Auto is 1 when online and 0 when offline, the reverse of the stored connectivity field.
void TrevikEventWrapper::LogWritten(const TrevikEvents::Event& event, const std::string& logArray)
{
    std::ostringstream line;
    line << "\"Data\":{\"data\":" << logArray << ",\"type\":" << event.type()
         << ",\"token\":" << static_cast<uint32_t>(event.token()) << ",\"ts\":" << static_cast<uint32_t>(event.ts())
         << ",\"Auto\":[" << (event.connectivity() ? 0 : 1) << "," << static_cast<uint32_t>(event.gt()) << ","
         << static_cast<uint32_t>(event.sts()) << "," << event.ses_id() << "," << event.ses_t() << ",\""
         << (event.has_ver() ? event.ver() : "") << "\"]}";
    // The text goes through "%s" because a percent sign in an event value would otherwise be taken
    // as a format directive.
    m_manager->Log(kLogEvent, "%s", line.str().c_str());
}

// Returns 1 when the event was written or recording is off, and 0 otherwise. The caller must pass
// the values in the byte order of their parameter names, with the count of a batch event at its
// own place in that order, because the reader pairs them by position.
int32_t TrevikEventWrapper::SerializeEvent(int32_t eventId, int32_t count, const EventValue* values, std::fstream& file)
{
    TryHold hold(m_valuesWriteMutex);
    if (!hold.Held())
        return 0;
    TrackingManager* manager = Manager();
    if (!manager)
        return 0;
    // Tested before the file is touched, so this method does not open it while recording is off.
    if (manager->IsRecordingOff())
        return 1;
    if (!file.is_open() && !manager->OpenWriteEventsFile())
    {
        manager->ReportError(ErrorCode::WriteFileOpen, 0, "event:%d,v:%.128s", eventId,
                             manager->GetGameVersion().c_str());
        return 0;
    }
    // A null pointer is accepted with a count of 0, which gives an event without parameters.
    if (count < 0 || (count > 0 && !values))
        return 0;
    if (StoreIsFull(file, *manager))
        return 0;
    manager->Log(kLogSerialize, "[GEW]serialize started.");

    TrevikEvents::Event event;
    event.set_type(eventId);
    FillAutomatic(event, *manager);
    std::ostringstream items;
    for (int32_t i = 0; i < count; ++i)
    {
        const EventValue& value = values[i];
        TrevikEvents::Parameters* entry = event.add_params();
        switch (value.GetType())
        {
        case EventValue::Text:
            // A null text is stored as an empty one, so the entry still holds a value.
            entry->set_string_value(value.AsText() ? value.AsText() : "");
            items << "\"" << (value.AsText() ? value.AsText() : "") << "\"";
            break;
        case EventValue::Float:
            entry->set_float_value(value.AsFloat());
            items << value.AsFloat();
            break;
        case EventValue::Double:
            entry->set_double_value(value.AsDouble());
            items << value.AsDouble();
            break;
        case EventValue::Int32:
            entry->set_int_value(value.AsInt32());
            items << value.AsInt32();
            break;
        case EventValue::UInt32:
            entry->set_uint_value(value.AsUInt32());
            items << value.AsUInt32();
            break;
        case EventValue::Int64:
            entry->set_int64_value(value.AsInt64());
            items << value.AsInt64();
            break;
        case EventValue::UInt64:
            entry->set_uint64_value(value.AsUInt64());
            items << value.AsUInt64();
            break;
        case EventValue::Bool:
            entry->set_bool_value(value.AsBool());
            items << (value.AsBool() ? 1 : 0);
            break;
        }
        items << ",";
    }

    if (!WriteRecord(event, file))
    {
        // The state is saved before clear resets it, so that the report can include it.
        const int state = static_cast<int>(file.rdstate());
        file.clear();
        manager->ReportError(ErrorCode::WriteFailed, 0, "event:%d,err=%d", eventId, state);
        manager->Log(kLogSerialize, "[GEW]serialize failed.");
        return 0;
    }
    manager->Log(kLogSerialize, "[GEW]serialize success.");
    // Pushes the record out of the stream buffer at once, so it does not wait there for later
    // events.
    file.flush();
    LogWritten(event, CloseLogArray(items.str()));
    return 1;
}

// The event time is settled in three steps, each overriding the one before: the automatic value,
// the ts in auto_trevik_params and a ts text at the top level. The results are those of
// SerializeEvent, and JSON without a data object gives 0 before the manager is looked up.
int32_t TrevikEventWrapper::SerializeEventJson(int32_t eventId, const Json::Value& json, std::fstream& file)
{
    TryHold hold(m_jsonWriteMutex);
    if (!hold.Held())
        return 0;
    if (!json.isObject() || !json.isMember("data") || !json["data"].isObject())
        return 0;
    TrackingManager* manager = Manager();
    if (!manager)
        return 0;
    if (manager->IsRecordingOff())
        return 1;
    if (!file.is_open() && !manager->OpenWriteEventsFile())
    {
        manager->ReportError(ErrorCode::WriteFileOpen, 0, "event:%d,v:%.128s", eventId,
                             manager->GetGameVersion().c_str());
        return 0;
    }
    if (StoreIsFull(file, *manager))
        return 0;
    manager->Log(kLogSerialize, "[GEW]serialize started.");

    TrevikEvents::Event event;
    event.set_type(eventId);
    FillAutomatic(event, *manager);
    if (json.isMember("auto_trevik_params") && json["auto_trevik_params"].isObject())
    {
        // Only the stamps that are present replace automatic values. A null stamp counts as
        // present and gives 0 or false.
        const Json::Value& stamps = json["auto_trevik_params"];
        if (stamps.isMember("ts"))
            event.set_ts(LenientUInt(stamps["ts"]));
        if (stamps.isMember("connectivity"))
            event.set_connectivity(LenientBool(stamps["connectivity"]));
        if (stamps.isMember("gt"))
            event.set_gt(static_cast<int32_t>(LenientUInt(stamps["gt"])));
        if (stamps.isMember("sts"))
            event.set_sts(static_cast<int32_t>(LenientUInt(stamps["sts"])));
        if (stamps.isMember("ses_id"))
            event.set_ses_id(LenientUInt(stamps["ses_id"]));
        if (stamps.isMember("ses_t"))
            event.set_ses_t(LenientUInt(stamps["ses_t"]));
    }
    if (json.isMember("ts") && json["ts"].isString())
        ApplyTimeText(json["ts"].asString(), event);

    const Json::Value& data = json["data"];
    std::string items;
    for (const std::string& name : data.getMemberNames())  // ascending byte order
    {
        const Json::Value& value = data[name];
        // The version has its own field and takes no position among the parameters, where it would
        // shift the values after it and upset the count that RebuildEvent compares. A version that
        // is no text is stored in its JSON form, so 12 becomes "12".
        if (name == "ver")
        {
            event.set_ver(value.isString() ? value.asString() : JsonToInlineText(value));
            continue;
        }
        TrevikEvents::Parameters* entry = event.add_params();
        switch (value.type())
        {
        case Json::stringValue:
            entry->set_string_value(value.asString());
            items += "\"" + value.asString() + "\"";
            break;
        case Json::intValue:
            entry->set_int_value(static_cast<int32_t>(value.asInt64()));
            items += JsonToInlineText(value);
            break;
        case Json::uintValue:
            entry->set_uint_value(static_cast<uint32_t>(value.asUInt64()));
            items += JsonToInlineText(value);
            break;
        case Json::realValue:
            entry->set_double_value(value.asDouble());
            items += JsonToInlineText(value);
            break;
        case Json::booleanValue:
            entry->set_bool_value(value.asBool());
            items += JsonToInlineText(value);
            break;
        // Null, arrays and objects are not stored as such; an empty text holds their place so that
        // later values keep their positions. In the log only their comma appears.
        default: entry->set_string_value(""); break;
        }
        items += ",";
    }

    if (!WriteRecord(event, file))
    {
        const int state = static_cast<int>(file.rdstate());
        file.clear();
        manager->ReportError(ErrorCode::WriteFailed, 0, "event:%d,err=%d", eventId, state);
        manager->Log(kLogSerialize, "[GEW]serialize failed.");
        return 0;
    }
    manager->Log(kLogSerialize, "[GEW]serialize success.");
    file.flush();
    LogWritten(event, CloseLogArray(items));
    return 1;
}

// Unlike the other two writers, this one does not open a closed file, and a failed write is only
// logged, not passed to ReportError.
bool TrevikEventWrapper::SerializeErrorEvent(int32_t code, const std::string& reason, std::fstream& file,
                                             int32_t timeSeconds)
{
    TryHold hold(m_errorWriteMutex);
    if (!hold.Held())
        return false;
    TrackingManager* manager = Manager();
    if (!manager)
        return false;
    if (manager->IsRecordingOff())
        return true;
    if (!file.is_open() || StoreIsFull(file, *manager))
        return false;
    manager->Log(kLogSerialize, "[GEW]serialize started.");

    TrevikEvents::Event event;
    event.set_type(kEventError);
    FillAutomatic(event, *manager);
    // A time of 0 keeps the automatic time.
    if (timeSeconds != 0)
        event.set_ts(static_cast<uint32_t>(timeSeconds));
    // The four values follow the byte order of count, error_tracker_id, reason and
    // trevik_revision, the names that ReportReadError uses for the same data, so their order
    // matters to the reader.
    event.add_params()->set_int_value(1);
    event.add_params()->set_int_value(code);
    event.add_params()->set_string_value(reason);
    event.add_params()->set_string_value(kRevision);

    if (!WriteRecord(event, file))
    {
        file.clear();
        manager->Log(kLogSerialize, "[GEW]serialize failed.");
        return false;
    }
    manager->Log(kLogSerialize, "[GEW]serialize success.");
    file.flush();
    LogWritten(event, "[1," + std::to_string(code) + ",\"" + reason + "\",\"" + kRevision + "\"]");
    return true;
}

}  // namespace trevik
