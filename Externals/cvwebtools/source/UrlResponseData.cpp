/*
 * Stores and looks up response headers in a map whose order ignores letter case.
 */
#include "UrlResponseData.h"

namespace cvwebtools
{

bool UrlResponseData::SetHeader(const char* name, const char* value)
{
    if (!name || !value)
        return false;
    headers.insert_or_assign(name, value);
    return true;
}

const char* UrlResponseData::GetHeader(const char* name) const
{
    if (!name)
        return nullptr;
    const auto found = headers.find(name);
    // Points into the map's own string, so replacing that header can invalidate it.
    return found == headers.end() ? nullptr : found->second.c_str();
}

}  // namespace cvwebtools
