#pragma once

#include "trevik/TrackingConstants.h"
#include "trevik/TrackingEvent.h"

#include <json/value.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace trevik
{

class TrackingManager;
class TrevikEventWrapper;

/// A library error kept for a package when no record could be written for it.
class TrackingErrorEvent final : public TrackingEventBase
{
public:
    /// Bytes of a pending-error record: the code (int32) and the device time (uint32), little-endian.
    static constexpr size_t kRecordSize = 8;

    TrackingErrorEvent() = default;
    TrackingErrorEvent(int32_t code, uint32_t ts, std::string reason);

    /// The package JSON of event 51885, rebuilt at each call.
    const Json::Value* GetData() override;
    void SetStartOffset(int32_t) override {}
    void SetEndOffset(int32_t) override {}
    int32_t GetEndOffset() const override { return 0; }
    int32_t GetStartOffSet() const override { return 0; }

    /// Writes the 8-byte record and flushes; false when the file is missing or the write fails.
    bool WriteRecord(std::FILE* file) const;
    /// False at the end of the file or when fewer than 8 bytes remain.
    bool ReadRecord(std::FILE* file);

    int32_t GetCode() const { return m_code; }
    uint32_t GetTime() const { return m_ts; }
    const std::string& GetReason() const { return m_reason; }

private:
    int32_t m_code = 0;
    uint32_t m_ts = 0;     ///< s of the device clock when the error was kept
    std::string m_reason;  ///< empty after a reload from the pending file
    Json::Value m_json;
};

/// How the library's own errors travel: merged into the event batches, written as records into the write-events
/// file, else into the overflow file, else kept in the pending file, from which packages take them directly.
///
/// | file | content |
/// |---|---|
/// | "error_events.dat" | count (uint32), then that many 8-byte pending-error records, oldest first; new: 8000 zero
/// bytes | | "error_events_full.dat" | event-store records of error events; becomes the next read-events file |
class ErrorEventManager
{
public:
    static constexpr const char* kPendingFile = "error_events.dat";
    static constexpr const char* kOverflowFile = "error_events_full.dat";
    /// Distinct errors of a session that may start a batch entry or a record while the debug log is off.
    static constexpr uint32_t kSessionErrorLimit = 5;

    /// Opens the overflow file and loads the pending file of the folder (ends with "/").
    ErrorEventManager(TrackingManager& manager, TrevikEventWrapper* wrapper, const std::string& folder);
    ~ErrorEventManager();
    ErrorEventManager(const ErrorEventManager&) = delete;
    ErrorEventManager& operator=(const ErrorEventManager&) = delete;

    /// Priority -1, 0, 1 or 2 (2: the debug log only). False when the error was dropped.
    bool RaiseError(ErrorCode code, int priority, const std::string& reason, std::fstream& writeFile);
    /// The pending error at that place, oldest first; null past the end.
    TrackingErrorEvent* PeekAt(size_t index);
    TrackingErrorEvent* PeekFirst() { return PeekAt(0); }
    /// Forgets the oldest pending error and saves the pending file.
    void PopFirst();
    /// Forgets every pending error and every overflow record.
    void ClearAll();
    size_t GetPendingCount() const;
    /// Renames the overflow file to `path` when it holds records and nothing is at `path`; true when it did.
    bool MoveOverflowFileTo(const std::string& path);

    /// A new session: errors may start batch entries again.
    static void ResetSessionErrorCount() { s_sessionErrors = 0; }

private:
    bool TrackAsEvent(ErrorCode code, const std::string& reason, bool mayAdd);
    void AddPending(ErrorCode code, const std::string& reason);
    void Load();
    /// The caller holds the file mutex.
    bool Save();
    bool OpenOverflow();

    static inline std::atomic<uint32_t> s_sessionErrors = 0;

    TrackingManager& m_manager;
    TrevikEventWrapper* m_wrapper = nullptr;  ///< not owned
    std::list<std::unique_ptr<TrackingErrorEvent>> m_pending;
    mutable std::mutex m_listMutex;
    std::mutex m_fileMutex;  ///< taken before the list mutex
    std::string m_pendingPath;
    std::string m_overflowPath;
    std::FILE* m_pendingFile = nullptr;
    std::fstream m_overflow;
};

}  // namespace trevik
