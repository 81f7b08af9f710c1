/*
 * Answers questions about a connection's response through a handle that is resolved anew on each
 * call, so one that no longer resolves gives `InvalidHandle`, 0, null or false. Readers pass a
 * function to the core's `ReadResponse`, and that function copes with a null response. Copying,
 * assigning and destroying go through the handle helpers.
 */
#include "cvwebtools/UrlResponse.h"

#include "Handles.h"
#include "UrlConnectionCore.h"

namespace cvwebtools
{

UrlResponse::UrlResponse(const UrlResponse& other)
{
    CopyHandle<UrlConnectionCore>(m_handle, other.m_handle);
}

UrlResponse& UrlResponse::operator=(const UrlResponse& other)
{
    AssignHandle<UrlConnectionCore>(m_handle, other.m_handle);
    return *this;
}

UrlResponse::~UrlResponse()
{
    ReleaseHandle<UrlConnectionCore>(m_handle);
}

bool UrlResponse::IsValid() const
{
    return ResolveHandle<UrlConnectionCore>(m_handle) != nullptr;
}

Result UrlResponse::GetData(const uint8_t*& data, int& size) const
{
    data = nullptr;
    size = 0;
    UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    if (!core)
        return Result::InvalidHandle;
    return core->ReadResponse([&](const UrlResponseData* response) {
        if (!response)
            return Result::InvalidState;
        // A null body counts as lack of memory, unlike an empty one, which is Ok with its size of
        // 0.
        if (!response->body)
            return Result::OutOfMemory;
        data = response->body->GetData();
        size = response->body->GetSize();
        return Result::Ok;
    });
}

Result UrlResponse::GetDataAsString(std::string& out) const
{
    const uint8_t* data = nullptr;
    int size = 0;
    const Result result = GetData(data, size);
    // Appends, so earlier text in `out` stays; an empty body leaves it unchanged and still answers
    // Ok.
    if (result == Result::Ok && size > 0)
        out.append(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    return result;
}

int UrlResponse::GetResponseCode() const
{
    UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    if (!core)
        return 0;
    return core->ReadResponse([](const UrlResponseData* response) { return response ? response->status : 0; });
}

const char* UrlResponse::GetHeaderField(const char* name) const
{
    UrlConnectionCore* core = ResolveHandle<UrlConnectionCore>(m_handle);
    if (!core || !name)
        return nullptr;
    return core->ReadResponse(
        [&](const UrlResponseData* response) { return response ? response->GetHeader(name) : nullptr; });
}

bool UrlResponse::IsHTTPError() const
{
    // An unresolved handle or a missing response gives 0, which is no HTTP error: 404 is true, 399
    // and 0 are false.
    return GetResponseCode() >= 400;
}

}  // namespace cvwebtools
