/*
 * Finds a place for each error raised in the library. Log-only errors go to the debug log; others
 * are offered as batched events, then written to the event file, then to an overflow file of the
 * same record format, and finally kept in a pending list mirrored on disk. At start the overflow
 * file must be open before Load, which moves pending records into it; MoveOverflowFileTo later
 * hands that file on under another name. m_fileMutex guards the pending and overflow files and is
 * taken before m_listMutex when both are needed.
 */
#include "trevik/ErrorEventManager.h"

#include "trevik/DebugLogConfig.h"
#include "trevik/DeviceInfo.h"
#include "trevik/EventValue.h"
#include "trevik/TrackingManager.h"
#include "trevik/TrevikEventWrapper.h"

#include <json/writer.h>

#include <filesystem>
#include <vector>

namespace trevik
{
namespace
{

constexpr int32_t kErrorEvent = 51885;
constexpr int32_t kOnline = 100068;
constexpr size_t kNewPendingFileSize = 8000;
constexpr int kLogOnlyPriority = 2;
constexpr int kBatchedPriority = -1;
constexpr int kErrorLineType = 11;
constexpr int kFileLineType = 14;

void PutU32(uint8_t* at, uint32_t value)
{
    // Lowest byte first whatever the machine's byte order: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* at)
{
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

/// A new pending file: a count of 0, and room behind it.
bool CreatePendingFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const std::vector<uint8_t> zeros(kNewPendingFileSize, 0);
    const bool written = std::fwrite(zeros.data(), 1, zeros.size(), file) == zeros.size();
    // fclose stands first so that the file is closed even after a short write, and a failure while
    // flushing still counts.
    return std::fclose(file) == 0 && written;
}

}  // namespace

TrackingErrorEvent::TrackingErrorEvent(int32_t code, uint32_t ts, std::string reason)
    : m_code(code), m_ts(ts), m_reason(std::move(reason))
{
}

// Rebuilds the event JSON on each call from the manager's present state; only the code, time and
// reason belong to the error itself. The returned pointer refers to m_json, so it lasts no longer
// than this object and its content changes with the next call.
const Json::Value* TrackingErrorEvent::GetData()
{
    Json::Value data(Json::objectValue);
    data["connectivity"] = kOnline;
    data["count"] = 1;
    data["count_sb"] = 1;
    data["error_tracker_id"] = m_code;
    data["reason"] = m_reason.empty() ? "-" : m_reason;
    const TrackingManager* manager = TrackingManager::FindInstance();
    if (manager)
    {
        const TimeData& time = manager->Time();
        data["trevik_revision"] = kRevision;
        data["sts"] = Json::UInt(static_cast<uint32_t>(manager->GetServerTimeStamp()));
        // Milliseconds are rounded up to seconds: 1500 gives 2, and 0 stays 0.
        data["gt"] = Json::UInt(static_cast<uint32_t>((time.gameTimeMs + 999) / 1000));
        data["ses_id"] = Json::UInt(time.sessionNumber);
        const int64_t session = time.lastUpTimeMs - time.lastSessionStartMs;
        // A session time is at least 1, even when the difference is zero or negative; 2001 ms
        // gives 3.
        data["ses_t"] = Json::UInt(session > 0 ? static_cast<uint32_t>((session + 999) / 1000) : 1u);
        data["ver"] = manager->GetGameVersion().empty() ? "0.0.0" : manager->GetGameVersion();
    }
    else
    {
        data["trevik_revision"] = "not set";
        data["sts"] = 0;
        data["gt"] = 0;
        data["ses_id"] = 0;
        data["ses_t"] = 0;
        data["ver"] = "0.0.0";
    }
    m_json = Json::Value(Json::objectValue);
    m_json["data"] = data;
    m_json["type"] = kErrorEvent;
    m_json["token"] = 0;
    m_json["ts"] = Json::UInt(m_ts);
    return &m_json;
}

bool TrackingErrorEvent::WriteRecord(std::FILE* file) const
{
    if (!file)
        return false;
    // Only the code and the time are stored. The reason is lost on the way through the file, so
    // GetData shows "-" for an event read back.
    uint8_t record[kRecordSize];
    PutU32(record, static_cast<uint32_t>(m_code));
    PutU32(record + 4, m_ts);
    return std::fwrite(record, 1, sizeof record, file) == sizeof record && std::fflush(file) == 0;
}

bool TrackingErrorEvent::ReadRecord(std::FILE* file)
{
    uint8_t record[kRecordSize];
    // A short read leaves the object unchanged.
    if (!file || std::fread(record, 1, sizeof record, file) != sizeof record)
        return false;
    m_code = static_cast<int32_t>(GetU32(record));
    m_ts = GetU32(record + 4);
    m_reason.clear();
    return true;
}

ErrorEventManager::ErrorEventManager(TrackingManager& manager, TrevikEventWrapper* wrapper, const std::string& folder)
    : m_manager(manager), m_wrapper(wrapper), m_pendingPath(folder + kPendingFile),
      m_overflowPath(folder + kOverflowFile)
{
    s_sessionErrors = 0;  // a start is a new session
    OpenOverflow();
    Load();
}

ErrorEventManager::~ErrorEventManager()
{
    std::lock_guard files(m_fileMutex);
    if (m_pendingFile)
        std::fclose(m_pendingFile);
    m_overflow.close();
}

bool ErrorEventManager::OpenOverflow()
{
    if (!m_overflow.is_open())
    {
        // Records are found by stepping over each one's size, so a partial record at the end would
        // make those appended after it unreadable.
        TrackingManager::CutTornRecord(m_overflowPath);
        m_overflow.clear();
        // With ate the position starts at the end, so tellp in MoveOverflowFileTo sees records
        // from earlier runs before anything new is written.
        m_overflow.open(m_overflowPath, std::ios::binary | std::ios::out | std::ios::app | std::ios::ate);
    }
    return m_overflow.is_open();
}

bool ErrorEventManager::RaiseError(ErrorCode code, int priority, const std::string& reason, std::fstream& writeFile)
{
    DebugLogConfig* log = m_manager.GetDebugLog();
    if (priority == kLogOnlyPriority)
    {
        if (!log)
            return false;
        Json::Value line(Json::objectValue);
        line["error_tracker_id"] = std::to_string(static_cast<int32_t>(code));
        line["reason"] = reason;
        Json::StreamWriterBuilder compact;
        compact["indentation"] = "";
        return log->Write(kLibraryName, 1, kErrorLineType, Json::writeString(compact, line));
    }

    const bool logging = log && log->IsEnabled();
    // With logging on, only errors of the batched priority are tried as events, and the session
    // limit does not apply. With logging off every remaining priority is tried, but mayAdd turns
    // false once the limit is reached.
    if (logging ? priority == kBatchedPriority && TrackAsEvent(code, reason, true)
                : TrackAsEvent(code, reason, s_sessionErrors < kSessionErrorLimit))
        return true;
    if (!m_wrapper)
        return false;
    if (!logging && s_sessionErrors >= kSessionErrorLimit)
        return false;
    // Counted before the attempts below, so an error uses up the limit wherever it ends up.
    ++s_sessionErrors;

    // SerializeErrorEvent also fails at once when another call holds its mutex, so a busy writer
    // leads to the next fallback as a failed stream does.
    if ((writeFile.is_open() || m_manager.OpenWriteEventsFile()) &&
        m_wrapper->SerializeErrorEvent(static_cast<int32_t>(code), reason, writeFile, 0))
        return true;
    {
        // This scope releases m_fileMutex before AddPending, which locks it again.
        std::lock_guard files(m_fileMutex);
        if (OpenOverflow() && m_wrapper->SerializeErrorEvent(static_cast<int32_t>(code), reason, m_overflow, 0))
            return true;
    }
    AddPending(code, reason);
    return true;
}

bool ErrorEventManager::TrackAsEvent(ErrorCode code, const std::string& reason, bool mayAdd)
{
    // In the order of the built-in definition: error_tracker_id, reason, trevik_revision.
    const EventValue values[] = {EventValue(std::to_string(static_cast<int32_t>(code))),
                                 EventValue(reason.empty() ? std::string("-") : reason), EventValue(kRevision),
                                 EventValue()};
    const size_t before = m_manager.GetBatchedEntryCount();
    const int32_t result = m_manager.AddBatchedEvent(kErrorEvent, values, mayAdd);
    // Only growth of the batch counts towards the session limit; a result of 0 that adds no entry
    // leaves the counter alone.
    if (result == 0 && m_manager.GetBatchedEntryCount() > before)
        ++s_sessionErrors;
    // Both 0 and 1 tell RaiseError that the error is dealt with, so no fallback runs.
    return result == 0 || result == 1;
}

void ErrorEventManager::AddPending(ErrorCode code, const std::string& reason)
{
    {
        // The list lock must end before Save, which takes it itself.
        std::lock_guard list(m_listMutex);
        m_pending.push_back(
            std::make_unique<TrackingErrorEvent>(static_cast<int32_t>(code), DeviceInfo::GetTimeSeconds(), reason));
    }
    std::lock_guard files(m_fileMutex);
    Save();
}

TrackingErrorEvent* ErrorEventManager::PeekAt(size_t index)
{
    std::lock_guard list(m_listMutex);
    if (index >= m_pending.size())
        return nullptr;
    // The list keeps ownership: the pointer is good only until PopFirst or ClearAll removes the
    // event, and the lock no longer protects it after the return.
    return std::next(m_pending.begin(), static_cast<std::ptrdiff_t>(index))->get();
}

void ErrorEventManager::PopFirst()
{
    {
        std::lock_guard list(m_listMutex);
        if (m_pending.empty())
            return;
        m_pending.pop_front();
    }
    std::lock_guard files(m_fileMutex);
    Save();
}

void ErrorEventManager::ClearAll()
{
    {
        std::lock_guard list(m_listMutex);
        m_pending.clear();
    }
    std::lock_guard files(m_fileMutex);
    Save();
    m_overflow.close();
    m_overflow.clear();
    // Opening with trunc empties the file and leaves it ready for new records; if it fails, the
    // next OpenOverflow tries again.
    m_overflow.open(m_overflowPath, std::ios::binary | std::ios::out | std::ios::trunc);
}

size_t ErrorEventManager::GetPendingCount() const
{
    std::lock_guard list(m_listMutex);
    return m_pending.size();
}

// Rewrites the pending file from its start, the count first and then the records; the caller must
// hold m_fileMutex. The file never shrinks: when three records become two, the third's bytes
// remain, and the count of 2 keeps Load from reading them.
bool ErrorEventManager::Save()
{
    if (!m_pendingFile)
    {
        // Mode "r+b" keeps the content but needs an existing file, so one is created first.
        if (!std::filesystem::exists(m_pendingPath) && !CreatePendingFile(m_pendingPath))
            return false;
        m_pendingFile = std::fopen(m_pendingPath.c_str(), "r+b");
    }
    if (!m_pendingFile || std::fseek(m_pendingFile, 0, SEEK_SET) != 0)
        return false;
    std::lock_guard list(m_listMutex);
    uint8_t count[4];
    PutU32(count, static_cast<uint32_t>(m_pending.size()));
    std::fwrite(count, 1, sizeof count, m_pendingFile);
    for (const auto& event : m_pending)
        event->WriteRecord(m_pendingFile);
    std::fflush(m_pendingFile);
    return true;
}

void ErrorEventManager::Load()
{
    std::lock_guard files(m_fileMutex);
    if (!std::filesystem::exists(m_pendingPath))
        CreatePendingFile(m_pendingPath);
    std::FILE* file = std::fopen(m_pendingPath.c_str(), "rb");
    uint8_t countBytes[4];
    if (file && std::fread(countBytes, 1, sizeof countBytes, file) == sizeof countBytes)
    {
        const uint32_t count = GetU32(countBytes);
        const bool forward = m_wrapper && m_overflow.is_open();
        for (uint32_t i = 0; i < count; ++i)
        {
            auto event = std::make_unique<TrackingErrorEvent>();
            // A count larger than the file's content ends here at the first incomplete record.
            if (!event->ReadRecord(file))
                break;
            // Records that can be written travel with the stored events; the rest stay pending.
            if (forward && m_wrapper->SerializeErrorEvent(event->GetCode(), "", m_overflow,
                                                          static_cast<int32_t>(event->GetTime())))
                continue;
            std::lock_guard list(m_listMutex);
            m_pending.push_back(std::move(event));
        }
    }
    if (file)
        std::fclose(file);
    // The saved count now leaves out the forwarded records. If it cannot be saved the file is
    // removed, since the next start would otherwise forward the same records again.
    if (!Save())
    {
        std::error_code error;
        std::filesystem::remove(m_pendingPath, error);
    }
}

bool ErrorEventManager::MoveOverflowFileTo(const std::string& path)
{
    std::lock_guard files(m_fileMutex);
    std::error_code error;
    // An existing target is refused because rename could replace it, and an empty overflow file is
    // not worth moving.
    if (path.empty() || std::filesystem::exists(path, error) || !m_overflow.is_open() || m_overflow.tellp() <= 0)
        return false;
    // Closing first flushes buffered records into the file before it gets its new name.
    m_overflow.close();
    const bool renamed = std::rename(m_overflowPath.c_str(), path.c_str()) == 0;
    if (renamed)
        m_manager.Log(kFileLineType, "[EM]Success rename( %.128s, %.128s ).", m_overflowPath.c_str(), path.c_str());
    // After a successful rename this starts a new file; after a failed one it goes on appending to
    // the old.
    OpenOverflow();
    return renamed;
}

}  // namespace trevik
