#pragma once

#include "Online/Ads/AdLinkQuery.h"
#include "Support/TestFiles.h"

#include <cstdio>
#include <string>

/// The plain query that a link's "data=" carries, decrypted by OpenSSL's command (DES-ECB under the link key, with the
/// legacy provider): an oracle apart from the code under test. Empty when the link carries none.
inline std::string DecryptedQuery(const std::string& link)
{
    const size_t data = link.find("data=");
    if (data == std::string::npos)
        return {};
    const size_t end = link.find('&', data);
    const std::string base64 = link.substr(data + 5, end == std::string::npos ? std::string::npos : end - data - 5);
    std::string hexKey;
    for (const char c : AdLink::LinkKey())
    {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        hexKey += pair;
    }
    return test::RunProcess({"sh", "-c",
                             "printf '%s\\n' '" + base64 +
                                 "' | openssl enc -d -des-ecb -nosalt -a -A -provider legacy -provider default -K " +
                                 hexKey})
        .output;
}

/// The value of a key of a plain query; empty when it has none.
inline std::string QueryValue(const std::string& query, const std::string& key)
{
    const std::string start = key + "=";
    size_t at = start.size();
    if (!query.starts_with(start))
    {
        at = query.find("&" + start);
        if (at == std::string::npos)
            return {};
        at += start.size() + 1;
    }
    const size_t end = query.find('&', at);
    return query.substr(at, end == std::string::npos ? std::string::npos : end - at);
}
