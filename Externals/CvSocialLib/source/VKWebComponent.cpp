/*
 * Sends VK web requests one at a time through the shared CVWTManager and sorts each reply into
 * success, failure, network error or cancelled. SendRequest() hands the manager a component along
 * with the request, and OnUpdateResponse() picks the handler from the reply text. Failures are
 * passed on to VKCVSocialLib together with the request's kind.
 */
#include "sociallib/VKWebComponent.h"

#include "sociallib/CSingleton.h"
#include "sociallib/CVWTManager.h"
#include "sociallib/Utils.h"
#include "sociallib/VKCVSocialLib.h"

#include <cstdio>

namespace sociallib
{

void VKWebComponent::OnUpdateResponse(int kind, std::string& answer, bool success)
{
    if (!success)
    {
        OnUpdateFailure(kind, answer);
        return;
    }
    if (answer.empty())
    {
        debugLog("VKWebComponent::OnUpdateResponse() error, null ptr.\n");
        VKCVSocialLib::getInstance()->OnNetworkError();
        return;
    }
    // Only a reply that is exactly one of these codes ends here, with neither handler called; a
    // longer text that merely contains 606 goes on to the test below.
    if (answer == "606" || answer == "403")
    {
        debugLog("VKWebComponent::OnUpdateResponse() error, cancel request.\n");
        return;
    }
    if (answer.find("error") != std::string::npos)
        OnUpdateFailure(kind, answer);
    else
        OnUpdateSuccess(kind, answer);
}

bool VKWebComponent::OnUpdateSuccess(int, std::string&)
{
    return false;
}

bool VKWebComponent::OnUpdateFailure(int kind, std::string& answer)
{
    VKCVSocialLib::getInstance()->OnRequestFailure(kind, answer);
    return true;
}

bool VKWebComponent::SendRequest(int kind, VKWebComponent* component, const std::string& url, const std::string& body)
{
    if (url.rfind("https://", 0) != 0)
    {
        // No address is configured (or one that is not https): nothing is contacted.
        VKCVSocialLib::getInstance()->OnRequestFailure(kind, "no VK address is configured");
        return false;
    }
    CVWTManager* manager = CSingleton<CVWTManager>::GetInstance();
    // One request may be in flight: a second one is refused, not queued, and false tells the
    // caller that nothing was sent.
    if (manager->m_busy)
    {
        char text[512];
        std::snprintf(text, sizeof text, "Can not continuously send,Please wait response or timeout [%s]\n",
                      url.c_str());
        debugLog(text);
        VKCVSocialLib::getInstance()->OnNetworkError();
        return false;
    }
    manager->SendRequest(kind, component, url, body, true);
    return true;
}

void VKWebComponent::SetRequestError(SNSRequestState* state, const std::string& message)
{
    if (state)
        state->fail(message);
}

}  // namespace sociallib
