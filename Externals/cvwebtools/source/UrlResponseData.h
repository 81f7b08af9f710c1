#pragma once

#include "ByteBuffer.h"

#include <map>
#include <memory>
#include <string>
#include <strings.h>

namespace cvwebtools
{

/// The response record of a connection: filled by the transfer, read through `UrlResponse`.
struct UrlResponseData
{
    struct CaseInsensitiveLess
    {
        bool operator()(const std::string& a, const std::string& b) const
        {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        }
    };

    /// Replaces the value of a name already there in any letter case. False for a null name or value.
    bool SetHeader(const char* name, const char* value);
    /// The value, or null.
    const char* GetHeader(const char* name) const;

    int status = 0;  ///< HTTP status; 0 until the transfer has ended
    std::map<std::string, std::string, CaseInsensitiveLess> headers;
    std::unique_ptr<ByteBuffer> body = std::make_unique<ByteBuffer>();
};

}  // namespace cvwebtools
