#pragma once

#include "nimbar/core/BaseServiceManager.h"
#include "nimbar/core/Callbacks.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/device/CVUID.h"
#include "nimbar/device/CorvantiID.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace cvwebtools
{
class CvWebTools;
}

namespace nimbar
{

class Authenticator;
class FrontEnd;
class Nimbar_Lumeth;
class Nimbar_Quorra;
class NimbarRequest;
struct AsyncRequestImpl;
class ThreadManagerService;

/// The root of the online-services client: one per process, made on first use by the game thread. It holds the
/// service slots (one manager each), the front ends through which the services are called, the background thread
/// ("Nimbar Thread") that drives every transfer, the device account and the logins per credential type.
///
/// With no server configured (`SPEEDHALL_SERVER` unset) `Initialize` answers -4 at once, and nothing online starts:
/// no thread, socket or connection.
class Nimbar
{
public:
    struct LoginCredentials_struct
    {
        int32_t credentialType = 0;
        std::string userName;
        std::string password;
    };

    /// The pause of the background loop between passes.
    static constexpr int kLoopIntervalMs = 100;

    static Nimbar* GetInstance();
    /// The facade, or null when none is made; makes nothing.
    static Nimbar* FindInstance();
    static bool IsInitialized();
    /// A synchronous initialisation is past its checks.
    static bool IsInitializing();
    /// 1 when the facade was destroyed; 0 while a library still holds it, or without a facade.
    static int DestroyInstance();
    static bool IsLoggedIn(int32_t credentialType);
    static void ProcessCompletedCallbacks();
    static int Logout();
    /// The shared web tools, initialised on first use; every service manager takes them.
    static cvwebtools::CvWebTools* GetWebTools();

    bool IsUnused() const { return m_userCount <= 0; }
    /// A client library that uses the facade adds one, and takes it back (never below 0) before `DestroyInstance`.
    void AddUser() { ++m_userCount; }
    void RemoveUser();

    /// Locates the locator and starts the background thread. With the async flag it queues the work and answers 0;
    /// the callback later gets 501 and the result on a worker thread. 0, -4 (no server configured, or the locator
    /// named no address of its own), -14, -23, or the bootstrap request's result.
    int32_t Initialize(const std::string& clientId, bool async, AsyncRequestCallback callback, void* userData);
    int32_t LoadDeviceUserId();
    /// One pass of the background loop.
    void Update();
    static int ThreadLoop(Nimbar* facade);
    void StopThread();
    int32_t ShutdownServices();
    void CancelAllRequests();
    void CancelUserProfileRequests();

    /// The slot's service mutex: the front end's, the general lock for slot 0, the spare lock otherwise.
    std::mutex& GetServiceMutex(int32_t slot);
    std::mutex& GetStartLock(int32_t slot);
    std::recursive_mutex& GetInitializationLock() { return m_initializationLock; }

    int32_t CheckLoggedIn(int32_t credentialType);
    bool IsCredentialLoggedIn(int32_t credentialType) { return IsLoggedIn(credentialType); }
    /// Detail 0 the user name, 1 the password, 2 "type:user", 3 the type's name, 4 and above "ERROR".
    /// -21 not initialised, -19 not logged in (`out` untouched); else 0.
    int32_t GetCredentialDetails(int32_t credentialType, uint32_t detail, std::string& out);

    int32_t GetServiceUrl(const std::string& serviceName, std::string* url, bool async, AsyncRequestCallback callback,
                          void* userData);
    /// Seconds since 1970 by the server's clock.
    int32_t GetServerTime(int64_t* time, bool async, AsyncRequestCallback callback, void* userData);
    int32_t Authorize(const std::string& scope, int32_t credentialType, bool async, AsyncRequestCallback callback,
                      void* userData);
    int32_t AuthorizeRequest(NimbarRequest& request);
    int32_t Login(int32_t credentialType, const std::string& userName, const std::string& password, bool async,
                  AsyncRequestCallback callback, void* userData);
    /// Empty when there is no token for the type.
    std::string GetAccessToken(int32_t credentialType);
    /// The form that some callers use: 0 with the token, -19 when there is none.
    int32_t GetAccessToken(std::string& token, int32_t credentialType);
    /// Queues a copy that shares the request's state.
    int32_t QueueRequest(const NimbarRequest& request);
    static void OnServiceLocated(int32_t opCode, const std::string& reply, int32_t result, void* facade);

    /// Worker-thread entries and their completions.
    static void ExecuteRequest(ThreadManagerService* queue, std::unique_ptr<NimbarRequest> request);
    static void CompleteRequest(std::unique_ptr<NimbarRequest> request);
    static void ExecuteAsyncOperation(ThreadManagerService* queue, std::unique_ptr<AsyncRequestImpl> operation);
    static void CompleteAsyncOperation(std::unique_ptr<AsyncRequestImpl> operation, const std::string& reply,
                                       int32_t result);

    /// The slot's manager; the caller holds the slot's service mutex.
    BaseServiceManager* GetServiceManager(int32_t slot);
    /// Stores a manager in an empty slot; the caller holds the slot's service mutex.
    void SetServiceManager(int32_t slot, std::unique_ptr<BaseServiceManager> manager);
    const std::string& GetServiceName(int32_t slot) const;
    /// The front end of the slot, or null when no service registered one.
    FrontEnd* GetFrontEnd(int32_t slot);
    Nimbar_Lumeth& GetLumeth();
    Nimbar_Quorra& GetQuorra();
    Authenticator* GetAuthenticator();

    const std::string& GetClientId() const { return m_clientId; }
    CVUID GetDeviceUserId() const { return m_deviceUserId; }
    CorvantiID::DeviceInfo GetDeviceInfo();
    /// The device identifier that requests carry as "device_id".
    std::string GetDeviceId();
    /// The logins per credential type, written by the authentication front end under the initialisation lock.
    std::map<int32_t, LoginCredentials_struct>& GetLoginCredentials() { return m_loginCredentials; }

    /// The text of the device account as a user name: Base64 of "iphone_" and the 16 identifier bytes.
    static std::string MakeAnonymousUserName(const CVUID& account);

private:
    Nimbar();
    ~Nimbar();
    Nimbar(const Nimbar&) = delete;
    Nimbar& operator=(const Nimbar&) = delete;

    int32_t InitializeNow(const std::string& clientId);
    void RelocateServices();

    std::array<std::unique_ptr<BaseServiceManager>, kServiceSlotCount> m_managers;
    std::array<std::string, kServiceSlotCount> m_serviceNames;
    std::array<std::string, kServiceSlotCount> m_serviceUrls;  ///< where a re-locate delivers the new URL
    std::mutex m_generalLock;                                  ///< the service mutex of slot 0
    std::mutex m_spareLock;                                    ///< the service mutex of slots without a front end
    std::atomic<int32_t> m_userCount = 0;
    std::string m_clientId;
    CVUID m_deviceUserId;
    CorvantiID::DeviceInfo m_deviceInfo;
    LoginCredentials_struct m_anonymousCredential;
    std::map<int32_t, LoginCredentials_struct> m_loginCredentials;
    std::recursive_mutex m_initializationLock;
    std::array<std::mutex, kServiceSlotCount> m_startLocks;
    std::mutex m_threadMutex;  ///< guards the thread object while it is made or stopped
    std::thread m_thread;
    std::atomic<bool> m_running = false;
    std::array<std::unique_ptr<FrontEnd>, kServiceSlotCount> m_frontEnds;
};

}  // namespace nimbar
