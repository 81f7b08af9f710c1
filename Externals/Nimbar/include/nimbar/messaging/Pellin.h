#pragma once

#include "nimbar/services/ServiceManager.h"

#include <string>
#include <vector>

namespace nimbar
{

/// The manager of the messaging service ("message"): push endpoints and message boxes per transport, messages to one
/// player or to several, and list subscriptions. Its requests are rows 3501 to 3511 of `ServiceRows.h`.
class Pellin : public ServiceManager
{
public:
    using ServiceManager::ServiceManager;

    /// The transports' words by number: c2dm, apns, inbox, secured, wns, mpns, gcm, adm.
    static std::vector<std::string> CreateTransportsVector();
    static const std::vector<std::string> s_TransportsVector;
};

}  // namespace nimbar
