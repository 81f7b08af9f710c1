#pragma once

#include "sociallib/SNSRequestState.h"

#include <string>

namespace sociallib
{

/// An object that sends the VK network's web requests through the web-request manager and receives their replies,
/// on the thread that drives the social library. The kind of a request comes back with its answer.
class VKWebComponent
{
public:
    virtual ~VKWebComponent() = default;

    /// Routes an answer: a failure, or one that holds "error", to `OnUpdateFailure`; an empty one fails the current
    /// request as a network error; "606" and "403" are dropped; anything else goes to `OnUpdateSuccess`.
    virtual void OnUpdateResponse(int kind, std::string& answer, bool success);
    virtual bool OnUpdateSuccess(int kind, std::string& answer);
    /// Fails the current request with the answer as the reason.
    virtual bool OnUpdateFailure(int kind, std::string& answer);

    /// Sends a GET through the web-request manager; false, with the current request failed, while another is out.
    static bool SendRequest(int kind, VKWebComponent* component, const std::string& url, const std::string& body);
    /// Status 4, result kind 1, the text; nothing for a null state.
    static void SetRequestError(SNSRequestState* state, const std::string& message);
};

}  // namespace sociallib
