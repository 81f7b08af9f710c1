#pragma once

#include "cvwebtools/Result.h"
#include "cvwebtools/TaskGroup.h"
#include "cvwebtools/UrlConnection.h"
#include "cvwebtools/UrlRequest.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cvwebtools
{

class CvWebToolsCore;

/// The entry object of the web tools. Each user (the online client, the tracking library, a game manager) makes and
/// initialises its own; several live at once. With default settings an instance runs its own update thread
/// "CvWebToolsThread", so that callers only create requests, start them and poll. Copies share one instance, which
/// ends when the last holder terminates it. A default-made object starts nothing: no thread, socket or connection.
class CvWebTools
{
public:
    struct CreationSettings
    {
        /// Fills the platform strings from the host's device and bundle information.
        CreationSettings();
        ~CreationSettings();
        CreationSettings(const CreationSettings&) = default;
        CreationSettings& operator=(const CreationSettings&) = default;

        bool useThread = true;             ///< run an own update thread
        uint32_t threadSleepMs = 100;      ///< pause of that thread after each update
        int threadPriority = 1;            ///< `ThreadPriority` of that thread
        uint32_t groupMinWorkers = 0;      ///< default task group: workers kept
        uint32_t groupMaxWorkers = 100;    ///< default task group: most workers
        int groupWorkerPriority = 1;       ///< default task group: `ThreadPriority` of its workers
        uint32_t groupTrimIntervalMs = 0;  ///< default task group: idle time before waiting workers are retired
        uint32_t groupStaleWorkerMs = 1000;
        std::string appName;     ///< "iOSApp" unless the bundle name holds a '.'
        std::string appVersion;  ///< the bundle version, "0.0" when there is none
        std::string osName = "iOS";
        std::string osVersion;
        std::string deviceModel;   ///< the machine name, such as "iPhone5,2"
        std::string instanceName;  ///< the instance's hexadecimal address when left empty
    };

    /// The name of the group that every instance makes and that connections use by default.
    static constexpr const char* kDefaultTaskGroupName = "CvWebTools Default TaskGroup";

    CvWebTools() = default;
    /// Shares the other's instance.
    CvWebTools(const CvWebTools& other);
    /// Lets the held instance go as `Shutdown` does, then shares the other's.
    CvWebTools& operator=(const CvWebTools& other);
    /// Lets the held instance go as `Shutdown` does.
    ~CvWebTools();

    /// InvalidState when already initialised; otherwise the code of the first initialisation step that failed.
    Result Initialize(const CreationSettings& settings = CreationSettings());
    bool IsInitialized() const;
    /// Reaps finished connections and requests, drives the task groups and the queue time-outs. Runs by itself on the
    /// instance's thread; call it regularly when `useThread` is false.
    Result Update();
    /// Refuses new connections and requests and cancels the running ones.
    Result BeginShutdown();
    /// InvalidState while another holder shares the instance; else drops this holder's share as `Terminate(500)`
    /// does, except that the last holder only cancels what runs: the wait, the joins of the instance's threads and
    /// its freeing happen on the web tools' reaper thread, so that a holder on the game thread never waits for them.
    /// Nothing of the instance calls its holder back, so nothing of the holder is touched after.
    Result Shutdown();
    /// Drops this holder's share; the last holder cancels what runs, waits up to `waitMs` for it to end, then stops
    /// the threads and frees the instance, all before it returns. The object is null afterwards.
    Result Terminate(uint32_t waitMs);
    /// Waits until every instance let go without waiting so far has stopped its threads and been freed.
    static void WaitForReleasedInstances();

    /// A null handle when not initialised, shutting down, or when the settings name no task group of this instance.
    UrlConnection CreateUrlConnection();
    UrlConnection CreateUrlConnection(const UrlConnectionSettings& settings);
    /// A null handle when not initialised or shutting down.
    UrlRequest CreateUrlRequest();

    /// Adds a named task group that connections can choose through `m_taskGroupName`. InvalidArgument when the name
    /// is taken.
    Result CreateTaskGroup(const std::string& name, const TaskGroupSettings& settings);

    /// The "User-Agent" text that the instance sends; empty when not initialised.
    std::string GetUserAgent() const;

private:
    enum class Wait
    {
        Here,
        InBackground,
    };
    void LetGo(uint32_t waitMs, Wait where);

    CvWebToolsCore* m_core = nullptr;  ///< counted: each holder owns one reference
};

/// Link-layer addresses of the device as (adapter name, "XX:XX:XX:XX:XX:XX"). The desktop reports one adapter whose
/// address is the installation's own random one, so that no real hardware address leaves the machine.
using NetworkAdapters = std::vector<std::pair<std::string, std::string>>;
bool GetNetworkAdapters(NetworkAdapters& out);
/// The address of the adapter at `index`; false when there is none.
bool GetMacAddress(size_t index, std::string& out);

}  // namespace cvwebtools
