#pragma once

#include "nimbar/core/BaseServiceManager.h"

#include <cstdint>
#include <string>

namespace nimbar
{

/// The configuration service's manager (slot 12): fetches the player's remote configuration document with an ETag,
/// so that an unchanged document costs only a not-modified reply.
class Quorra : public BaseServiceManager
{
public:
    static constexpr int32_t kResponseType = 26;

    Quorra(const std::string& serviceHost, const std::string& clientId);
    ~Quorra() override;

    /// Runs the request and blocks until it is done. The body, when not empty, is a fresh `malloc` buffer that the
    /// caller frees. 0, 304 when unchanged, another HTTP status, a web-tools error, or 606.
    int32_t GetConfig(char** body, int32_t* bodyLength, const std::string& etag, const std::string& accessToken,
                      const std::string& profileName, const std::string& clustersSpace, const std::string& selector,
                      const std::string& now);

    /// The ETag of the last document fetched; written by the waiting thread after the reply.
    std::string GetLastEtag();

private:
    std::string m_lastEtag;
};

}  // namespace nimbar
