#include "cvwebtools/UrlConnection.h"

#include "Handles.h"
#include "UrlConnectionCore.h"
#include "UrlRequestCore.h"

#include "cvwebtools/UrlRequest.h"
#include "cvwebtools/UrlResponse.h"

namespace cvwebtools
{

UrlConnection::UrlConnection(const UrlConnection& other)
{
    CopyHandle<UrlConnectionCore>(m_handle, other.m_handle);
}

UrlConnection& UrlConnection::operator=(const UrlConnection& other)
{
    AssignHandle<UrlConnectionCore>(m_handle, other.m_handle);
    return *this;
}

UrlConnection::~UrlConnection()
{
    ReleaseHandle<UrlConnectionCore>(m_handle);
}

Result UrlConnection::Release()
{
    return ReleaseHandle<UrlConnectionCore>(m_handle) ? Result::Ok : Result::InvalidHandle;
}

bool UrlConnection::IsValid() const
{
    return ResolveHandle<UrlConnectionCore>(m_handle) != nullptr;
}

int UrlConnection::GetState() const
{
    const UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    return core ? core->GetState() : Idle;
}

bool UrlConnection::IsReady() const
{
    return GetState() == Ready;
}

bool UrlConnection::IsRunning() const
{
    const int state = GetState();
    return state == Attached || state == Running;
}

bool UrlConnection::IsIdleOrFailed() const
{
    const int state = GetState();
    return state == Idle || state == Failed;
}

Result UrlConnection::GetLastError() const
{
    const UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    return core ? core->GetLastError() : Result::InvalidHandle;
}

Result UrlConnection::StartRequest(const UrlRequest& request)
{
    UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    if (!core)
        return Result::InvalidHandle;
    UrlRequestCore* requestCore = ResolveHandle<UrlRequestCore>(request.m_handle);
    if (!requestCore)
        return Result::InvalidArgument;
    return core->StartRequest(*requestCore);
}

Result UrlConnection::CancelRequest()
{
    UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    return core ? core->CancelRequest() : Result::InvalidHandle;
}

UrlResponse UrlConnection::GetUrlResponse() const
{
    UrlResponse response;
    CopyHandle<UrlConnectionCore>(response.m_handle, m_handle);
    return response;
}

Result UrlConnection::GetSettings(UrlConnectionSettings& out) const
{
    const UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    if (!core)
        return Result::InvalidHandle;
    out = core->GetSettings();
    return Result::Ok;
}

bool UrlConnection::GetOptionFlag() const
{
    const UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    return core && core->GetSettings().m_streaming;
}

std::string UrlConnection::GetReport() const
{
    UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    return core ? core->GetReport() : std::string();
}

std::vector<ServerEvent> UrlConnection::TakeServerEvents()
{
    UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    return core ? core->TakeServerEvents() : std::vector<ServerEvent>();
}

std::vector<std::string> UrlConnection::TakeChunks()
{
    UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    return core ? core->TakeChunks() : std::vector<std::string>();
}

}  // namespace cvwebtools
