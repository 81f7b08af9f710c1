/*
 * Implements the public handle on an instance: copies share one reference-counted core, and calls
 * are passed on to it only while it is initialised. References are given up through LetGo, and the
 * last one winds the core down, on the calling thread for Terminate and in the background for the
 * destructor, assignment and Shutdown. The adapter functions at the end need no instance.
 */
#include "cvwebtools/CvWebTools.h"

#include "CvWebToolsCore.h"
#include "InstanceReaper.h"

#include "host/Device.h"

#include <utility>

namespace cvwebtools
{
namespace
{

constexpr uint32_t kDefaultWaitMs = 500;

}  // namespace

CvWebTools::CvWebTools(const CvWebTools& other) : m_core(other.m_core)
{
    if (m_core)
        m_core->AddRef();
}

CvWebTools& CvWebTools::operator=(const CvWebTools& other)
{
    // With the same core on both sides the count must not move: letting go first could end the
    // very core that is about to be shared.
    if (this == &other || m_core == other.m_core)
        return *this;
    LetGo(kDefaultWaitMs, Wait::InBackground);
    m_core = other.m_core;
    if (m_core)
        m_core->AddRef();
    return *this;
}

CvWebTools::~CvWebTools()
{
    LetGo(kDefaultWaitMs, Wait::InBackground);
}

Result CvWebTools::Initialize(const CreationSettings& settings)
{
    if (IsInitialized())
        return Result::InvalidState;
    // The handle may still hold a core that is no longer initialised; its reference is dropped
    // before m_core is overwritten.
    Terminate(0);
    auto core = std::make_unique<CvWebToolsCore>();
    // This is the handle's own reference, which LetGo gives back later.
    core->AddRef();
    const Result result = core->Initialize(settings);
    if (result != Result::Ok)
        return result;  // the half-made core stops its thread and groups as it goes
    m_core = core.release();
    return Result::Ok;
}

bool CvWebTools::IsInitialized() const
{
    return m_core && m_core->IsInitialized();
}

Result CvWebTools::Update()
{
    return IsInitialized() ? m_core->Update() : Result::InvalidHandle;
}

Result CvWebTools::BeginShutdown()
{
    if (!IsInitialized())
        return Result::InvalidHandle;
    m_core->BeginShutdown();
    return Result::Ok;
}

Result CvWebTools::Shutdown()
{
    if (!IsInitialized())
        return Result::InvalidHandle;
    // Only the sole holder may shut down; with two or more references the instance stays as it is.
    if (m_core->GetReferenceCount() >= 2)
        return Result::InvalidState;
    LetGo(kDefaultWaitMs, Wait::InBackground);
    return Result::Ok;
}

Result CvWebTools::Terminate(uint32_t waitMs)
{
    LetGo(waitMs, Wait::Here);
    return Result::Ok;
}

void CvWebTools::WaitForReleasedInstances()
{
    WaitForBackgroundWindDowns();
}

// The member is cleared first, so this handle is empty whatever follows. A null core, or one that
// others still reference, ends here; only the last reference goes on to the shutdown.
void CvWebTools::LetGo(uint32_t waitMs, Wait where)
{
    CvWebToolsCore* core = std::exchange(m_core, nullptr);
    if (!core || core->Release() != 0)
        return;
    // Refusing new work and cancelling the running transfers is quick; the wait and the joins are not.
    core->BeginShutdown();
    if (where == Wait::Here)
        WindDown(core, waitMs);
    else
        WindDownInBackground(core, waitMs);
}

UrlConnection CvWebTools::CreateUrlConnection()
{
    return CreateUrlConnection(UrlConnectionSettings());
}

UrlConnection CvWebTools::CreateUrlConnection(const UrlConnectionSettings& settings)
{
    return IsInitialized() ? m_core->CreateConnection(settings) : UrlConnection();
}

UrlRequest CvWebTools::CreateUrlRequest()
{
    return IsInitialized() ? m_core->CreateRequest() : UrlRequest();
}

Result CvWebTools::CreateTaskGroup(const std::string& name, const TaskGroupSettings& settings)
{
    return IsInitialized() ? m_core->CreateTaskGroup(name, settings) : Result::InvalidHandle;
}

std::string CvWebTools::GetUserAgent() const
{
    return IsInitialized() ? m_core->GetUserAgent() : std::string();
}

bool GetNetworkAdapters(NetworkAdapters& out)
{
    out.clear();
    // The list has exactly one entry, so GetMacAddress succeeds for index 0 only.
    out.emplace_back("en0", host::MacAddress());
    return true;
}

bool GetMacAddress(size_t index, std::string& out)
{
    NetworkAdapters adapters;
    if (!GetNetworkAdapters(adapters) || index >= adapters.size())
        return false;
    out = adapters[index].second;
    return true;
}

}  // namespace cvwebtools
