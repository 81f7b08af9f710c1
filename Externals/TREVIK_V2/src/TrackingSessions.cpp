/*
 * Keeps the session clock of a tracking manager across launches, pauses and resumes, and reports
 * each session start as a launch event. InitTimeData loads the saved record, classifies the launch
 * by comparing stored and current uptime, asks for the server time and saves again. UpdateUpTime
 * then advances the totals in m_time, and RefreshServerTime folds in the answer that OnServerTime
 * stores. OnPause marks a clean end, which OnResume needs before it opens a new session. Pause,
 * resume and the timer reset hold m_managerMutex, while the request state has its own mutex.
 */
#include "trevik/DeviceInfo.h"
#include "trevik/ErrorEventManager.h"
#include "trevik/EventValue.h"
#include "trevik/TrackingManager.h"
#include "trevik/TrevikEventWrapper.h"

#include <host/Clock.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace trevik
{
namespace
{

constexpr const char* kTimeDataFile = "aux_file_data.dat";
constexpr const char* kSessionFile = "ses_info.dat";
// Sizes are the sums of the packed fields: 8 + 4 + 8 + 8 = 28 for time data and 4 + 8 = 12 for
// session info. A changed field needs its offsets changed in both the save and the load method.
constexpr size_t kTimeDataSize = 28;
constexpr size_t kLegacyTimeDataSize = 16;
constexpr size_t kSessionInfoSize = 12;
constexpr uint32_t kSaveEveryMs = 4999;
constexpr int kLogInfo = 12;

// Writes the lowest byte first whatever the machine's byte order, so 0x0102 is stored as 02 01.
// Packing by offset also keeps struct padding out of the files.
template <typename T>
void Put(uint8_t* at, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        at[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

template <typename T>
T Get(const uint8_t* at)
{
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<uint64_t>(at[i]) << (8 * i);
    // Narrowing to T restores the sign: four FF bytes give 0xFFFFFFFF, which becomes -1 for
    // int32_t.
    return static_cast<T>(value);
}

int64_t UpTimeMs()
{
    return DeviceInfo::GetUpTimeMs();
}

// Wraps past zero, so 4294967295 is followed by 1 and no session is ever numbered 0.
uint32_t NextSessionNumber(uint32_t number)
{
    return number + 1 == 0 ? 1 : number + 1;
}

}  // namespace

// Writes a temporary file first and swaps it in afterwards, so a failed open or a short write
// returns before the old file is touched.
bool TrackingManager::SafeWriteFile(const char* name, const void* data, size_t length)
{
    if (!name || !data || length == 0)
        return false;
    const std::string path = GetFilePath(name);
    const std::string temporary = path + kSafeWriteSuffix;
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const size_t written = std::fwrite(data, 1, length, file);
    std::fclose(file);
    if (written != length)
        return false;
    std::error_code error;
    // The old file goes first because rename does not replace an existing target on every
    // platform. If the process stops between the two steps, only the temporary is left, and
    // SafeReadFile looks for it.
    if (std::filesystem::exists(path, error) && !std::filesystem::remove(path, error))
        return false;
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Returns the number of bytes read, which may be less than asked, so callers must compare it with
// the size they need. The temporary is tried only when the main file cannot be opened, and usedNew
// reports that case.
size_t TrackingManager::SafeReadFile(const char* name, void* buffer, size_t length, bool& usedNew)
{
    usedNew = false;
    if (!name || !buffer || length == 0)
        return 0;
    const std::string path = GetFilePath(name);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        file = std::fopen((path + kSafeWriteSuffix).c_str(), "rb");
        if (!file)
            return 0;
        usedNew = true;
    }
    const size_t got = std::fread(buffer, 1, length, file);
    std::fclose(file);
    return got;
}

bool TrackingManager::SaveTimeData()
{
    std::FILE* file = std::fopen(GetFilePath(kTimeDataFile).c_str(), "wb");
    if (!file)
        return false;
    uint8_t record[kTimeDataSize];
    Put<int64_t>(record, m_time.lastUpTimeMs);
    Put<int32_t>(record + 8, m_time.lastServerTime);
    Put<int64_t>(record + 12, m_time.totalDeviceUpTimeDetected);
    Put<int64_t>(record + 20, m_time.lastSessionStartMs);
    std::fwrite(record, 1, sizeof record, file);
    std::fclose(file);
    return true;
}

bool TrackingManager::LoadTimeData()
{
    // Stays -1 unless the size check fills it in, so an unmeasured file fails the next test.
    int32_t measured = -1;
    IsFileMissingOrEmpty(GetFilePath(kTimeDataFile), measured);
    if (measured < 4)
        return false;
    std::FILE* file = std::fopen(GetFilePath(kTimeDataFile).c_str(), "rb");
    if (!file)
        return false;
    // Zeroed so that a file shorter than its format yields 0 for the fields it lacks.
    uint8_t record[kTimeDataSize] = {};
    const size_t size = static_cast<size_t>(measured);
    if (size > kLegacyTimeDataSize)
    {
        std::fread(record, 1, kTimeDataSize, file);
        m_time.lastUpTimeMs = Get<int64_t>(record);
        m_time.lastServerTime = Get<int32_t>(record + 8);
        m_time.totalDeviceUpTimeDetected = Get<int64_t>(record + 12);
        m_time.lastSessionStartMs = Get<int64_t>(record + 20);
    }
    else
    {
        // The older form: four 32-bit values filling the low halves.
        std::fread(record, 1, kLegacyTimeDataSize, file);
        // Read as unsigned so that a value above 2147483647, such as 3000000000 ms, stays positive
        // instead of being clamped to 0 below.
        m_time.lastUpTimeMs = Get<uint32_t>(record);
        m_time.lastServerTime = Get<int32_t>(record + 4);
        m_time.totalDeviceUpTimeDetected = Get<uint32_t>(record + 8);
        m_time.lastSessionStartMs = Get<uint32_t>(record + 12);
    }
    std::fclose(file);
    // Negative values become 0, which the rest of the code treats as "not known".
    m_time.lastUpTimeMs = std::max<int64_t>(m_time.lastUpTimeMs, 0);
    m_time.totalDeviceUpTimeDetected = std::max<int64_t>(m_time.totalDeviceUpTimeDetected, 0);
    m_time.lastSessionStartMs = std::max<int64_t>(m_time.lastSessionStartMs, 0);
    if (m_time.lastServerTime < 1)
        m_time.lastServerTime = 0;
    return true;
}

bool TrackingManager::LoadSessionInfo()
{
    uint8_t record[kSessionInfoSize];
    bool usedNew = false;
    // A short or absent file leaves m_time as it was, because nothing is assigned until all 12
    // bytes have arrived.
    if (SafeReadFile(kSessionFile, record, sizeof record, usedNew) != kSessionInfoSize)
        return false;
    m_time.sessionNumber = Get<uint32_t>(record);
    m_time.lastSessionStartMs = Get<int64_t>(record + 4);
    return true;
}

void TrackingManager::SaveSessionInfo()
{
    uint8_t record[kSessionInfoSize];
    Put<uint32_t>(record, m_time.sessionNumber);
    Put<int64_t>(record + 4, m_time.lastSessionStartMs);
    SafeWriteFile(kSessionFile, record, sizeof record);
}

void TrackingManager::InitTimeData()
{
    TimeData& t = m_time;
    t.lastServerTime = 0;
    t.lastUpTimeMs = 0;
    t.totalDeviceUpTimeDetected = 0;
    const int64_t newUpTime = std::max<int64_t>(UpTimeMs(), 0);
    LoadTimeData();
    // Must follow LoadTimeData: both records hold the session start, and the one in the session
    // file wins.
    LoadSessionInfo();
    Log(kLogInfo,
        "[TM]InitTimeData: newUpTime=%lld s_lastUpTime=%lld s_lastServerTime=%d s_totalDeviceUpTimeDetected=%lld "
        "s_lastSessionStart=%lld s_sessionNr=%u.",
        static_cast<long long>(newUpTime), static_cast<long long>(t.lastUpTimeMs), t.lastServerTime,
        static_cast<long long>(t.totalDeviceUpTimeDetected), static_cast<long long>(t.lastSessionStartMs),
        t.sessionNumber);
    t.sessionNumber = NextSessionNumber(t.sessionNumber);
    // Length of the previous session in whole seconds, rounded up: start 10000 and last uptime
    // 12001 give (2001 + 999) / 1000 = 3. Missing or out-of-order values give 0.
    const int64_t spent = t.lastUpTimeMs > 0 && t.lastSessionStartMs > 0 && t.lastSessionStartMs < t.lastUpTimeMs
                              ? (t.lastUpTimeMs - t.lastSessionStartMs + 999) / 1000
                              : 0;
    // Uptime below the stored value means the device restarted. Only the time since boot can be
    // counted: an uptime of 90500 ms gives a gap of 91 s, rounded up, and adds 90 s, rounded down,
    // to the running totals.
    if (newUpTime < t.lastUpTimeMs)
    {
        const int32_t upTime = static_cast<int32_t>(newUpTime);
        t.launchType = kLaunchAfterRestart;
        t.timeBetweenSessions = (upTime + 999) / 1000;
        t.timeSpent = static_cast<int32_t>(spent);
        if (t.lastServerTime > 0)
            t.lastServerTime += upTime / 1000;
        t.totalDeviceUpTimeDetected += upTime / 1000;
    }
    else if (t.lastUpTimeMs <= 0)
    {
        t.launchType = kLaunchFirst;
        t.totalDeviceUpTimeDetected = newUpTime / 1000;
        t.timeBetweenSessions = 0;
        t.lastSessionStartMs = 0;
        t.timeSpent = 0;
        t.lastServerTime = 0;
    }
    else
    {
        // Same boot, so the gap is the difference of the two uptimes: stored 100000 and current
        // 160500 give 61 s between sessions and 60 s added to the totals.
        const int32_t delta = static_cast<int32_t>(newUpTime - t.lastUpTimeMs);
        t.launchType = kLaunchNormal;
        t.timeBetweenSessions = (delta + 999) / 1000;
        t.timeSpent = static_cast<int32_t>(spent);
        if (t.lastServerTime > 0)
            t.lastServerTime += delta / 1000;
        t.totalDeviceUpTimeDetected += delta / 1000;
    }
    t.correctionFirst = static_cast<uint32_t>(t.lastServerTime);
    RefreshServerTime();
    // Replaced only after the branches above have used the old values, and before both saves, so
    // the next launch measures from this one.
    t.lastUpTimeMs = newUpTime;
    t.lastSessionStartMs = newUpTime;
    SaveTimeData();
    SaveSessionInfo();
}

// Returns the milliseconds since the previous call and moves the stored uptime forward, so a
// caller that needs the old uptime must read it first.
int64_t TrackingManager::UpdateUpTime()
{
    TimeData& t = m_time;
    int64_t now = UpTimeMs();
    int32_t delta = 0;
    if (now < 0)
    {
        // A negative reading counts as a failed clock, and 50 ms is assumed so that time still
        // moves on.
        now = t.lastUpTimeMs + 50;
        delta = 50;
    }
    else
        delta = static_cast<int32_t>(now - t.lastUpTimeMs);
    t.lastUpTimeMs = now;
    // Whole seconds go to the totals and the rest is carried over: 700 left plus a delta of 600
    // adds 1 s and keeps 300 ms, so frequent short calls lose nothing.
    t.msRemainder += delta;
    if (t.msRemainder < 1000)
        return delta;
    const int64_t seconds = t.msRemainder / 1000;
    if (t.lastServerTime > 0)
        t.lastServerTime += static_cast<int32_t>(seconds);
    t.totalDeviceUpTimeDetected += seconds;
    t.unsavedMs += static_cast<uint32_t>(t.msRemainder);
    t.msRemainder %= 1000;
    if (t.unsavedMs > kSaveEveryMs)
    {
        SaveTimeData();
        t.unsavedMs = 0;
    }
    return delta;
}

// Stores the answer for the next RefreshServerTime call instead of applying it here. An error
// returns the state to idle, so that call sends a new request.
void TrackingManager::OnServerTime(int32_t error, int64_t seconds)
{
    {
        std::lock_guard hold(m_serverTimeMutex);
        if (error != 0)
        {
            Log(kLogInfo, "[TM]NIMBAR failed to get the new sts with responseCode=%d.", error);
            m_serverTimeState = kServerTimeIdle;
            return;
        }
        m_receivedServerTime = seconds;
        m_serverTimeState = kServerTimeReceived;
    }
    // Taken only after the inner block has released m_serverTimeMutex, so this method never holds
    // both locks.
    std::lock_guard hold(m_managerMutex);
    m_internalTimer = 0;
}

bool TrackingManager::RefreshServerTime()
{
    std::lock_guard hold(m_serverTimeMutex);
    TimeData& t = m_time;
    switch (m_serverTimeState)
    {
    case kServerTimeIdle:
        // Remembers the local estimate at the time of the request. The answer is later compared
        // with this value.
        t.correctionLast = static_cast<uint32_t>(t.lastServerTime);
        if (m_services)
        {
            m_serverTimeState = kServerTimeWaiting;
            // The answer may come at once, on this thread: the state is set before the request goes out.
            m_serverTimeMutex.unlock();
            const bool queued =
                m_services->RequestServerTime([target = m_answerTarget](int32_t error, int64_t seconds) {
                    // Held during the whole call, so the manager pointer cannot be changed by code
                    // that takes the same mutex. A null pointer drops the answer.
                    std::lock_guard hold(target->mutex);
                    if (target->manager)
                        target->manager->OnServerTime(error, seconds);
                });
            // Locked again because the guard will unlock it on return.
            m_serverTimeMutex.lock();
            // Resets only a request that is still waiting, so an answer that arrived during the
            // call is kept.
            if (!queued && m_serverTimeState == kServerTimeWaiting)
                m_serverTimeState = kServerTimeIdle;
        }
        return false;
    case kServerTimeWaiting: return false;
    case kServerTimeReceived: {
        t.lastServerTime = static_cast<int32_t>(m_receivedServerTime);
        // With an estimate of 1000 at the request and an answer of 1030, the correction is 30 s,
        // which is added to the gap and the total uptime. An estimate below 1 gives nothing to
        // compare with. OnResume also zeroes it, so an answer to an earlier request corrects
        // nothing in the new session.
        const int64_t before = t.correctionLast;
        t.correction = t.lastServerTime - before;
        Log(kLogInfo, "[TM]NIMBAR is ONLINE and returned sts=%d (old_sts=%lld with diff=%lld).", t.lastServerTime,
            static_cast<long long>(before), static_cast<long long>(t.correction));
        if (before < 1)
        {
            t.correction = 0;
            t.correctionLast = 0;
        }
        else if (t.launchType != kLaunchFirst)
        {
            t.timeBetweenSessions += static_cast<int32_t>(t.correction);
            t.totalDeviceUpTimeDetected += t.correction;
        }
        t.correctedTimeBetweenSessions = t.timeBetweenSessions;
        m_serverTimeState = kServerTimeDone;
        return true;
    }
    default: return true;
    }
}

uint32_t TrackingManager::GetMinutesBetweenSessions() const
{
    // Rounds up: 60 s gives 1 minute and 61 s gives 2. Widening to 64 bits keeps the added 59 from
    // overflowing.
    return static_cast<uint32_t>((static_cast<int64_t>(m_time.timeBetweenSessions) + 59) / 60);
}

int32_t TrackingManager::SendLaunchEvent(int32_t launchType, int32_t crashDetection)
{
    if (!m_wrapper)
    {
        ReportError(ErrorCode::NoWrapper, 0, "event(%d)", kEventLaunchResume);
        return 0;
    }
    // The crash flag comes first here although it is the second parameter, and the count passed
    // below must match this array.
    const EventValue values[] = {EventValue(crashDetection), EventValue(launchType),
                                 EventValue(GetMinutesBetweenSessions()),
                                 EventValue(static_cast<uint32_t>(m_time.timeSpent))};
    return m_wrapper->SerializeEvent(kEventLaunchResume, 4, values, m_writeEventsFile);
}

// Returns true when the previous session is reported as crashed. The clean-end flag is used up
// here, so it vouches for one launch only.
bool TrackingManager::SendLaunchInfo(int markersResult)
{
    int32_t crash = kPreviousSessionCrashed;
    if (m_cleanEnd)
    {
        crash = kPreviousSessionClean;
        m_cleanEnd = false;
    }
    constexpr int kNoMarkers = -100;
    if (markersResult == kNoMarkers)
    {
        m_time.gameTimeMs = 0;
        if (m_time.launchType == kLaunchFirst)
        {
            // With neither markers nor time data there was no earlier session that could have
            // crashed.
            m_syncNeeded = false;
            crash = kPreviousSessionClean;
        }
    }
    else if (m_time.launchType == kLaunchFirst)
    {
        // Markers exist although the time data says first launch, so the time data was lost and
        // the launch is reported as a normal one.
        m_time.launchType = kLaunchNormal;
        ReportError(ErrorCode::TimeDataMissing, 0, "f(%.128s)", GetFilePath(kTimeDataFile).c_str());
    }
    SendLaunchEvent(m_time.launchType, crash);
    return crash == kPreviousSessionCrashed;
}

bool TrackingManager::DetectAndSendDeviceInfo(bool compare)
{
    constexpr const char* kUserDataFile = "user_data.dat";
    constexpr size_t kLineBuffer = 128;
    if (!m_wrapper)
        return false;
    const std::string carrier = DeviceInfo::GetCarrierCode();
    const std::string country = DeviceInfo::GetCarrierCountry();
    const std::string language = DeviceInfo::GetLanguage();
    const std::string machine = DeviceInfo::GetMachine();
    const std::string system = DeviceInfo::GetSystemVersion();
    // Order of the lines in the file, which differs from the order in the event. Reading and
    // writing both use this array, so they stay in step.
    const std::string fileOrder[] = {carrier, machine, system, kRevision, language, country};

    // Stays true when no comparison is asked for or the file cannot be opened, so the event is
    // then sent.
    bool changed = true;
    if (compare)
    {
        if (std::FILE* file = std::fopen(GetFilePath(kUserDataFile).c_str(), "r"))
        {
            changed = false;
            for (const std::string& expected : fileOrder)
            {
                char line[kLineBuffer] = {};
                if (!std::fgets(line, sizeof line, file))
                {
                    changed = true;
                    break;
                }
                std::string text(line);
                if (!text.empty())
                    text.pop_back();
                if (text != expected)
                {
                    changed = true;
                    break;
                }
            }
            std::fclose(file);
        }
    }
    Log(kLogInfo, "[TM]Device: carrier(%s) d_country(%s) d_lang(%s) d_name(%s) fw(%s) changed(%d).", carrier.c_str(),
        country.c_str(), language.c_str(), machine.c_str(), system.c_str(), changed ? 1 : 0);
    if (!changed)
        return false;
    const EventValue values[] = {EventValue(carrier), EventValue(country), EventValue(language),
                                 EventValue(machine), EventValue(system),  EventValue(kRevision)};
    if (m_wrapper->SerializeEvent(kEventUserDevice, 6, values, m_writeEventsFile) != 1)
        return false;
    // Written only after the event was accepted, so a failed send leaves the old file and the next
    // comparison tries again.
    if (std::FILE* file = std::fopen(GetFilePath(kUserDataFile).c_str(), "w"))
    {
        for (const std::string& value : fileOrder)
            std::fprintf(file, "%s\n", value.c_str());
        std::fclose(file);
    }
    return true;
}

void TrackingManager::OnPause()
{
    std::lock_guard hold(m_managerMutex);
    Log(kLogInfo, "[TM]TREVIK OnPause() called.");
    // A second pause without a resume between them saves nothing again.
    if (m_cleanEnd)
        return;
    m_cleanEnd = true;
    SaveMarkers();
    SaveCollectedBatchableEvents();
}

void TrackingManager::OnResume()
{
    std::lock_guard hold(m_managerMutex);
    Log(kLogInfo, "[TM]TREVIK OnResume() called.");
    const int64_t newUpTime = UpTimeMs();
    Log(kLogInfo, "[TM] s_lastUpTime=%lld s_lastSessionStart=%lld and the newUpTime=%lld, s_sessionNr=%u.",
        static_cast<long long>(m_time.lastUpTimeMs), static_cast<long long>(m_time.lastSessionStartMs),
        static_cast<long long>(newUpTime), m_time.sessionNumber);
    // Without an earlier pause there is no ended session, so no new one is opened.
    if (!m_cleanEnd)
        return;
    m_cleanEnd = false;

    TimeData& t = m_time;
    t.sessionNumber = NextSessionNumber(t.sessionNumber);
    t.correction = 0;
    t.correctionFirst = 0;
    t.correctionLast = 0;
    // Must come before UpdateUpTime, which overwrites lastUpTimeMs, and before the session start
    // is replaced.
    t.timeSpent = static_cast<int32_t>((t.lastUpTimeMs - t.lastSessionStartMs + 999) / 1000);
    t.lastSessionStartMs = newUpTime;
    // The time since the last update is the length of the pause: 60200 ms gives 61 s.
    t.timeBetweenSessions = static_cast<int32_t>((UpdateUpTime() + 999) / 1000);
    SaveSessionInfo();
    t.launchType = kLaunchResume;
    // Sent once both durations are set, since the event reads them from m_time.
    SendLaunchEvent(kLaunchResume, kPreviousSessionClean);
    DetectAndSendDeviceInfo(true);
    ErrorEventManager::ResetSessionErrorCount();

    // Brings back the events that OnPause saved, before any flush.
    LoadCollectedBatchableEvents();
    if (m_initialized)
        FlushBatchedEvents();
    if (m_instantMode)
        m_internalTimer = -1;
    SaveMarkers();
}

}  // namespace trevik
