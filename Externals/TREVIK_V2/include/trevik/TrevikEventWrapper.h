#pragma once

#include "trevik/EventValue.h"

#include <cvwebtools/Mutex.h>
#include <json/value.h>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace TrevikEvents
{
class Event;
}

namespace trevik
{

class TrackingManager;

/// The serializer of stored event records: it appends records to an event file and reads them back.
///
/// | offset | size | field                                   |
/// |--------|------|-----------------------------------------|
/// | 0      | 4    | payload size N (u32 LE); read: 1..4999  |
/// | 4      | 4    | CRC-32 of the payload (u32 LE)          |
/// | 8      | N    | serialized `TrevikEvents.Event`         |
///
/// Files are bare sequences of records. Each writer has its own mutex and fails at once when it is held.
class TrevikEventWrapper
{
public:
    /// The process's one wrapper, created on first call.
    static TrevikEventWrapper* GetInstance();

    TrevikEventWrapper() = default;
    virtual ~TrevikEventWrapper() = default;
    TrevikEventWrapper(const TrevikEventWrapper&) = delete;
    TrevikEventWrapper& operator=(const TrevikEventWrapper&) = delete;

    /// Stores an event of `count` values. 1 when written or recording is off, 0 otherwise.
    int32_t SerializeEvent(int32_t eventId, int32_t count, const EventValue* values, std::fstream& file);
    /// Stores an event JSON {"data":{…},"auto_trevik_params"?:{…},"ts"?:"…"}. 1 when written or recording is off.
    int32_t SerializeEventJson(int32_t eventId, const Json::Value& event, std::fstream& file);
    /// Stores the library's error event; `timeSeconds` 0 means now. Never reports an error itself.
    bool SerializeErrorEvent(int32_t code, const std::string& reason, std::fstream& file, int32_t timeSeconds);

    /// Reads the record at the read offset. True when `m_currentEvent` holds something to hand on (the event or an
    /// error event that stands for a damaged record).
    bool ReadEvent(std::string defaultVersion, std::fstream& file);
    void SetReadDamaged(bool damaged);
    void SetReadEnd(bool end);

    /// Forgets the manager, so that the next call fetches the current one (after the manager is recreated).
    void ForgetManager() { m_manager = nullptr; }

    int32_t m_readOffset = 0;    ///< byte offset of the next record in the read-events file
    bool m_readDamaged = false;  ///< reading of the current read file stopped at a damaged record
    bool m_readEnd = false;      ///< reading reached the end of the current read file
    Json::Value m_currentEvent;  ///< the event JSON of the last record read, or of the last read error
    int32_t m_token = 0;         ///< the token of the last event read or read error

private:
    TrackingManager* Manager();
    /// Fills the automatic fields of a record from the manager's state, taking a token.
    void FillAutomatic(TrevikEvents::Event& event, TrackingManager& manager);
    /// Frames and appends the record; false when the stream failed.
    bool WriteRecord(const TrevikEvents::Event& event, std::fstream& file);
    void LogWritten(const TrevikEvents::Event& event, const std::string& logArray);
    [[gnu::format(printf, 4, 5)]] void ReportReadError(int32_t code, const std::string& version, const char* format,
                                                       ...);
    void RebuildEvent(const TrevikEvents::Event& event, const std::string& defaultVersion);
    void GiveUpReadFile(int32_t fileSize);

    TrackingManager* m_manager = nullptr;  ///< not owned
    cvwebtools::Mutex m_valuesWriteMutex;
    cvwebtools::Mutex m_jsonWriteMutex;
    cvwebtools::Mutex m_errorWriteMutex;
    cvwebtools::Mutex m_readMutex;
};

}  // namespace trevik
