#include "trevik/TrackingManager.h"

#include "trevik/DebugLogConfig.h"
#include "trevik/DeviceInfo.h"
#include "trevik/ErrorEventManager.h"
#include "trevik/PlatformBridge.h"
#include "trevik/TrackingConnection.h"
#include "trevik/TrackingEvent.h"
#include "trevik/TrackingPackage.h"
#include "trevik/TrevikEventWrapper.h"
#include "trevik/TrevikWriter.h"

#include <host/Log.h>
#include <json/reader.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

namespace trevik
{
namespace
{

constexpr int kLogFailure = 11;
constexpr int kLogSuccess = 12;
constexpr int kLogFiles = 13;
constexpr int kLogFileSteps = 14;
constexpr size_t kMinClientIdLength = 18;
constexpr long kLastSystemWithMac = 6;
constexpr size_t kMaxSetupLength = 2147483646;

constexpr const char* kReservedNames[] = {"connectivity", "count", "count_sb", "gt", "sts", "ses_id", "ses_t", "ver"};

struct BuiltInEvent
{
    int32_t id;
    const char* name;
    std::initializer_list<const char*> params;
    int batchSize;  ///< 0: not batched
};

const BuiltInEvent kBuiltInEvents[] = {
    {kEventError, "TREVIK Errors", {"error_tracker_id", "reason", "trevik_revision"}, 1000},
    {kEventLaunchResume,
     "TREVIK Launch/Resume",
     {"crash_detection", "launch_type", "time_between_sessions", "time_spent"},
     0},
    {kEventUserDevice, "TREVIK User's Device", {"carrier", "d_country", "d_lang", "d_name", "fw", "trevik_rev"}, 0},
    {kEventCrmConfigDownloaded, "CRM Config Downloaded", {"campaign_list"}, 0},
    {kEventCrmDisplayPopup, "Display CRM Popup", {"pointcut_id", "popup_id"}, 0},
    {kEventCrmClickPopup, "Clicks on CRM Popup", {"click_type", "pointcut_id", "popup_id"}, 0},
    {kEventCrmGetReward, "Get CRM Reward", {"pointcut_id", "reward_amount", "reward_name"}, 0},
    {kEventDeviceSpecs,
     "Device Specs",
     {"device_id", "gpu", "height_px", "manufacturer", "max_cpu_freq", "model", "no_cores", "total_mem", "width_px"},
     0},
    {kEventCrashReport, "Crash report", {"client_id", "config_version", "device_id", "log", "model", "type"}, 0},
    {kEventProfileSlider, "Profile slider update", {"client_id", "config_version", "device_id", "profile_used"}, 0},
    {kEventFpsReport,
     "FPS report",
     {"client_id", "config_version", "device_id", "fps_average", "fps_max", "fps_min", "model"},
     0},
};

bool IsReservedName(const std::string& name)
{
    for (const char* reserved : kReservedNames)
        if (name == reserved)
            return true;
    return false;
}

std::mutex g_instanceMutex;
std::unique_ptr<TrackingManager> g_instance;

/// A log line's text and an error's reason are formatted into a buffer of this size, so they keep at most one byte
/// less.
constexpr size_t kFormatBuffer = 256;

std::string FormatV(const char* format, va_list arguments)
{
    char text[kFormatBuffer] = {};
    if (std::vsnprintf(text, sizeof text, format, arguments) <= 0)
        return {};
    return text;
}

}  // namespace

TrackingManager& TrackingManager::GetInstance()
{
    TrackingManager* created = nullptr;
    {
        std::lock_guard hold(g_instanceMutex);
        if (g_instance)
            return *g_instance;
        g_instance = std::make_unique<TrackingManager>();
        created = g_instance.get();
    }
    // The set-up records the launch event, whose writer looks the manager up: it runs outside the singleton lock.
    std::lock_guard hold(created->m_managerMutex);
    created->Reset();
    return *created;
}

TrackingManager* TrackingManager::FindInstance()
{
    std::lock_guard hold(g_instanceMutex);
    return g_instance.get();
}

void TrackingManager::DestroyInstance()
{
    std::unique_ptr<TrackingManager> gone;
    {
        std::lock_guard hold(g_instanceMutex);
        gone = std::move(g_instance);
    }
    TrevikEventWrapper::GetInstance()->ForgetManager();
}

TrackingManager::TrackingManager() : m_answerTarget(std::make_shared<AnswerTarget>())
{
    m_answerTarget->manager = this;
    m_baseDirectory = DeviceInfo::GetDocumentsFilePath("");
    m_eventTable = Json::Value(Json::objectValue);
    LoadBuiltInEvents();
    m_wrapper = TrevikEventWrapper::GetInstance();
    m_wrapper->ForgetManager();
}

TrackingManager::~TrackingManager()
{
    {
        std::lock_guard hold(m_answerTarget->mutex);
        m_answerTarget->manager = nullptr;
    }
    SaveCollectedBatchableEvents();
    Log(9, "%s", "");
    m_cleanEnd = true;
    SaveMarkers();
    m_connection.reset();
    m_connectivity.reset();
    m_errors.reset();
    if (m_markersFile)
        std::fclose(m_markersFile);
    if (m_wrapper)
        m_wrapper->ForgetManager();
}

void TrackingManager::Reset()
{
    if (m_markersFile)
        std::fclose(m_markersFile);
    m_markersFile = nullptr;
    m_writeEventsFile.close();
    m_readEventsFile.close();
    m_token = 0;
    l_Ro = l_So = 0;
    fs = -1;
    ct = 0;
    m_syncNeeded = true;
    m_cleanEnd = false;
    m_time = TimeData{};
    {
        std::lock_guard hold(m_serverTimeMutex);
        m_serverTimeState = kServerTimeIdle;
    }
    m_batchedEvents.clear();
    m_udid = DeviceInfo::GetAdvertisingId();
    m_mac = DeviceInfo::GetMacAddress("en0");
    // Systems after version 6 no longer give the hardware address to applications.
    const std::string version = DeviceInfo::GetSystemVersion();
    const size_t dot = version.find('.');
    if (dot != std::string::npos && std::strtol(version.substr(0, dot).c_str(), nullptr, 10) > kLastSystemWithMac)
        m_mac.clear();
    m_idfv = DeviceInfo::GetVendorId();
    m_debugLog = std::make_unique<DebugLogConfig>(m_baseDirectory);
    m_instantMode = m_debugLog->IsInstantSend();
    m_errors.reset();
    m_errors = std::make_unique<ErrorEventManager>(*this, m_wrapper, m_baseDirectory);
    m_errorsInPackage = 0;
    CutTornRecord(GetFilePath(kWriteEventsFile));
    OpenWriteEventsFile();
    OpenReadEventsFile();
    InitTimeData();
    const int markers = LoadMarkers();
    LoadCollectedBatchableEvents();
    SendLaunchInfo(markers);
    DetectAndSendDeviceInfo(true);
    m_wrapper->m_token = m_token;
    m_wrapper->m_readOffset = static_cast<int32_t>(l_Ro);
    m_wrapper->m_readDamaged = false;
    m_wrapper->m_readEnd = false;
    SaveMarkers();
}

void TrackingManager::SetBaseDirectory(const std::string& directory)
{
    std::lock_guard hold(m_managerMutex);
    m_baseDirectory = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    Reset();
}

std::string TrackingManager::GetFilePath(const char* name) const
{
    return m_baseDirectory + name;
}

int TrackingManager::Init(const std::string& clientId, const char* setup, size_t length)
{
    std::lock_guard hold(m_managerMutex);
    if (m_initialized)
        return 0;
    if (clientId.size() < kMinClientIdLength)
    {
        Log(kLogFailure, "[TM]Failed to validate clientId(%s).", clientId.c_str());
        return 1;
    }

    m_clientId = clientId;
    std::string rest = clientId;
    rest.erase(0, rest.find(':') == std::string::npos ? rest.size() : rest.find(':') + 1);
    const size_t xjwEnd = rest.find(':');
    const std::string xjwField = rest.substr(0, xjwEnd);
    rest.erase(0, xjwEnd == std::string::npos ? rest.size() : xjwEnd + 1);
    char* end = nullptr;
    const long xjw = std::strtol(xjwField.c_str(), &end, 10);
    const size_t versionEnd = rest.find(':');
    m_gameVersion = rest.substr(0, versionEnd);
    m_xjw = xjw > 0 && xjw <= static_cast<long>(UINT32_MAX) ? static_cast<uint32_t>(xjw) : 0;
    if (m_gameVersion.empty() || m_xjw == 0)
    {
        m_xjw = 0;
        Log(kLogFailure, "[TM]Failed to validate clientId(%s).", clientId.c_str());
        return 1;
    }

    if (m_trackingHost.empty())
        GetServerInfo();
    LogClientInfo();
    const int result = LoadEventParameters(setup, length);
    if (result != 0)
    {
        Log(kLogFailure, "[TM]Failed to validate Params (ret=%d).", result);
        return result;
    }
    m_initialized = true;
    FlushBatchedEvents();
    Log(kLogSuccess, "[TM]Init success.");
    return 0;
}

int TrackingManager::LoadEventParameters(const char* setup, size_t length)
{
    if (!setup || setup[0] == '\0' || length == 0 || length > kMaxSetupLength)
        return 1;
    const std::string text(setup, length);

    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value document;
    std::string errors;
    int result = 0;
    if (!reader->parse(text.data(), text.data() + text.size(), &document, &errors))
    {
        ReportErrorText(ErrorCode::SetupNotJson, 1, errors);
        Log(kLogFailure, "[TM] NO eventParameters attached. Please add the setup file or tracking WILL NOT WORK \n");
        result = 3;
    }
    else if (!document.isObject() || !document.isMember("events"))
    {
        ReportErrorText(ErrorCode::SetupNoEvents, 1, "");
        Log(kLogFailure,
            "[TM] eventParameters in incorrect format. Please add the correct setup file or tracking WILL NOT WORK \n");
        result = 4;
    }
    else
    {
        m_eventTable = document["events"];
        result = ValidateEventTable();
    }
    if (result != 0)
        m_eventTable = Json::Value();
    return result;
}

int TrackingManager::ValidateEventTable()
{
    if (!m_eventTable.isObject() || m_eventTable.empty())
        return 5;
    for (const std::string& id : m_eventTable.getMemberNames())
    {
        Json::Value& definition = m_eventTable[id];
        if (definition.isNull())
            return 6;
        if (!definition.isObject() || !definition["name"].isString())
            return 7;
        const bool batched = definition.isMember("batch_size");
        if (batched)
        {
            const Json::Value& size = definition["batch_size"];
            if (!(size.isIntegral() && !size.isBool()) || size.asLargestInt() < 1)
                return 8;
        }
        if (!definition["params"].isArray())
            return 9;
        for (const Json::Value& parameter : definition["params"])
        {
            if (!parameter.isObject() || !parameter["p"].isString() || IsReservedName(parameter["p"].asString()))
                return 10;
            if (parameter.isMember("batching"))
            {
                if (!batched)
                    return 10;
                if (!definition.isMember("batch_smart_D"))
                    definition["batch_smart_D"] = "true";
            }
        }
    }
    LoadBuiltInEvents();
    return 0;
}

void TrackingManager::LoadBuiltInEvents()
{
    if (!m_eventTable.isObject())
        m_eventTable = Json::Value(Json::objectValue);
    for (const BuiltInEvent& builtIn : kBuiltInEvents)
    {
        Json::Value definition(Json::objectValue);
        definition["name"] = builtIn.name;
        Json::Value params(Json::arrayValue);
        for (const char* name : builtIn.params)
        {
            Json::Value parameter(Json::objectValue);
            parameter["p"] = name;
            params.append(parameter);
        }
        definition["params"] = params;
        if (builtIn.batchSize > 0)
            definition["batch_size"] = builtIn.batchSize;
        m_eventTable[std::to_string(builtIn.id)] = definition;
    }
}

Json::Value TrackingManager::GetEventConfig(const std::string& eventId) const
{
    if (!m_eventTable.isObject() || !m_eventTable.isMember(eventId))
        return Json::Value();
    return m_eventTable[eventId];
}

int64_t TrackingManager::GetServerTimeStamp() const
{
    return m_time.lastServerTime != 0 ? m_time.lastServerTime : m_time.totalDeviceUpTimeDetected;
}

void TrackingManager::ReportError(ErrorCode code, int priority, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatV(format, arguments);
    va_end(arguments);
    ReportErrorText(code, priority, text);
}

void TrackingManager::ReportErrorText(ErrorCode code, int priority, const std::string& whole)
{
    const std::string text = whole.substr(0, kFormatBuffer - 1);
    const std::string reason = text.empty() ? "-" : text;
    Log(kLogFailure, "[TM]Error %d (priority %d): %s", static_cast<int>(code), priority, reason.c_str());
    if (m_errors)
        m_errors->RaiseError(code, priority, text, m_writeEventsFile);
    if (priority == 0 || m_instantMode)
        m_internalTimer = -1;
}

bool TrackingManager::IsLogEnabled() const
{
    return (m_debugLog && m_debugLog->IsEnabled()) || host::IsLogged(host::LogLevel::Debug);
}

void TrackingManager::Log(int type, const char* format, ...)
{
    constexpr int kStateDump = 1;
    constexpr int kFirstDetailsType = 11;
    constexpr int kLastDetailsType = 14;
    constexpr int kOtherLevel = 3;
    if (!IsLogEnabled())
        return;
    const bool toDebugLog = m_debugLog && m_debugLog->IsEnabled();
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatV(format, arguments);
    va_end(arguments);
    if (!toDebugLog)
    {
        host::Log(host::LogLevel::Debug, kLibraryName, text);
        return;
    }

    int level = kOtherLevel;
    if (type == kStateDump)
        text = "\"TrevikState\":" + std::to_string(m_sendState) +
               ",\"InternalTimer\":" + std::to_string(m_internalTimer) + (text.empty() ? "" : "," + text);
    else if (type >= kFirstDetailsType && type <= kLastDetailsType)
    {
        level = type - kFirstDetailsType + 1;
        text = "\"Details\":\"" + text + "\"";
    }
    m_debugLog->Write(kLibraryName, level, type, text);
}

int TrackingManager::OnCrmTrackingEvent(const Json::Value& payload)
{
    const Json::Value* type = payload.isObject() ? payload.find("type", "type" + 4) : nullptr;
    if (!type || !type->isIntegral() || type->isBool() || type->type() == Json::realValue)
        return 0;
    TrackingEvent event(static_cast<int32_t>(type->asLargestInt()));
    event.SetData(payload);
    std::lock_guard lock(m_managerMutex);
    if (m_initialized && m_wrapper)
        m_wrapper->SerializeEventJson(event.GetType(), *event.GetData(), m_writeEventsFile);
    return 1;
}

int TrackingManager::OnCrmLogEvent(const Json::Value& payload)
{
    constexpr int kCrmTrace = 10;
    constexpr int kTraceLevel = 3;
    std::lock_guard lock(m_managerMutex);
    if (!m_debugLog || !m_debugLog->IsEnabled())
        return 0;
    return m_debugLog->Write("CRM", kTraceLevel, kCrmTrace, "\"Data\":" + JsonToInlineText(payload)) ? 1 : 0;
}

void TrackingManager::LogClientInfo()
{
    if (!m_debugLog)
        return;
    std::string text = "\"GAME_VERSION\":\"" + m_gameVersion + "\",\"XJW\":" + std::to_string(m_xjw) +
                       ",\"TREVIK_PROTOCOL_VERSION\":\"" + kProtocolVersion + "\",\"TREVIK_LOG_VERSION\":\"" +
                       kLogVersion + "\",\"IDFV\":\"" + Idfv() + "\"";
    if (!Mac().empty())
        text += ",\"MAC\":\"" + Mac() + "\"";
    text +=
        ",\"UDID\":\"" + Udid() + "\",\"TREVIK_REVISION\":\"" + kRevision + "\",\"CLIENT_ID\":\"" + m_clientId + "\"";
    m_debugLog->SetHeader(text, 0);
}

bool TrackingManager::OpenWriteEventsFile()
{
    if (m_writeEventsFile.is_open())
        return true;
    const std::string path = GetFilePath(kWriteEventsFile);
    m_writeEventsFile.clear();
    m_writeEventsFile.open(path, std::ios::binary | std::ios::out | std::ios::app | std::ios::ate);
    return m_writeEventsFile.is_open();
}

void TrackingManager::CutTornRecord(const std::string& path)
{
    // A process killed while it appended leaves part of a record; appending behind it would hide every later record
    // from the reader, which stops at a frame that does not fit. The frames are walked, and what does not fit is cut.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return;
    const std::streamoff size = file.tellg();
    std::streamoff offset = 0;
    while (offset + 8 <= size)
    {
        uint8_t header[4] = {};
        file.seekg(offset);
        if (!file.read(reinterpret_cast<char*>(header), sizeof header))
            break;
        const uint32_t length =
            uint32_t{header[0]} | uint32_t{header[1]} << 8 | uint32_t{header[2]} << 16 | uint32_t{header[3]} << 24;
        if (length < 1 || offset + 8 + static_cast<std::streamoff>(length) > size)
            break;
        offset += 8 + static_cast<std::streamoff>(length);
    }
    file.close();
    if (offset == size)
        return;
    std::error_code error;
    std::filesystem::resize_file(path, static_cast<uintmax_t>(offset), error);
    host::Log(host::LogLevel::Warning, kLibraryName,
              "cut " + std::to_string(size - offset) + " bytes of a record left unfinished from " + path);
}

bool TrackingManager::OpenReadEventsFile()
{
    if (!m_readEventsFile.is_open())
    {
        m_readEventsFile.clear();
        m_readEventsFile.open(GetFilePath(kReadEventsFile), std::ios::binary | std::ios::in);
    }
    GetFileInfo(GetFilePath(kReadEventsFile), fs, ct);
    return m_readEventsFile.is_open();
}

bool TrackingManager::GetFileInfo(const std::string& path, int32_t& size, int32_t& time)
{
    size = -1;
    time = 0;
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0)
        return false;
    size = static_cast<int32_t>(static_cast<uint64_t>(info.st_size) & 0xFFFFFFFFu);
    time = static_cast<int32_t>(info.st_mtime);
    return true;
}

bool TrackingManager::IsFileMissingOrEmpty(const std::string& path, int32_t& size)
{
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0)
        return true;
    size = static_cast<int32_t>(static_cast<uint64_t>(info.st_size) & 0xFFFFFFFFu);
    return info.st_size == 0;
}

void TrackingManager::KeepPackageNumbersApart(const std::string& path, int32_t retiredCt)
{
    // The read file's time in seconds names it to the service. Two read files made within one second would share
    // a name, and the service's last package of the one would be taken for the other's. The file is renamed only
    // after it has its own name, so that a process killed in between leaves no read file with a used name; the
    // service's last number stands in for a retired file that an earlier, killed process removed.
    const int32_t used = std::max(retiredCt, m_serviceLastCt);
    struct stat info
    {
    };
    if (used == 0 || stat(path.c_str(), &info) != 0 || info.st_mtime > used)
        return;
    std::error_code error;
    const auto shift = std::chrono::seconds(static_cast<int64_t>(used) + 1 - info.st_mtime);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path, error) + shift, error);
}

bool TrackingManager::RotateEventFiles()
{
    std::lock_guard hold(m_filesMutex);
    if (m_syncNeeded)
        return false;
    const std::string readPath = GetFilePath(kReadEventsFile);
    const std::string writePath = GetFilePath(kWriteEventsFile);
    std::error_code error;
    if (fs < 0)
        IsFileMissingOrEmpty(readPath, fs);
    if (m_readEventsFile.is_open())
    {
        const bool usedUp = (fs >= 1 && l_So >= static_cast<uint32_t>(fs)) || fs == 0;
        if (!usedUp)
            return false;
        m_readEventsFile.clear();
        m_readEventsFile.close();
    }
    else if (fs >= 1 && static_cast<uint32_t>(fs) > l_So)
    {
        OpenReadEventsFile();
        return false;
    }

    const int32_t retiredCt = ct;
    if (fs >= 0)
    {
        if (!std::filesystem::remove(readPath, error) || error)
        {
            Log(kLogFailure, "[TM]Failed remove %.128s[%d] (lastReadToken=%d).", readPath.c_str(), ct,
                m_wrapper->m_token);
            return false;
        }
        // Saved at once: a process killed before the next file is confirmed must not take the old file's offsets
        // for the new one's, which would count the new events as sent.
        l_Ro = l_So = 0;
        SaveMarkers();
        fs = -1;
        m_wrapper->m_readOffset = 0;
        m_wrapper->SetReadDamaged(false);
        m_wrapper->SetReadEnd(false);
        Log(kLogFiles, "[TM]Success remove %.128s[%d] (lastReadToken=%d).", readPath.c_str(), ct, m_wrapper->m_token);
    }

    // Error events that could not join the write file go first.
    if (m_errors)
        KeepPackageNumbersApart(GetFilePath(ErrorEventManager::kOverflowFile), retiredCt);
    bool moved = m_errors && m_errors->MoveOverflowFileTo(readPath);
    if (moved)
        Log(kLogFileSteps, "[TM]Stored error events become the read file.");
    else if (m_writeEventsFile.is_open() && m_writeEventsFile.tellp() >= 1)
    {
        m_writeEventsFile.clear();
        m_writeEventsFile.close();
        KeepPackageNumbersApart(writePath, retiredCt);
        moved = std::rename(writePath.c_str(), readPath.c_str()) == 0;
        Log(moved ? kLogFileSteps : kLogFailure,
            moved ? "[TM]Success rename( %.128s, %.128s )." : "[TM]Failed rename( %.128s, %.128s ).", writePath.c_str(),
            readPath.c_str());
    }
    else
        Log(kLogFileSteps, "[TM]Current write file is empty.");
    OpenWriteEventsFile();
    if (!moved)
        return false;

    if (l_Ro != 0)
    {
        l_Ro = l_So = 0;
        SaveMarkers();
        m_wrapper->m_readOffset = 0;
        m_wrapper->SetReadDamaged(false);
        m_wrapper->SetReadEnd(false);
    }
    OpenReadEventsFile();
    return true;
}

}  // namespace trevik
