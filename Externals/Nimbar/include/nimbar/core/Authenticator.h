#pragma once

#include "nimbar/core/Callbacks.h"

#include <cstdint>
#include <string>

namespace nimbar
{

class NimbarRequest;

/// What the facade asks of the authentication front end, which implements it. Without one, the facade's
/// authorization calls fail as an unlocatable service does (-1) and no token is available.
class Authenticator
{
public:
    virtual int32_t Authorize(const std::string& scope, int32_t credentialType, bool async,
                              AsyncRequestCallback callback, void* userData) = 0;
    virtual int32_t Authorize(NimbarRequest& request) = 0;
    virtual int32_t Login(int32_t credentialType, const std::string& userName, const std::string& password, bool async,
                          AsyncRequestCallback callback, void* userData) = 0;
    /// The stored access token of the type; empty when there is none.
    virtual std::string GetCurrentToken(int32_t credentialType) = 0;
    /// Drops every stored access token.
    virtual void ClearTokens() = 0;

protected:
    ~Authenticator() = default;
};

}  // namespace nimbar
