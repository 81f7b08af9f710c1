#include "cvwebtools/UrlRequest.h"

#include "Handles.h"
#include "UrlRequestCore.h"

#include <cstring>

namespace cvwebtools
{
namespace
{

/// Runs a setter under the request's mutex, unless the handle is stale or the request is sent.
template <class Setter>
Result Change(uint32_t number, Setter setter)
{
    UrlRequestCore* core = ResolveHandle<UrlRequestCore>(number);
    if (!core)
        return Result::InvalidHandle;
    ScopedLock lock(core->GetMutex());
    if (core->GetState() == UrlRequest::Sent)
        return Result::AlreadySent;
    return setter(*core);
}

}  // namespace

UrlRequest::UrlRequest(const UrlRequest& other)
{
    CopyHandle<UrlRequestCore>(m_handle, other.m_handle);
}

UrlRequest& UrlRequest::operator=(const UrlRequest& other)
{
    AssignHandle<UrlRequestCore>(m_handle, other.m_handle);
    return *this;
}

UrlRequest::~UrlRequest()
{
    ReleaseHandle<UrlRequestCore>(m_handle);
}

Result UrlRequest::Release()
{
    return ReleaseHandle<UrlRequestCore>(m_handle) ? Result::Ok : Result::InvalidHandle;
}

bool UrlRequest::IsValid() const
{
    return ResolveHandle<UrlRequestCore>(m_handle) != nullptr;
}

bool UrlRequest::IsSent() const
{
    const UrlRequestCore* core = ResolveHandle<UrlRequestCore>(m_handle);
    return core && core->GetState() == Sent;
}

bool UrlRequest::IsIdleOrFailed() const
{
    const UrlRequestCore* core = ResolveHandle<UrlRequestCore>(m_handle);
    return !core || core->GetState() == Idle || core->GetState() == Failed;
}

Result UrlRequest::SetMethod(int method)
{
    return Change(m_handle, [&](UrlRequestCore& core) {
        core.SetMethodLocked(method);
        return Result::Ok;
    });
}

Result UrlRequest::SetUrl(const char* url, int port)
{
    return Change(m_handle, [&](UrlRequestCore& core) {
        if (!url)
            return Result::InvalidArgument;
        core.SetUrlLocked(url, port);
        return Result::Ok;
    });
}

Result UrlRequest::SetUrl(const std::string& url, int port)
{
    return SetUrl(url.c_str(), port);
}

Result UrlRequest::SetSecureUrl(const char* host, const char* path, int port)
{
    return Change(m_handle, [&](UrlRequestCore& core) {
        if (!host)
            return Result::InvalidArgument;
        std::string url = std::string("https://") + host;
        if (path)
            url += std::string("/") + path;
        core.SetUrlLocked(std::move(url), port);
        return Result::Ok;
    });
}

Result UrlRequest::SetSecureUrl(const std::string& host, const std::string& path, int port)
{
    return SetSecureUrl(host.c_str(), path.c_str(), port);
}

Result UrlRequest::SetData(const std::string& data)
{
    return Change(m_handle, [&](UrlRequestCore& core) {
        core.SetDataLocked(std::string(data.c_str()));
        return Result::Ok;
    });
}

Result UrlRequest::SetParameters(const std::map<std::string, std::string>& parameters)
{
    return Change(m_handle, [&](UrlRequestCore& core) {
        std::string data;
        for (const auto& [name, value] : parameters)
            data += (data.empty() ? "" : "&") + name + "=" + value;
        core.SetDataLocked(std::move(data));
        return Result::Ok;
    });
}

Result UrlRequest::AddParameter(const char* name, const char* value)
{
    return Change(m_handle, [&](UrlRequestCore& core) {
        if (!name || !value)
            return Result::InvalidArgument;
        core.AppendDataLocked(std::string(name) + "=" + value);
        return Result::Ok;
    });
}

Result UrlRequest::AddParameter(const char* name, const std::string& value)
{
    return AddParameter(name, value.c_str());
}

Result UrlRequest::AddHeader(const char* name, const char* value)
{
    return Change(m_handle, [&](UrlRequestCore& core) {
        if (!name || !value)
            return Result::InvalidArgument;
        return core.AddHeaderLocked(std::string(name) + ": " + value) ? Result::Ok : Result::OutOfMemory;
    });
}

Result UrlRequest::AddHeader(const char* name, const std::string& value)
{
    return AddHeader(name, value.c_str());
}

Result UrlRequest::AddHeader(const std::string& name, const std::string& value)
{
    return AddHeader(name.c_str(), value.c_str());
}

}  // namespace cvwebtools
