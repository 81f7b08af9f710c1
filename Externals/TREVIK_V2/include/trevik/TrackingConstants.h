#pragma once

#include <cstdint>

namespace trevik
{

inline constexpr const char* kLibraryName = "TREVIK";
inline constexpr const char* kLogVersion = "0.0.4";
inline constexpr const char* kRevision = "794";
inline constexpr const char* kProtocolVersion = "3";

inline constexpr const char* kWriteEventsFile = "w_ev.dat";
inline constexpr const char* kReadEventsFile = "r_ev.dat";
inline constexpr const char* kSafeWriteSuffix = ".new";

/// The largest payload that the reader accepts; the writers do not check it.
inline constexpr uint32_t kMaxRecordPayload = 4999;
/// A record is a 4-byte size, a 4-byte CRC-32 and the payload.
inline constexpr uint32_t kRecordHeaderSize = 8;
/// The write-events file grows only to this size while nothing can be sent; later events are dropped and counted.
inline constexpr int64_t kMaxWriteEventsBytes = 4 * 1024 * 1024;
/// Up-time seconds stand in for the server time up to this value; anything later is a real server time.
inline constexpr int64_t kLastStandInSeconds = 631151999;

/// The library's own events and the built-in ones it defines.
enum EventId : int32_t
{
    kEventError = 51885,
    kEventLaunchResume = 51856,
    kEventUserDevice = 51905,
    kEventCrmConfigDownloaded = 51852,
    kEventCrmDisplayPopup = 51853,
    kEventCrmClickPopup = 51854,
    kEventCrmGetReward = 51855,
    kEventDeviceSpecs = 119453,
    kEventCrashReport = 119454,
    kEventProfileSlider = 119455,
    kEventFpsReport = 119456,
};

/// Values of the automatic "connectivity" parameter.
inline constexpr int32_t kConnectivityOffline = 100067;
inline constexpr int32_t kConnectivityOnline = 100068;

/// Numbered library errors; the server learns of them as error events.
enum class ErrorCode : int32_t
{
    NoReplyFunctionAtReply = 57200,
    EmptyServiceUrl = 57205,
    NoReplyFunction = 57206,
    NoReplyUserData = 57207,
    SendWithoutUrl = 57208,
    PackageNoEvent = 57221,
    SetupAlloc = 57227,
    SetupNotJson = 57228,
    SetupNoEvents = 57229,
    MarkersRead = 57230,
    MarkersOpen = 57233,
    MarkersWrite = 57235,
    PackageNotCreated = 57244,
    BatchFileOpen = 57249,
    BatchFileRead = 57250,
    TooManyValues = 57252,
    TooFewValues = 57253,
    UnknownEvent = 57251,
    NotInitialized = 57256,
    CrcNoBuffer = 57254,
    WriteFileOpen = 57257,
    ReadSize = 57259,
    ReadCrc = 57260,
    ReadAlloc = 57261,
    ReadPayload = 57262,
    WriteFailed = 57263,
    ReadUnknownEvent = 57265,
    NoWebTools = 57264,
    ReadValueCount = 57266,
    LargeReply = 57267,
    NoWrapper = 57268,
    BatchAlloc = 57269,
    TimeDataMissing = 57271,
    ServiceError = 57270,
    TokenWrapped = 57272,
    LastSentMismatch = 57273,
    /// An event too large for an empty package; it is passed over so that the events behind it still go.
    EventTooLarge = 57274,
};

}  // namespace trevik
