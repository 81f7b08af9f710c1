#pragma once

#include <string>

namespace sociallib
{

/// An object that sends the VK network's web requests through the web-request manager and receives their replies.
class VKWebComponent
{
public:
    virtual ~VKWebComponent() = default;

    /// The reply of a request of this kind, on the thread that drives the social library.
    virtual void OnUpdateResponse(int kind, std::string& answer, bool success) = 0;
};

}  // namespace sociallib
