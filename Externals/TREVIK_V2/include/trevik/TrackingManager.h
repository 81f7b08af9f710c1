#pragma once

#include "trevik/EventValue.h"
#include "trevik/TrackingConstants.h"
#include "trevik/TrackingServices.h"

#include <json/value.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace trevik
{

class TrevikEventWrapper;
class DebugLogConfig;
class TrackingConnection;
class TrackingPackage;
class ErrorEventManager;
class ConnectivityCheck;

/// The clocks and counters that stamp every event (whole seconds unless the name says otherwise).
struct TimeData
{
    int64_t lastUpTimeMs = 0;               ///< device up time at the last sample
    int32_t lastServerTime = 0;             ///< 0 while the server time is unknown
    int64_t totalDeviceUpTimeDetected = 0;  ///< stands in for the server time until it is known
    int64_t lastSessionStartMs = 0;         ///< up time when the current session began
    uint32_t sessionNumber = 0;
    int64_t gameTimeMs = 0;
    int64_t msRemainder = 0;  ///< up time not yet counted as whole seconds
    uint32_t unsavedMs = 0;   ///< up time since the time data were last saved
    int32_t launchType = 100003;
    int32_t timeBetweenSessions = 0;  ///< s, between the end of the previous session and the start of this one
    int32_t timeSpent = 0;            ///< s, the length of the previous session
    /// Received server time minus the stand-in it replaced; events read back whose "sts" lies in
    /// [correctionFirst, correctionLast] (the session's start and the request's moment) are moved by it.
    int64_t correction = 0;
    uint32_t correctionFirst = 0;              ///< the server time stamp when the session started
    uint32_t correctionLast = 0;               ///< the server time stamp when the server time was asked for
    int64_t correctedTimeBetweenSessions = 0;  ///< s
};

/// How a session began, the "launch_type" of the launch event.
enum LaunchType : int32_t
{
    kLaunchFirst = 100002,
    kLaunchNormal = 100003,
    kLaunchAfterRestart = 106370,
    kLaunchResume = 100004,
};

/// Whether the previous session ended cleanly, the "crash_detection" of the launch event.
inline constexpr int32_t kPreviousSessionCrashed = 100005;
inline constexpr int32_t kPreviousSessionClean = 100006;

/// The tracking library's one manager: the event table, the identifiers, the time data and the event files.
/// Reached through `GetInstance`; everything runs under its manager mutex or on the thread that drives it.
class TrackingManager
{
public:
    /// The manager, created on first use.
    static TrackingManager& GetInstance();
    /// The manager, or null when none has been created.
    static TrackingManager* FindInstance();
    /// Closes the files and forgets the manager; the next `GetInstance` starts afresh.
    static void DestroyInstance();

    TrackingManager();
    ~TrackingManager();
    TrackingManager(const TrackingManager&) = delete;
    TrackingManager& operator=(const TrackingManager&) = delete;

    /// Takes the client id ("code:xjw:version[:…]") and the event setup text. 0 on success or when already
    /// initialised, 1 for a refused client id, otherwise the code of `LoadEventParameters`.
    int Init(const std::string& clientId, const char* setup, size_t length);
    bool IsInitialized() const { return m_initialized; }

    /// 0, or 1 (no text), 2 (allocation), 3 (not JSON), 4 (no "events"), or a code of `ValidateEventTable`.
    int LoadEventParameters(const char* setup, size_t length);
    /// 0, or 5 (no events), 6 (null definition), 7 (bad "name"), 8 (bad "batch_size"), 9 (bad "params"),
    /// 10 (bad parameter).
    int ValidateEventTable();
    /// Writes the built-in definitions into the table, replacing any of the same id.
    void LoadBuiltInEvents();
    /// A copy of the event's definition, or null.
    Json::Value GetEventConfig(const std::string& eventId) const;

    static constexpr int kMaxValues = 40;

    /// Records an event: the values follow the definition's "params" and end at the first value without text.
    /// 0 stored or counted; -1 not initialised, -3 unknown id, -4 disabled, -5 too few values, -6 too many, -7 no
    /// wrapper, -8 not stored; 1 a batched event that may not start a new entry.
    int32_t AddEvent(int32_t eventId, EventValue v0 = {}, EventValue v1 = {}, EventValue v2 = {}, EventValue v3 = {},
                     EventValue v4 = {}, EventValue v5 = {}, EventValue v6 = {}, EventValue v7 = {}, EventValue v8 = {},
                     EventValue v9 = {}, EventValue v10 = {}, EventValue v11 = {}, EventValue v12 = {},
                     EventValue v13 = {}, EventValue v14 = {}, EventValue v15 = {}, EventValue v16 = {},
                     EventValue v17 = {}, EventValue v18 = {}, EventValue v19 = {}, EventValue v20 = {},
                     EventValue v21 = {}, EventValue v22 = {}, EventValue v23 = {}, EventValue v24 = {},
                     EventValue v25 = {}, EventValue v26 = {}, EventValue v27 = {}, EventValue v28 = {},
                     EventValue v29 = {}, EventValue v30 = {}, EventValue v31 = {}, EventValue v32 = {},
                     EventValue v33 = {}, EventValue v34 = {}, EventValue v35 = {}, EventValue v36 = {},
                     EventValue v37 = {}, EventValue v38 = {}, EventValue v39 = {});
    /// The same for values in a list; the list ends at its end or at the first value without text.
    int32_t AddEvent(int32_t eventId, std::span<const EventValue> values);
    /// Checks the event against its definition and stores or counts it.
    int32_t RecordEvent(int32_t eventId, const EventValue* values, int32_t received);
    /// Counts a batched event; `mayAdd` false refuses a new entry with 1.
    int32_t AddBatchedEvent(int32_t eventId, const EventValue* values, bool mayAdd);
    /// Fills the automatic parameters of a batched occurrence.
    void AddAutomaticParams(Json::Value& params) const;
    /// Emits every counted event; returns how many were stored.
    int FlushBatchedEvents();
    /// Appends the counted events to "tracking_batchable_events" and forgets them. 0, or -101.
    int32_t SaveCollectedBatchableEvents();
    /// Reads "tracking_batchable_events" back and deletes it. 0, or -100 (no file) … -108.
    int32_t LoadCollectedBatchableEvents();
    size_t GetBatchedEntryCount() const { return m_batchedEvents.size(); }

    /// The next event token; tokens run on from the last one handed out.
    int32_t NextToken();
    void SetToken(int32_t token) { m_token = token; }

    /// Reports a numbered library error. The text is a printf format; the reason keeps at most 255 bytes.
    [[gnu::format(printf, 4, 5)]] void ReportError(ErrorCode code, int priority, const char* format, ...);
    /// Hands the client-information line to the debug log, whose TCP client receives it first.
    void LogClientInfo();
    DebugLogConfig* GetDebugLog() const { return m_debugLog.get(); }
    /// The library's own errors that wait for a package; null only while the manager is being made.
    ErrorEventManager* GetErrorEvents() const { return m_errors.get(); }
    /// True when log lines go anywhere: the debug log that "QADEBUG.txt" switches on, or the host's debug log.
    bool IsLogEnabled() const;
    /// A debug-log line of the given type; its text keeps at most 255 bytes.
    [[gnu::format(printf, 3, 4)]] void Log(int type, const char* format, ...);

    /// Opens "w_ev.dat" for appending when it is closed. At start-up a record that a killed process left unfinished
    /// at its end is cut off first (`CutTornRecord`).
    bool OpenWriteEventsFile();
    /// Truncates the event-store file after its last whole frame.
    static void CutTornRecord(const std::string& path);
    /// Opens "r_ev.dat" for reading when it is closed, then measures it into `fs` and `ct`.
    bool OpenReadEventsFile();
    /// Puts a new read file in place when the old one has been confirmed completely; true when it did.
    bool RotateEventFiles();
    /// The low 32 bits of the file's size (-1 when missing) and its modification time in s (0 when missing).
    static bool GetFileInfo(const std::string& path, int32_t& size, int32_t& time);
    /// True when the file cannot be examined or is empty; the size is written only when it exists.
    static bool IsFileMissingOrEmpty(const std::string& path, int32_t& size);
    /// The path of a file in the documents directory.
    std::string GetFilePath(const char* name) const;
    /// Relocates the files, for tests; the default is the documents directory.
    void SetBaseDirectory(const std::string& directory);

    const std::string& GetGameVersion() const { return m_gameVersion; }
    uint32_t GetXjw() const { return m_xjw; }
    const std::string& GetClientId() const { return m_clientId; }
    bool IsOffline() const { return m_offline; }
    void SetOffline(bool offline) { m_offline = offline; }
    bool IsRecordingOff() const { return m_recordingOff; }
    void SetRecordingOff(bool off) { m_recordingOff = off; }
    TimeData& Time() { return m_time; }
    const TimeData& Time() const { return m_time; }
    /// The server time, or the up-time counter while it is unknown.
    int64_t GetServerTimeStamp() const;

    /// The online client, not owned; null: nothing is ever sent.
    void SetServices(OnlineServices* services);
    /// The transport of the tracking connection; by default the web tools.
    void SetTransport(std::unique_ptr<HttpTransport> transport);
    /// The device's identifiers: advertising id, vendor id and hardware address.
    void SetIdentifiers(const std::string& udid, const std::string& idfv, const std::string& mac);
    /// While the player's consent is withheld the identifiers travel empty. Given by default.
    void SetIdentifierConsent(bool allowed);

    /// One step of the send cycle; call it once a frame. Returns the milliseconds since the previous call.
    int64_t Update();
    /// Looks the tracking service up and sets up the connection.
    void GetServerInfo();
    /// True when a send may be attempted now.
    bool CheckConnectivity();
    /// 0 an event was added, 1 nothing left, 2 the package is full, -109 no wrapper.
    int32_t FillPackage(TrackingPackage& package);
    /// 1 when the query was started.
    int RequestLastSentPackageId();
    /// 1 when the upload was started.
    int SendPackage();
    /// A reply of the service, from the connection.
    void OnServiceReply(int32_t status, const std::string& body);
    /// True when the package counts as delivered (dropped), false when its events go again.
    bool HandleSendFailure(int32_t status, int32_t code, const std::string& body);
    /// 3 nothing changed, -110 the positions were moved, -111 the reply was unusable.
    int32_t ReconcileLastSent(const std::string& text);
    /// Throws every stored event away. Returns 1.
    int ResetEventFiles();
    /// Writes token, clean-end flag, game time and both offsets to "tracking_markers.dat".
    int SaveMarkers();
    /// 0 when the markers were read, negative when missing or short.
    int LoadMarkers();

    /// A tracking record relayed by the CRM (its events 51852 to 51855): an object with an integer "type" and a
    /// "data" object, stored like a batched event. 1 when an event was made of it, else 0.
    int OnCrmTrackingEvent(const Json::Value& payload);
    /// A trace line of the CRM or the user profile, written to the debug log when it is on. 1 when written.
    int OnCrmLogEvent(const Json::Value& payload);

    /// The application went to the background: the session's end is recorded.
    void OnPause();
    /// The application came back: a new session begins when a pause was recorded.
    void OnResume();
    /// Starts the first session of a run from the saved time data.
    void InitTimeData();
    /// True once a server time has been received and applied.
    bool RefreshServerTime();
    /// The start-up launch event; true when the previous session did not end cleanly.
    bool SendLaunchInfo(int markersResult);
    int32_t SendLaunchEvent(int32_t launchType, int32_t crashDetection);
    /// Writes "aux_file_data.dat".
    bool SaveTimeData();
    /// Reads "aux_file_data.dat" (28 bytes, or the 4..16-byte older form).
    bool LoadTimeData();
    /// Reads "ses_info.dat".
    bool LoadSessionInfo();
    /// Replaces base + name through base + name + ".new".
    bool SafeWriteFile(const char* name, const void* data, size_t length);
    /// Reads base + name, or base + name + ".new" when only that exists. Returns the bytes read.
    size_t SafeReadFile(const char* name, void* buffer, size_t length, bool& usedNew);
    /// Stores the device event when the device's values differ from those last reported; true when stored.
    bool DetectAndSendDeviceInfo(bool compare);
    /// Minutes between the previous session and this one.
    uint32_t GetMinutesBetweenSessions() const;

    /// Events dropped because the write-events file had reached its cap.
    uint32_t GetDroppedEventCount() const { return m_droppedEvents; }
    void CountDroppedEvent() { ++m_droppedEvents; }

    bool IsSendingOff() const { return m_sendingOff; }
    uint32_t GetSendState() const { return m_sendState; }
    int32_t GetInternalTimer() const { return m_internalTimer; }
    const TrackingPackage* GetPendingPackage() const { return m_package.get(); }

    std::fstream& WriteEventsFile() { return m_writeEventsFile; }
    std::fstream& ReadEventsFile() { return m_readEventsFile; }

    int32_t fs = -1;              ///< bytes of "r_ev.dat" as last measured; -1 when unmeasured or missing
    int32_t ct = 0;               ///< modification time of "r_ev.dat" (s) when it was opened: the package number
    int32_t m_serviceLastCt = 0;  ///< the highest package number that the service named in an answer
    uint32_t l_Ro = 0;            ///< bytes of "r_ev.dat" taken into packages
    uint32_t l_So = 0;            ///< bytes of "r_ev.dat" that the server has confirmed
    bool m_syncNeeded = true;     ///< the confirmed position must be asked of the server; no rotation meanwhile

private:
    enum SendState : uint32_t
    {
        kIdle = 0,
        kFilling = 1,
        kQueryDue = 2,
        kQueryRunning = 3,
        kPackageDue = 4,
        kPackageRunning = 5,
    };

    static void ReplyThunk(int32_t status, const std::string& body, void* manager);
    void ReportErrorText(ErrorCode code, int priority, const std::string& text);
    int64_t UpdateUpTime();
    void KeepPackageNumbersApart(const std::string& readPath, int32_t retiredCt);
    void StepIdle(int64_t dt);
    void StepFilling();
    void StepPackageDue();
    bool OpenPackage();
    void OnPackageReply(bool success, int32_t status, int32_t code, const std::string& body);
    /// `response` is the service's code, or the HTTP status when the body is empty.
    void OnQueryReply(bool success, int32_t response, const std::string& body);
    void ResetReadPosition(uint32_t offset);
    void CommitSent();
    /// The pending error events that the delivered package carried leave the list.
    void ForgetSentErrors();
    void Reset();
    std::string Udid() const { return m_identifierConsent ? m_udid : std::string(); }
    std::string Idfv() const { return m_identifierConsent ? m_idfv : std::string(); }
    std::string Mac() const { return m_identifierConsent ? m_mac : std::string(); }
    std::string AnonymousId() const;

    std::recursive_mutex m_managerMutex;
    std::mutex m_tokenMutex;
    std::mutex m_filesMutex;

    bool m_initialized = false;
    std::string m_clientId;
    uint32_t m_xjw = 0;
    std::string m_gameVersion;
    Json::Value m_eventTable;  ///< id text → definition
    int32_t m_token = 0;
    bool m_offline = true;
    bool m_recordingOff = false;
    TimeData m_time;
    std::string m_baseDirectory;  ///< ends with "/"
    std::fstream m_writeEventsFile;
    std::fstream m_readEventsFile;
    TrevikEventWrapper* m_wrapper = nullptr;  ///< the process's one wrapper; not owned

    std::unique_ptr<DebugLogConfig> m_debugLog;  ///< read from the base directory's "QADEBUG.txt"
    std::unique_ptr<ErrorEventManager> m_errors;
    size_t m_errorsInPackage = 0;          ///< pending error events that the package being filled or sent took
    OnlineServices* m_services = nullptr;  ///< not owned
    std::unique_ptr<ConnectivityCheck> m_connectivity;  ///< asks `m_services` on a thread of its own
    std::unique_ptr<HttpTransport> m_transport;         ///< until the connection takes it
    std::unique_ptr<TrackingConnection> m_connection;
    std::unique_ptr<TrackingPackage> m_package;  ///< the package being filled or sent
    std::string m_trackingHost;                  ///< the service URL; empty until located
    std::string m_udid;
    std::string m_idfv;
    std::string m_mac;
    bool m_identifierConsent = true;

    uint32_t m_sendState = kIdle;
    uint32_t m_queryAttempts = 0;     ///< failed last-sent queries in a row
    uint32_t m_locatingAttempts = 0;  ///< checks that found the service not yet located, or no server time yet
    int32_t m_internalTimer = 3000;   ///< ms to the next attempt; -1: at the next update
    int32_t m_failureBackoffMs = 0;   ///< grows with each failed upload, so that failures do not repeat at once
    bool m_sendingOff = false;
    std::atomic<uint32_t> m_droppedEvents = 0;
    bool m_cleanEnd = false;  ///< pM: the last session ended cleanly or is paused
    void SaveSessionInfo();
    void OnServerTime(int32_t error, int64_t seconds);

    enum ServerTimeState
    {
        kServerTimeIdle = 0,
        kServerTimeWaiting = 1,
        kServerTimeReceived = 2,
        kServerTimeDone = 3,
    };
    std::mutex m_serverTimeMutex;
    int m_serverTimeState = kServerTimeIdle;
    /// What an answer of the online client reaches: this manager while it lives, nothing once it is destroyed. The
    /// answer holds the lock while it stages, so the destructor waits for one under way rather than free under it.
    struct AnswerTarget
    {
        std::mutex mutex;
        TrackingManager* manager = nullptr;  ///< null once the manager is gone
    };
    std::shared_ptr<AnswerTarget> m_answerTarget;
    int64_t m_receivedServerTime = 0;  ///< staged by the answer, applied by `RefreshServerTime`
    /// A counted batched event: its key ("data" without the summed parameters, and "type") and its metric.
    struct BatchedEntry
    {
        Json::Value key;
        Json::Value metric;
    };
    /// Keyed by the key's compact text: JSON values of equal text are one key whatever their integer kinds, so
    /// that entries read back from the file meet new occurrences.
    std::map<std::string, BatchedEntry> m_batchedEvents;
    std::recursive_mutex m_batchMutex;
    bool m_instantMode = false;  ///< every event is sent at the next update

    std::mutex m_markersMutex;
    std::FILE* m_markersFile = nullptr;
};

}  // namespace trevik
