/*
 * Reads stored event records back from a file and turns each into the JSON form kept in
 * m_currentEvent. ReadEvent takes one record at m_readOffset, checks its size and checksum, parses
 * the payload and hands it to RebuildEvent, which pairs the stored values with the parameter names
 * from the event's configuration. A record that cannot be used becomes an error event through
 * ReportReadError, so a true result means that m_currentEvent was filled either way. The offset
 * and the token carry over from call to call, while the damaged and end flags are reset at the
 * start of each ReadEvent.
 */
#include "trevik/TrevikEventWrapper.h"

#include "TrevikEvents.pb.h"
#include "trevik/Crc32.h"
#include "trevik/TrackingManager.h"

#include <host/Clock.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <new>
#include <vector>

namespace trevik
{
namespace
{

constexpr const char* kNoVersion = "0.0.0";
constexpr const char* kNotSet = "not set";
constexpr size_t kMaxReasonLength = 255;

// Assembles the value by shifts, so the result does not depend on the byte order of the machine:
// 2C 01 00 00 gives 300. Each byte is widened before its shift, because 0x80 or more shifted by 24
// would not fit a signed int.
uint32_t LittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

/// A stored value as JSON: the first field present wins. False when the entry holds no value.
bool StoredValue(const TrevikEvents::Parameters& entry, Json::Value& out)
{
    if (entry.has_string_value())
        out = entry.string_value();
    else if (entry.has_int_value())
        out = Json::Value(static_cast<Json::Int>(entry.int_value()));
    else if (entry.has_uint_value())
        out = Json::Value(static_cast<Json::UInt>(entry.uint_value()));
    else if (entry.has_double_value())
        out = entry.double_value();
    else if (entry.has_float_value())
        out = static_cast<double>(entry.float_value());
    else if (entry.has_int64_value())
        out = Int64ToJson(entry.int64_value());
    else if (entry.has_uint64_value())
        out = UInt64ToJson(entry.uint64_value());
    else if (entry.has_bool_value())
        out = entry.bool_value();
    else
        return false;
    return true;
}

/// Gives the members of `data`, in their byte order, the stored values from the first.
void MatchValues(Json::Value& data, const TrevikEvents::Event& event)
{
    int index = 0;
    // getMemberNames returns its own list of names, so assigning to data inside the loop does not
    // disturb the iteration.
    for (const std::string& name : data.getMemberNames())
    {
        // With fewer stored values than members, the remaining members keep what they had before,
        // such as the 0 set by RebuildEvent.
        if (index >= event.params_size())
            break;
        Json::Value value;
        if (StoredValue(event.params(index), value))
            data[name] = value;
        // The index advances even when an entry holds no value, so the later values stay paired
        // with their names.
        ++index;
    }
}

}  // namespace

// Moving the offset to the file size makes the next ReadEvent report the end instead of another
// record. Passing false clears the flag but leaves the offset where it is.
void TrevikEventWrapper::SetReadDamaged(bool damaged)
{
    m_readDamaged = damaged;
    if (damaged && m_manager && m_manager->fs >= 1)
        m_readOffset = m_manager->fs;
}

void TrevikEventWrapper::SetReadEnd(bool end)
{
    m_readEnd = end;
    if (end && m_manager && m_manager->fs >= 1)
        m_readOffset = m_manager->fs;
}

// Used when the position of the next record can no longer be known. With a file size below 1 only
// the flag is set, and the offset stays where the caller moved it.
void TrevikEventWrapper::GiveUpReadFile(int32_t fileSize)
{
    m_readDamaged = true;
    if (fileSize >= 1)
        m_readOffset = fileSize;
}

// Fills m_currentEvent with an error event in place of the record that failed. m_manager must
// already be set, which ReadEvent ensures before it reports anything.
void TrevikEventWrapper::ReportReadError(int32_t code, const std::string& version, const char* format, ...)
{
    // vsnprintf cuts a longer reason at 255 characters and still terminates it.
    char reason[kMaxReasonLength + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(reason, sizeof reason, format, arguments);
    va_end(arguments);

    const TimeData& time = m_manager->Time();
    const int64_t upTimeCounter = time.totalDeviceUpTimeDetected;
    const int64_t stamp = m_manager->GetServerTimeStamp();
    // A stamp above kLastStandInSeconds is used as it is. A lower one counts as device up time and
    // is moved onto the last server time: with a last server time of 1700000000 and an up time
    // counter of 400, a stamp of 500 in the lower range gives 1700000100.
    const int64_t sts = stamp > kLastStandInSeconds ? stamp : time.lastServerTime + stamp - upTimeCounter;

    Json::Value data(Json::objectValue);
    data["connectivity"] = m_manager->IsOffline() ? kConnectivityOffline : kConnectivityOnline;
    data["count"] = 1;
    data["count_sb"] = 1;
    data["gt"] = static_cast<Json::Int>(time.gameTimeMs / 1000);
    data["sts"] = static_cast<Json::UInt>(sts);
    data["ver"] = version;
    data["ses_id"] = time.sessionNumber;
    // Session time rounds up to whole seconds and is at least 1: 1 ms gives 1 and 1001 ms give 2,
    // as in FillAutomatic.
    data["ses_t"] = time.lastSessionStartMs < time.lastUpTimeMs
                        ? static_cast<Json::UInt>((time.lastUpTimeMs - time.lastSessionStartMs + 999) / 1000)
                        : 1u;
    data["error_tracker_id"] = code;
    data["trevik_revision"] = kRevision;
    data["reason"] = reason[0] ? reason : "-";

    m_currentEvent["data"] = data;
    // An error event does not use a stored token but takes the one after the last token set: two
    // failures after token 41 get 42 and 43.
    m_token += 1;
    m_currentEvent["token"] = m_token;
    m_currentEvent["ts"] = static_cast<Json::UInt>(host::CalendarSeconds());
    // m_currentEvent is reused between records, so the type left by the previous one has to be
    // removed here, not merely left unset.
    if (code == static_cast<int32_t>(ErrorCode::ReadUnknownEvent) ||
        code == static_cast<int32_t>(ErrorCode::ReadValueCount))
        m_currentEvent.removeMember("type");  // the package passes it over
    else
        m_currentEvent["type"] = std::to_string(kEventError);
}

// Returns false when there is nothing to hand over, and m_currentEvent then keeps its previous
// content. m_readEnd tells the end of the data from a missing manager or an unusable stream.
bool TrevikEventWrapper::ReadEvent(std::string defaultVersion, std::fstream& file)
{
    cvwebtools::ScopedLock hold(m_readMutex);
    m_readDamaged = false;
    m_readEnd = false;
    if (!Manager())
        return false;

    const int32_t fileSize = m_manager->fs;
    if (fileSize >= 1 && m_readOffset >= fileSize)
    {
        m_readEnd = true;
        m_readOffset = fileSize;
        return false;
    }
    if (!file.is_open())
        return false;
    if (file.fail() || file.bad())
    {
        file.clear();
        file.close();
        return false;
    }

    // The position is kept in m_readOffset rather than in the stream, so the read seeks first. One
    // trial byte separates a clean end of file, which gives no event, from a header cut short,
    // which gives an error event.
    file.seekg(m_readOffset);
    char probe = 0;
    if (!file.read(&probe, 1))
    {
        // The failed read leaves the stream in a state in which later seeks would not work, so it
        // is cleared before returning.
        file.clear();
        m_readEnd = true;
        if (fileSize >= 1)
            m_readOffset = fileSize;
        return false;
    }

    // The trial byte belongs to the size field, so the read starts over from the same offset.
    file.seekg(m_readOffset);
    uint8_t header[4];
    file.read(reinterpret_cast<char*>(header), 4);
    std::streamsize got = file.gcount();
    // A short read leaves part of the header unset, so the size is decoded only from four full
    // bytes.
    const uint32_t size = got == 4 ? LittleEndian32(header) : 0;
    // The size is the sole link to the next record. When it is missing, 0 or above
    // kMaxRecordPayload, the rest of the file cannot be split into records and is given up.
    if (got != 4 || size < 1 || size > kMaxRecordPayload)
    {
        m_readOffset += static_cast<int32_t>(got);
        if (got != 4)
            ReportReadError(static_cast<int32_t>(ErrorCode::ReadSize), defaultVersion, "error:%d",
                            static_cast<int>(file.rdstate()));
        else
            ReportReadError(static_cast<int32_t>(ErrorCode::ReadSize), defaultVersion, "size(%d)",
                            static_cast<int>(size));
        // Cleared only after the report, which includes the stream state.
        file.clear();
        GiveUpReadFile(fileSize);
        return true;
    }

    m_readOffset += 4;
    file.read(reinterpret_cast<char*>(header), 4);
    got = file.gcount();
    if (got != 4)
    {
        m_readOffset += static_cast<int32_t>(got);
        ReportReadError(static_cast<int32_t>(ErrorCode::ReadCrc), defaultVersion, "error:%d",
                        static_cast<int>(file.rdstate()));
        file.clear();
        GiveUpReadFile(fileSize);
        return true;
    }
    const uint32_t storedCrc = LittleEndian32(header);

    m_readOffset += 4;
    std::vector<char> payload;
    try
    {
        payload.resize(size);
    }
    catch (const std::bad_alloc&)
    {
        ReportReadError(static_cast<int32_t>(ErrorCode::ReadAlloc), defaultVersion, "alloc[%d]",
                        static_cast<int>(size));
        return true;
    }
    file.read(payload.data(), size);
    got = file.gcount();
    if (got != static_cast<std::streamsize>(size))
    {
        m_readOffset += static_cast<int32_t>(got);
        ReportReadError(static_cast<int32_t>(ErrorCode::ReadPayload), defaultVersion, "error:%d (%d/%d)",
                        static_cast<int>(file.rdstate()), static_cast<int>(got), static_cast<int>(size));
        file.clear();
        GiveUpReadFile(fileSize);
        return true;
    }

    // The framing held, so a bad checksum costs this record alone: reading goes on with the next one.
    m_readOffset += static_cast<int32_t>(size);
    if (Crc32(payload.data(), size) != storedCrc)
    {
        ReportReadError(static_cast<int32_t>(ErrorCode::ReadPayload), defaultVersion, "CRC");
        return true;
    }

    TrevikEvents::Event event;
    // The partial parse accepts a message that lacks required fields, so IsInitialized has to
    // check for them separately.
    if (!event.ParsePartialFromArray(payload.data(), static_cast<int>(size)) || !event.IsInitialized())
    {
        ReportReadError(static_cast<int32_t>(ErrorCode::ReadPayload), defaultVersion, "P");
        return true;
    }
    RebuildEvent(event, defaultVersion);
    return true;
}

// Records hold values without names, so the names come from the configuration of the event type,
// and each value goes to the name at the same place in byte order. Without a usable configuration
// the event is replaced by an error event.
void TrevikEventWrapper::RebuildEvent(const TrevikEvents::Event& event, const std::string& defaultVersion)
{
    // A version in the record wins, even an empty one. After it come the caller's default, the
    // game version and then kNoVersion.
    std::string version = event.has_ver()                        ? event.ver()
                          : !defaultVersion.empty()              ? defaultVersion
                          : !m_manager->GetGameVersion().empty() ? m_manager->GetGameVersion()
                                                                 : kNoVersion;
    const std::string idText = std::to_string(event.type());
    const Json::Value config = m_manager->GetEventConfig(idText);
    if (!config.isObject())
    {
        ReportReadError(static_cast<int32_t>(ErrorCode::ReadUnknownEvent), version, "event:%.128s,config:%.128s",
                        idText.c_str(), version.c_str());
        return;
    }

    Json::Value data(Json::objectValue);
    int names = 0;
    if (config["params"].isArray())
    {
        for (const Json::Value& parameter : config["params"])
        {
            if (parameter.isObject() && parameter["p"].isString())
            {
                // The 0 reserves the name, so that MatchValues finds it when it walks the members.
                data[parameter["p"].asString()] = 0;
                ++names;
            }
        }
    }
    const int stored = event.params_size();

    // A batch event stores its count among the values, so count must be a member before they are
    // matched. With the names level and coins, the values 50, 3 and 7 go to coins, count and
    // level. With batch_smart_D the 3 moves to count_sb and count becomes 1; otherwise count keeps
    // the 3 and count_sb is 1.
    if (config.isMember("batch_size"))
    {
        data["count"] = 1;
        MatchValues(data, event);
        if (config.isMember("batch_smart_D"))
        {
            data["count_sb"] = data["count"];
            data["count"] = 1;
        }
        else
            data["count_sb"] = 1;
    }
    else
    {
        const bool launchWithoutTimes = event.type() == kEventLaunchResume && stored == 2;
        if (stored != names && !launchWithoutTimes)
        {
            ReportReadError(static_cast<int32_t>(ErrorCode::ReadValueCount), version, "e:%.128s,c:%.128s,ex:%d,s:%d",
                            idText.c_str(), version.c_str(), names, stored);
            return;
        }
        // These two members are set first, and MatchValues then gives the two stored values to the
        // first two names in byte order.
        if (launchWithoutTimes)
        {
            data["time_between_sessions"] = kNotSet;
            data["time_spent"] = kNotSet;
        }
        if (stored > 0)
            MatchValues(data, event);
    }

    data["ver"] = version;
    data["connectivity"] = event.connectivity() ? kConnectivityOffline : kConnectivityOnline;
    data["gt"] = event.gt();

    const TimeData& time = m_manager->Time();
    uint32_t sts = static_cast<uint32_t>(event.sts());
    if (event.sts() <= kLastStandInSeconds && time.lastServerTime != 0)
        sts += static_cast<uint32_t>(time.lastServerTime - time.totalDeviceUpTimeDetected);
    // Both ends of the corrected range are included. The replacement time is divided by 60 and
    // rounded up, so 61 becomes 2, and a member that still holds kNotSet is left alone.
    if (time.correction > 0 && sts >= time.correctionFirst && sts <= time.correctionLast)
    {
        sts += static_cast<uint32_t>(time.correction);
        if (data.isMember("time_between_sessions") && data["time_between_sessions"] != Json::Value(kNotSet))
            data["time_between_sessions"] = static_cast<Json::UInt>((time.correctedTimeBetweenSessions + 59) / 60);
    }
    data["sts"] = sts;
    if (event.has_ses_id())
        data["ses_id"] = event.ses_id();
    if (event.has_ses_t())
        data["ses_t"] = event.ses_t();

    m_currentEvent["data"] = data;
    // Error events that follow count on from this token.
    m_token = event.token();
    m_currentEvent["token"] = event.token();
    m_currentEvent["type"] = event.type();
    m_currentEvent["ts"] = static_cast<Json::UInt>(static_cast<uint64_t>(event.ts()) & 0xFFFFFFFFu);
}

}  // namespace trevik
