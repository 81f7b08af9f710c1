#include "nimbar/core/Nimbar.h"

#include "nimbar/config/Nimbar_Quorra.h"
#include "nimbar/core/AsyncRequestImpl.h"
#include "nimbar/core/Authenticator.h"
#include "nimbar/core/Dispatch.h"
#include "nimbar/core/FrontEnd.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/ServiceRequest.h"
#include "nimbar/core/Settings.h"
#include "nimbar/core/ThreadManager.h"
#include "nimbar/locator/Lumeth.h"
#include "nimbar/locator/Nimbar_Lumeth.h"

#include "cvwebtools/Base64.h"
#include "cvwebtools/CvWebTools.h"

#include <pthread.h>

#include <cassert>
#include <chrono>
#include <condition_variable>
#include <vector>

namespace nimbar
{

namespace
{

std::atomic<Nimbar*> g_instance = nullptr;
std::atomic<bool> g_initialized = false;
std::atomic<bool> g_initializing = false;

std::mutex g_webToolsMutex;
cvwebtools::CvWebTools* g_webTools = nullptr;  ///< kept to process exit; initialised again after a terminate

std::mutex g_completedMutex;
std::vector<std::unique_ptr<NimbarRequestCallback>> g_completed;

/// Wakes the background loop early when it is told to stop.
std::mutex g_loopMutex;
std::condition_variable g_loopWake;

constexpr const char* kServiceNames[kServiceSlotCount] = {
    "",        "storage", "message", "feeds",  "leaderboard", "social", "asset",    "matchmaker",
    "lottery", "voice",   "auth",    "lumeth", "config",      "alert",  "schedule",
};

constexpr const char* kAnonymousPrefix = "iphone_";

/// Which slot a re-located service's manager sits in.
struct LocatedSlot
{
    int32_t locateCode;
    int32_t slot;
};
constexpr LocatedSlot kLocatedSlots[] = {
    {kOpLocateAuth, kSlotAuth},        {kOpLocateStorage, kSlotStorage},
    {kOpLocateMessage, kSlotMessage},  {kOpLocateLeaderboard, kSlotLeaderboard},
    {kOpLocateSocial, kSlotSocial},    {kOpLocateAsset, kSlotAsset},
    {kOpLocateLobby, kSlotMatchmaker}, {kOpLocateConfig, kSlotConfig},
};

Lumeth* LocatorOf(Nimbar& facade)
{
    return static_cast<Lumeth*>(facade.GetServiceManager(kSlotLocator));
}

}  // namespace

Nimbar* Nimbar::GetInstance()
{
    Nimbar* facade = g_instance.load();
    if (!facade)
    {
        facade = new Nimbar();
        g_instance = facade;
    }
    return facade;
}

Nimbar* Nimbar::FindInstance()
{
    return g_instance.load();
}

bool Nimbar::IsInitialized()
{
    return g_initialized;
}

bool Nimbar::IsInitializing()
{
    return g_initializing;
}

Nimbar::Nimbar()
{
    SetLogLevel(0);
    ThreadManager::GetInstance();
    for (int32_t slot = 0; slot < kServiceSlotCount; ++slot)
        m_serviceNames[static_cast<size_t>(slot)] = kServiceNames[slot];
    for (const ServiceRoutes& routes : AllServiceRoutes())
    {
        for (const FrontEndRow& row : routes.frontEnds)
        {
            assert(row.slot > 0 && row.slot < kServiceSlotCount && !m_frontEnds[row.slot]);
            m_frontEnds[static_cast<size_t>(row.slot)] = row.make();
        }
    }
    assert(m_frontEnds[kSlotLocator] && m_frontEnds[kSlotConfig] && "the core's own front ends are registered");
}

Nimbar::~Nimbar()
{
    if (IsInitialized())
    {
        Log(4, "%s", "Calling destructor on CvWebTools before deintialization");
        ShutdownServices();
    }
    ThreadManager::StopAll();
    for (auto& frontEnd : m_frontEnds)
        frontEnd.reset();
    std::lock_guard lock(g_webToolsMutex);
    if (g_webTools)
        g_webTools->Terminate(500);
}

void Nimbar::RemoveUser()
{
    int32_t users = m_userCount.load();
    while (users > 0 && !m_userCount.compare_exchange_weak(users, users - 1))
    {
    }
}

cvwebtools::CvWebTools* Nimbar::GetWebTools()
{
    std::lock_guard lock(g_webToolsMutex);
    if (!g_webTools)
        g_webTools = new cvwebtools::CvWebTools();
    if (!g_webTools->IsInitialized())
        g_webTools->Initialize();
    return g_webTools;
}

int Nimbar::DestroyInstance()
{
    Nimbar* facade = g_instance.load();
    if (!facade || !facade->IsUnused())
        return 0;
    facade->StopThread();
    facade->CancelAllRequests();
    ThreadManager::GetInstance()->Shutdown();
    facade->ShutdownServices();
    delete facade;
    g_instance = nullptr;
    ProcessCompletedCallbacks();
    return 1;
}

bool Nimbar::IsLoggedIn(int32_t credentialType)
{
    if (credentialType == BaseServiceManager::kIPhone)
        return true;
    Nimbar* facade = g_instance.load();
    if (!facade)
        return false;
    std::lock_guard lock(facade->m_initializationLock);
    return facade->m_loginCredentials.count(credentialType) != 0;
}

void Nimbar::ProcessCompletedCallbacks()
{
    std::vector<std::unique_ptr<NimbarRequestCallback>> completed;
    {
        std::lock_guard lock(g_completedMutex);
        completed.swap(g_completed);
    }
    for (auto& record : completed)
        record->Run();
}

int Nimbar::Logout()
{
    if (Nimbar* facade = g_instance.load())
    {
        if (Authenticator* authenticator = facade->GetAuthenticator())
            authenticator->ClearTokens();
    }
    return 0;
}

std::string Nimbar::MakeAnonymousUserName(const CVUID& account)
{
    std::string bytes = kAnonymousPrefix;
    bytes.append(reinterpret_cast<const char*>(account.identifier.data()), account.identifier.size());
    std::string name;
    cvwebtools::Base64Encode(bytes.data(), bytes.size(), name);
    return name;
}

int32_t Nimbar::LoadDeviceUserId()
{
    m_deviceUserId = CorvantiID::RetrieveDeviceCVUID();
    return 1;
}

int32_t Nimbar::Initialize(const std::string& clientId, bool async, AsyncRequestCallback callback, void* userData)
{
    // Without a server nothing starts: no thread, no socket, no queued call.
    if (!GetServerSettings().IsConfigured())
        return result::kNotLocated;
    {
        std::lock_guard lock(m_initializationLock);
        if (IsInitialized())
            return 0;
        LoadDeviceUserId();
    }
    if (async)
    {
        auto operation = std::make_unique<AsyncRequestImpl>(kOpInitialize, callback, userData);
        operation->params["clientID"] = clientId;
        ThreadManager* threads = ThreadManager::GetInstance();
        threads->AddAsyncOperation(std::move(operation));
        threads->Update();
        return 0;
    }
    return InitializeNow(clientId);
}

int32_t Nimbar::InitializeNow(const std::string& clientId)
{
    {
        std::lock_guard lock(m_initializationLock);
        if (g_initializing)
            return result::kInitializing;
        g_initializing = true;
        if (IsInitialized())
        {
            g_initializing = false;
            return 0;
        }
        m_anonymousCredential.credentialType = BaseServiceManager::kIPhone;
        m_anonymousCredential.userName = MakeAnonymousUserName(m_deviceUserId);
        m_anonymousCredential.password = m_deviceUserId.password;

        try
        {
            std::lock_guard threadLock(m_threadMutex);
            m_running = true;
            m_thread = std::thread(&Nimbar::ThreadLoop, this);
        }
        catch (const std::system_error&)
        {
            m_running = false;
            g_initializing = false;
            return result::kNoThread;
        }
        m_clientId = clientId;
        std::lock_guard slotLock(GetServiceMutex(kSlotLocator));
        if (!m_managers[kSlotLocator])
            m_managers[kSlotLocator] = std::make_unique<Lumeth>(clientId);
    }

    Lumeth& locator = *LocatorOf(*this);
    std::string configuration;
    int32_t code = locator.GetServiceUrl(m_serviceNames[kSlotLocator], configuration, nullptr);
    // A bootstrap reply that names no usable locator of its own would fail every later call.
    if (code == 0 && locator.GetServiceUrl().empty())
        code = result::kNotLocated;
    if (code != 0)
    {
        ShutdownServices();
        std::lock_guard lock(m_initializationLock);
        g_initialized = false;
        g_initializing = false;
        return code;
    }

    CorvantiID::DeviceInfo info = CorvantiID::GetDeviceInfo();
    std::lock_guard lock(m_initializationLock);
    m_deviceInfo = std::move(info);
    g_initialized = true;
    g_initializing = false;
    return 0;
}

int Nimbar::ThreadLoop(Nimbar* facade)
{
    if (!facade)
        return 0;
    pthread_setname_np(pthread_self(), "Nimbar Thread");
    while (facade->m_running)
    {
        facade->Update();
        std::unique_lock lock(g_loopMutex);
        g_loopWake.wait_for(lock, std::chrono::milliseconds(kLoopIntervalMs), [facade] { return !facade->m_running; });
    }
    return 0;
}

void Nimbar::Update()
{
    ThreadManager::GetInstance()->Update();
    RelocateServices();
    ProcessCompletedCallbacks();
}

void Nimbar::RelocateServices()
{
    for (int32_t slot = 0; slot < kServiceSlotCount; ++slot)
    {
        std::lock_guard lock(GetServiceMutex(slot));
        BaseServiceManager* manager = m_managers[static_cast<size_t>(slot)].get();
        if (!manager)
            continue;
        if (manager->NeedsLinkRefreshing())
        {
            GetLumeth().GetServiceUrl(m_serviceNames[static_cast<size_t>(slot)],
                                      &m_serviceUrls[static_cast<size_t>(slot)], true, &Nimbar::OnServiceLocated, this);
            manager->ResetLinkRefreshing();
        }
        manager->Update();
    }
}

void Nimbar::StopThread()
{
    std::thread stopped;
    {
        std::lock_guard threadLock(m_threadMutex);
        {
            std::lock_guard lock(g_loopMutex);
            m_running = false;
        }
        stopped = std::move(m_thread);
    }
    g_loopWake.notify_all();
    if (!stopped.joinable())
        return;
    if (stopped.get_id() == std::this_thread::get_id())
        stopped.detach();  // the loop itself stops: it returns once this pass ends
    else
        stopped.join();
}

int32_t Nimbar::ShutdownServices()
{
    // The loop is stopped before the lock is taken: a completion that it delivers may need the lock itself.
    StopThread();
    std::lock_guard lock(m_initializationLock);
    g_initialized = false;
    for (int32_t slot = 0; slot < kServiceSlotCount; ++slot)
    {
        std::lock_guard slotLock(GetServiceMutex(slot));
        m_managers[static_cast<size_t>(slot)].reset();
    }
    ProcessCompletedCallbacks();
    return 1;
}

void Nimbar::CancelAllRequests()
{
    constexpr int32_t kOrder[] = {kSlotAuth,   kSlotLocator, kSlotStorage,    kSlotMessage, kSlotLeaderboard,
                                  kSlotSocial, kSlotAsset,   kSlotMatchmaker, kSlotConfig};
    for (const int32_t slot : kOrder)
    {
        if (FrontEnd* frontEnd = GetFrontEnd(slot))
            frontEnd->CancelAllRequests(1);
    }
    for (int32_t slot = 0; slot < kServiceSlotCount; ++slot)
    {
        std::lock_guard lock(GetServiceMutex(slot));
        if (BaseServiceManager* manager = m_managers[static_cast<size_t>(slot)].get())
            manager->Update();
    }
}

void Nimbar::CancelUserProfileRequests()
{
    std::lock_guard storageLock(GetServiceMutex(kSlotStorage));
    if (BaseServiceManager* storage = m_managers[kSlotStorage].get())
    {
        for (int32_t code = kOpUserProfileInitialize; code <= kOpUserProfileDelete; ++code)
            storage->CancelRequestsByOpCode(code);
        return;
    }
    std::lock_guard locatorLock(GetServiceMutex(kSlotLocator));
    if (BaseServiceManager* locator = m_managers[kSlotLocator].get())
        locator->CancelRequestsByOpCode(kOpLocateStorage);
}

std::mutex& Nimbar::GetServiceMutex(int32_t slot)
{
    if (slot == kSlotGeneral)
        return m_generalLock;
    if (slot > 0 && slot < kServiceSlotCount && m_frontEnds[static_cast<size_t>(slot)])
        return m_frontEnds[static_cast<size_t>(slot)]->GetMutex();
    return m_spareLock;
}

std::mutex& Nimbar::GetStartLock(int32_t slot)
{
    assert(slot >= 0 && slot < kServiceSlotCount);
    return m_startLocks[static_cast<size_t>(slot)];
}

int32_t Nimbar::CheckLoggedIn(int32_t credentialType)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    if (credentialType == BaseServiceManager::kIPhone || IsLoggedIn(credentialType))
        return 0;
    return result::kNotLoggedIn;
}

int32_t Nimbar::GetCredentialDetails(int32_t credentialType, uint32_t detail, std::string& out)
{
    std::lock_guard lock(m_initializationLock);
    if (!IsInitialized())
        return result::kNotInitialized;
    LoginCredentials_struct credential;
    if (credentialType == BaseServiceManager::kIPhone)
    {
        credential = m_anonymousCredential;
    }
    else
    {
        const auto found = m_loginCredentials.find(credentialType);
        if (found == m_loginCredentials.end())
            return result::kNotLoggedIn;
        credential = found->second;
    }
    const std::string typeName = BaseServiceManager::GetCredentialName(credential.credentialType);
    switch (detail)
    {
    case 0: out = credential.userName; break;
    case 1: out = credential.password; break;
    case 2: out = typeName + ":" + credential.userName; break;
    case 3: out = typeName; break;
    default: out = "ERROR"; break;
    }
    return 0;
}

int32_t Nimbar::GetServiceUrl(const std::string& serviceName, std::string* url, bool async,
                              AsyncRequestCallback callback, void* userData)
{
    return GetLumeth().GetServiceUrl(serviceName, url, async, callback, userData);
}

int32_t Nimbar::GetServerTime(int64_t* time, bool async, AsyncRequestCallback callback, void* userData)
{
    return GetLumeth().GetServerTime(time, async, callback, userData);
}

int32_t Nimbar::Authorize(const std::string& scope, int32_t credentialType, bool async, AsyncRequestCallback callback,
                          void* userData)
{
    Authenticator* authenticator = GetAuthenticator();
    return authenticator ? authenticator->Authorize(scope, credentialType, async, callback, userData) : -1;
}

int32_t Nimbar::AuthorizeRequest(NimbarRequest& request)
{
    Authenticator* authenticator = GetAuthenticator();
    return authenticator ? authenticator->Authorize(request) : -1;
}

int32_t Nimbar::Login(int32_t credentialType, const std::string& userName, const std::string& password, bool async,
                      AsyncRequestCallback callback, void* userData)
{
    Authenticator* authenticator = GetAuthenticator();
    return authenticator ? authenticator->Login(credentialType, userName, password, async, callback, userData) : -1;
}

std::string Nimbar::GetAccessToken(int32_t credentialType)
{
    Authenticator* authenticator = GetAuthenticator();
    return authenticator ? authenticator->GetCurrentToken(credentialType) : std::string();
}

int32_t Nimbar::GetAccessToken(std::string& token, int32_t credentialType)
{
    token = GetAccessToken(credentialType);
    return token.empty() ? result::kNotLoggedIn : 0;
}

int32_t Nimbar::QueueRequest(const NimbarRequest& request)
{
    return ThreadManager::GetInstance()->AddRequest(std::make_unique<NimbarRequest>(request));
}

void Nimbar::OnServiceLocated(int32_t opCode, const std::string&, int32_t code, void* user)
{
    if (code != 0 || !user)
        return;
    Nimbar& facade = *static_cast<Nimbar*>(user);
    for (const LocatedSlot& located : kLocatedSlots)
    {
        if (located.locateCode != opCode)
            continue;
        std::lock_guard lock(facade.GetServiceMutex(located.slot));
        BaseServiceManager* manager = facade.m_managers[static_cast<size_t>(located.slot)].get();
        const std::string& url = facade.m_serviceUrls[static_cast<size_t>(located.slot)];
        if (manager && !url.empty())
            manager->SetServiceUrl(url);
        return;
    }
}

void Nimbar::ExecuteRequest(ThreadManagerService*, std::unique_ptr<NimbarRequest> request)
{
    request->SetRunAsync(false);
    int32_t code = result::kUnknownOperation;
    if (const RequestRoute* route = FindRequestRoute(request->GetOpCode()))
        code = route->run(*request);
    request->SetResponseCode(code);
    CompleteRequest(std::move(request));
}

void Nimbar::CompleteRequest(std::unique_ptr<NimbarRequest> request)
{
    if (request)
        request->RunCallback();
}

void Nimbar::ExecuteAsyncOperation(ThreadManagerService*, std::unique_ptr<AsyncRequestImpl> operation)
{
    int32_t code = result::kUnknownOperation;
    if (const OperationRoute* route = FindOperationRoute(operation->opCode))
        code = route->run(*operation);
    CompleteAsyncOperation(std::move(operation), std::string(), code);
}

void Nimbar::CompleteAsyncOperation(std::unique_ptr<AsyncRequestImpl> operation, const std::string& reply, int32_t code)
{
    if (operation && operation->callback)
        operation->callback(operation->opCode, reply, code, operation->userData);
}

BaseServiceManager* Nimbar::GetServiceManager(int32_t slot)
{
    assert(slot >= 0 && slot < kServiceSlotCount);
    return m_managers[static_cast<size_t>(slot)].get();
}

void Nimbar::SetServiceManager(int32_t slot, std::unique_ptr<BaseServiceManager> manager)
{
    assert(slot >= 0 && slot < kServiceSlotCount && !m_managers[static_cast<size_t>(slot)]);
    m_managers[static_cast<size_t>(slot)] = std::move(manager);
}

const std::string& Nimbar::GetServiceName(int32_t slot) const
{
    assert(slot >= 0 && slot < kServiceSlotCount);
    return m_serviceNames[static_cast<size_t>(slot)];
}

FrontEnd* Nimbar::GetFrontEnd(int32_t slot)
{
    if (slot < 0 || slot >= kServiceSlotCount)
        return nullptr;
    return m_frontEnds[static_cast<size_t>(slot)].get();
}

Nimbar_Lumeth& Nimbar::GetLumeth()
{
    return static_cast<Nimbar_Lumeth&>(*m_frontEnds[kSlotLocator]);
}

Nimbar_Quorra& Nimbar::GetQuorra()
{
    return static_cast<Nimbar_Quorra&>(*m_frontEnds[kSlotConfig]);
}

Authenticator* Nimbar::GetAuthenticator()
{
    return dynamic_cast<Authenticator*>(m_frontEnds[kSlotAuth].get());
}

CorvantiID::DeviceInfo Nimbar::GetDeviceInfo()
{
    std::lock_guard lock(m_initializationLock);
    return m_deviceInfo;
}

std::string Nimbar::GetDeviceId()
{
    std::lock_guard lock(m_initializationLock);
    return m_deviceInfo.deviceId;
}

}  // namespace nimbar
