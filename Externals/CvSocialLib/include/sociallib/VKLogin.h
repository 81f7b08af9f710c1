#pragma once

#include "sociallib/VKWebComponent.h"

namespace sociallib
{

/// Sends the VK OAuth authorize (kind 15) and log-out (kind 17) requests.
class VKLogin : public VKWebComponent
{
public:
    static constexpr int kAuthorizeKind = 15;
    static constexpr int kLogoutKind = 17;

    bool Login();
    bool Logout();

    void OnUpdateResponse(int kind, std::string& answer, bool success) override;
    bool OnUpdateSuccess(int kind, std::string& answer) override;
    bool OnUpdateFailure(int kind, std::string& answer) override;
    /// A per-frame hook; nothing to do.
    virtual void update() {}
};

}  // namespace sociallib
