#include "trevik/DeviceInfo.h"
#include "trevik/TrackingManager.h"
#include "trevik/TrevikEventWrapper.h"
#include "trevik/TrevikWriter.h"

#include <host/Clock.h>
#include <host/Log.h>
#include <json/reader.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace trevik
{
namespace
{

constexpr const char* kBatchFile = "tracking_batchable_events";
constexpr uint32_t kMaxBatchEntries = 250;
constexpr uint32_t kMaxBatchText = 5000;
constexpr int kLogCycle = 12;
constexpr int kLogBatch = 15;

enum PriorityClass
{
    kBatched = -1,
    kPriority = 0,
    kNormal = 1,
};

/// A text that holds a decimal 64-bit integer: signed when it starts with "-".
struct TextNumber
{
    bool isSigned = false;
    int64_t signedValue = 0;
    uint64_t unsignedValue = 0;

    int64_t AsInt64() const { return isSigned ? signedValue : static_cast<int64_t>(unsignedValue); }
};

std::optional<TextNumber> ReadTextNumber(const Json::Value& value)
{
    TextNumber number;
    if (!DeviceInfo::ParseInt64Text(value, number.signedValue, number.unsignedValue, number.isSigned))
        return std::nullopt;
    return number;
}

/// Adds a new occurrence's value into the stored one.
Json::Value Accumulate(const Json::Value& stored, const Json::Value& added)
{
    const bool addedNumber = added.isIntegral() && !added.isBool();
    const bool addedReal = added.type() == Json::realValue;
    const std::optional<TextNumber> addedText = ReadTextNumber(added);
    const auto addedInteger = [&] {
        return added.type() == Json::uintValue ? static_cast<int64_t>(added.asUInt64()) : added.asInt64();
    };
    // A number text is added as a 64-bit value of its own kind: signed when it starts with "-".
    const auto plusText = [&](int64_t base) -> Json::Value {
        if (addedText->isSigned)
            return Int64ToJson(base + addedText->signedValue);
        return UInt64ToJson(static_cast<uint64_t>(base) + addedText->unsignedValue);
    };
    switch (stored.type())
    {
    case Json::intValue:
    case Json::uintValue: {
        const bool isUnsigned = stored.type() == Json::uintValue;
        const int64_t s = isUnsigned ? static_cast<int64_t>(stored.asUInt64()) : stored.asInt64();
        int64_t sum = 0;
        if (addedNumber)
            sum = s + addedInteger();
        else if (addedReal)
            sum = static_cast<int64_t>(static_cast<double>(s) + added.asDouble());
        else if (addedText)
            return plusText(s);
        else
            return stored;
        return isUnsigned ? UInt64ToJson(static_cast<uint64_t>(sum)) : Int64ToJson(sum);
    }
    case Json::realValue:
        if (addedNumber || addedReal)
            return stored.asDouble() + added.asDouble();
        return stored;
    case Json::stringValue: {
        const std::optional<TextNumber> storedText = ReadTextNumber(stored);
        if (!storedText)
            return stored;
        const int64_t s = storedText->AsInt64();
        if (addedNumber)
            return Int64ToJson(s + addedInteger());
        if (addedReal)
            return Int64ToJson(static_cast<int64_t>(static_cast<double>(s) + added.asDouble()));
        if (addedText)
            return plusText(s);
        return stored;
    }
    default: return stored;
    }
}

bool WriteU32(std::FILE* file, uint32_t value)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return std::fwrite(bytes, 1, 4, file) == 4;
}

bool ReadU32(std::FILE* file, uint32_t& value)
{
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4)
        return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool ParseJson(const std::string& text, Json::Value& out)
{
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

/// The emitted form of a counted event: its key with the metric's values in "data" and the latest stamps.
Json::Value EmittedEvent(const Json::Value& key, Json::Value metric)
{
    Json::Value event = key;
    if (metric.isMember("auto_trevik_params"))
    {
        event["auto_trevik_params"] = metric["auto_trevik_params"];
        metric.removeMember("auto_trevik_params");
    }
    for (const std::string& name : metric.getMemberNames())
        event["data"][name] = metric[name];
    return event;
}

}  // namespace

int32_t TrackingManager::AddEvent(int32_t eventId, EventValue v0, EventValue v1, EventValue v2, EventValue v3,
                                  EventValue v4, EventValue v5, EventValue v6, EventValue v7, EventValue v8,
                                  EventValue v9, EventValue v10, EventValue v11, EventValue v12, EventValue v13,
                                  EventValue v14, EventValue v15, EventValue v16, EventValue v17, EventValue v18,
                                  EventValue v19, EventValue v20, EventValue v21, EventValue v22, EventValue v23,
                                  EventValue v24, EventValue v25, EventValue v26, EventValue v27, EventValue v28,
                                  EventValue v29, EventValue v30, EventValue v31, EventValue v32, EventValue v33,
                                  EventValue v34, EventValue v35, EventValue v36, EventValue v37, EventValue v38,
                                  EventValue v39)
{
    const EventValue values[kMaxValues] = {v0,  v1,  v2,  v3,  v4,  v5,  v6,  v7,  v8,  v9,  v10, v11, v12, v13,
                                           v14, v15, v16, v17, v18, v19, v20, v21, v22, v23, v24, v25, v26, v27,
                                           v28, v29, v30, v31, v32, v33, v34, v35, v36, v37, v38, v39};
    return AddEvent(eventId, std::span<const EventValue>(values, kMaxValues));
}

int32_t TrackingManager::AddEvent(int32_t eventId, std::span<const EventValue> values)
{
    int32_t count = 0;
    while (count < static_cast<int32_t>(values.size()) && count < kMaxValues && !values[count].IsTerminator())
        ++count;
    return RecordEvent(eventId, values.data(), count);
}

int32_t TrackingManager::RecordEvent(int32_t eventId, const EventValue* values, int32_t received)
{
    std::lock_guard hold(m_managerMutex);
    if (!m_initialized)
    {
        ReportError(ErrorCode::NotInitialized, 0, "event:%d", eventId);
        return -1;
    }
    const Json::Value definition = GetEventConfig(std::to_string(eventId));
    if (!definition.isObject())
    {
        ReportError(ErrorCode::UnknownEvent, 0, "event:%d,config:%s", eventId, m_gameVersion.c_str());
        return -3;
    }
    const int priority = definition.isMember("batch_size") ? kBatched
                         : definition.isMember("prio")     ? kPriority
                                                           : kNormal;
    if (definition.isMember("dis"))
        return -4;
    const int32_t params = definition["params"].isArray() ? static_cast<int32_t>(definition["params"].size()) : 0;
    if (!values && received >= 1)
    {
        ReportError(ErrorCode::TooFewValues, priority, "event:%d,params=NULL,received=%d", eventId, received);
        return -5;
    }
    if (received < params)
    {
        ReportError(ErrorCode::TooFewValues, priority, "event:%d,params=%d,received=%d", eventId, params, received);
        return -5;
    }
    if (received > params)
    {
        ReportError(ErrorCode::TooManyValues, priority, "event:%d,params=%d,received=%d", eventId, params, received);
        return -6;
    }

    int32_t result = 0;
    if (priority == kBatched)
    {
        result = AddBatchedEvent(eventId, values, true);
        if (m_instantMode)
            m_internalTimer = -1;
    }
    else if (!m_wrapper)
        result = -7;
    else
    {
        result = m_wrapper->SerializeEvent(eventId, params, values, m_writeEventsFile) == 1 ? 0 : -8;
        if (priority == kPriority || m_instantMode)
            m_internalTimer = -1;
    }
    if (result == -7)
        ReportError(ErrorCode::NoWrapper, priority, "event:%d", eventId);
    return result;
}

void TrackingManager::AddAutomaticParams(Json::Value& params) const
{
    params["connectivity"] = m_offline;
    params["gt"] = static_cast<Json::UInt>((static_cast<uint64_t>(m_time.gameTimeMs) + 999u) / 1000u);
    params["ses_id"] = m_time.sessionNumber;
    params["ses_t"] = m_time.lastSessionStartMs < m_time.lastUpTimeMs
                          ? static_cast<Json::UInt>((m_time.lastUpTimeMs - m_time.lastSessionStartMs + 999) / 1000)
                          : 1u;
    params["sts"] = static_cast<Json::UInt>(static_cast<uint64_t>(GetServerTimeStamp()) & 0xFFFFFFFFu);
    params["ts"] = static_cast<Json::UInt>(host::CalendarSeconds());
}

int32_t TrackingManager::AddBatchedEvent(int32_t eventId, const EventValue* values, bool mayAdd)
{
    std::unique_lock hold(m_batchMutex);
    if (m_recordingOff)
        return 0;
    const Json::Value definition = GetEventConfig(std::to_string(eventId));
    if (!definition.isObject())
        return -3;
    const int64_t batchSize = definition["batch_size"].isIntegral() ? definition["batch_size"].asInt64() : 1;
    const bool smart = definition.isMember("batch_smart_D");
    const Json::Value& params = definition["params"];

    Json::Value data(Json::objectValue);
    Json::Value metric(Json::objectValue);
    for (Json::ArrayIndex i = 0; i < params.size(); ++i)
    {
        const std::string name = params[i]["p"].asString();
        if (smart && params[i].isMember("batching"))
            metric[name] = EventValueToJson(values[i]);
        else
            data[name] = EventValueToJson(values[i]);
    }
    metric["count"] = 1;
    data["ver"] = m_gameVersion;
    Json::Value key(Json::objectValue);
    key["data"] = data;
    key["type"] = eventId;
    const std::string keyText = JsonToText(key);

    auto found = m_batchedEvents.find(keyText);
    if (found != m_batchedEvents.end() && !found->second.metric.empty())
    {
        Json::Value& stored = found->second.metric;
        stored.removeMember("auto_trevik_params");
        for (const std::string& name : metric.getMemberNames())
            stored[name] = stored.isMember(name) ? Accumulate(stored[name], metric[name]) : metric[name];
        AddAutomaticParams(stored["auto_trevik_params"]);
    }
    else
    {
        if (!mayAdd)
            return 1;
        AddAutomaticParams(metric["auto_trevik_params"]);
        found = m_batchedEvents.insert_or_assign(keyText, BatchedEntry{key, metric}).first;
    }
    const Json::Value& stored = found->second.metric;
    const int64_t count = stored["count"].isIntegral() ? stored["count"].asInt64() : 0;

    if (IsLogEnabled())
    {
        const Json::Value& stamps = stored["auto_trevik_params"];
        Json::Value keyData = data;
        keyData.removeMember("ver");
        Json::Value shownMetric = stored;
        shownMetric.removeMember("auto_trevik_params");
        Log(kLogBatch,
            "\"Data\":{\"key\":%s,\"metric\":%s,\"max_count\":%lld,\"type\":%d,\"ts\":%u,\"Auto\":[%d,%u,%u,%u,%u,"
            "\"%s\"]}",
            JsonToInlineText(keyData).c_str(), JsonToInlineText(shownMetric).c_str(), static_cast<long long>(batchSize),
            eventId, stamps["ts"].asUInt(), stamps["connectivity"].asBool() ? 0 : 1, stamps["gt"].asUInt(),
            stamps["sts"].asUInt(), stamps["ses_id"].asUInt(), stamps["ses_t"].asUInt(), m_gameVersion.c_str());
    }

    if (count < batchSize && !m_instantMode)
        return 0;
    if (!m_wrapper)
        return -7;
    const Json::Value emitted = EmittedEvent(found->second.key, found->second.metric);
    hold.unlock();
    const bool stored32 = m_wrapper->SerializeEventJson(eventId, emitted, m_writeEventsFile) == 1;
    hold.lock();
    if (!stored32)
        return -8;
    m_batchedEvents.erase(keyText);
    return 0;
}

int TrackingManager::FlushBatchedEvents()
{
    std::lock_guard hold(m_batchMutex);
    if (!m_wrapper)
        return 0;
    int stored = 0;
    const size_t entries = m_batchedEvents.size();
    for (const auto& [text, entry] : m_batchedEvents)
    {
        if (!entry.key["type"].isIntegral() || !entry.key["data"].isObject())
            continue;
        if (m_wrapper->SerializeEventJson(entry.key["type"].asInt(), EmittedEvent(entry.key, entry.metric),
                                          m_writeEventsFile) == 1)
            ++stored;
    }
    if (entries > 0)
        Log(kLogCycle, "[TM]TREVIK FlushBatchedEvents() call finished with %d/%d ev flushed.", stored,
            static_cast<int>(entries));
    m_batchedEvents.clear();
    return stored;
}

int32_t TrackingManager::SaveCollectedBatchableEvents()
{
    std::lock_guard hold(m_batchMutex);
    if (m_batchedEvents.empty())
        return 0;
    Log(kLogCycle, "[TM]TREVIK SaveCollectedBatchableEvents() called with count_events=%d.",
        static_cast<int>(m_batchedEvents.size()));
    const std::string path = GetFilePath(kBatchFile);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
    {
        ReportError(ErrorCode::BatchFileOpen, 1, "f:%.128s", path.c_str());
        return -101;
    }
    WriteU32(file, static_cast<uint32_t>(m_batchedEvents.size()));
    for (const auto& [text, entry] : m_batchedEvents)
    {
        const std::string value = JsonToText(entry.metric);
        WriteU32(file, static_cast<uint32_t>(text.size()));
        std::fwrite(text.data(), 1, text.size(), file);
        WriteU32(file, static_cast<uint32_t>(value.size()));
        std::fwrite(value.data(), 1, value.size(), file);
    }
    m_batchedEvents.clear();
    std::fclose(file);
    Log(kLogCycle, "[TM]TREVIK SaveCollectedBatchableEvents() call finished.");
    return 0;
}

int32_t TrackingManager::LoadCollectedBatchableEvents()
{
    std::lock_guard hold(m_batchMutex);
    const std::string path = GetFilePath(kBatchFile);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -100;

    // Two saves without a load between them leave two blocks: each is read by the same rules.
    int32_t result = 0;
    bool firstBlock = true;
    uint32_t count = 0;
    while (result == 0)
    {
        if (!ReadU32(file, count))
        {
            if (firstBlock)
            {
                ReportError(ErrorCode::BatchFileRead, 1, "EC");
                result = -102;
            }
            break;
        }
        firstBlock = false;
        if (count < 1 || count > kMaxBatchEntries)
        {
            ReportError(ErrorCode::BatchFileRead, 1, "EC");
            result = -102;
            break;
        }
        for (uint32_t i = 0; i < count && result == 0; ++i)
        {
            uint32_t keyLength = 0;
            if (!ReadU32(file, keyLength) || keyLength < 1 || keyLength > kMaxBatchText)
            {
                ReportError(ErrorCode::BatchFileRead, 1, "KL");
                result = -103;
                break;
            }
            std::string keyText(keyLength, '\0');
            if (std::fread(keyText.data(), 1, keyLength, file) != keyLength)
            {
                ReportError(ErrorCode::BatchFileRead, 1, "K");
                result = -104;
                break;
            }
            uint32_t valueLength = 0;
            if (!ReadU32(file, valueLength) || valueLength < 1 || valueLength > kMaxBatchText)
            {
                ReportError(ErrorCode::BatchFileRead, 1, "VL");
                result = -105;
                break;
            }
            std::string valueText(valueLength, '\0');
            if (std::fread(valueText.data(), 1, valueLength, file) != valueLength)
            {
                ReportError(ErrorCode::BatchFileRead, 1, "V");
                result = -106;
                break;
            }
            Json::Value key;
            Json::Value value;
            if (!ParseJson(keyText, key))
                result = -107;
            else if (!ParseJson(valueText, value))
                result = -108;
            else
                m_batchedEvents.insert_or_assign(JsonToText(key), BatchedEntry{key, value});
        }
    }
    std::fclose(file);
    std::error_code error;
    std::filesystem::remove(path, error);
    if (!m_batchedEvents.empty())
        Log(kLogCycle, "[TM]TREVIK LoadCollectedBatchableEvents() call finished with %d ev loaded.",
            static_cast<int>(m_batchedEvents.size()));
    return result;
}

}  // namespace trevik
