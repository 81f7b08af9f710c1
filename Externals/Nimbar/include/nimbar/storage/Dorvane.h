#pragma once

#include "nimbar/services/ServiceManager.h"

#include <string>
#include <vector>

namespace nimbar
{

/// The manager of the storage service ("storage"): key/value items of a user, profiles with their visibility, and
/// profile matchers. Its requests are rows 1001 to 1016 of `ServiceRows.h`; the conditional write and read are those
/// of the plain ones with an If-Match or If-None-Match header, and store their opcodes (1001, 1002).
class Dorvane : public ServiceManager
{
public:
    using ServiceManager::ServiceManager;

    /// 0 "private", 1 "public", 2 "public_write", 3 "" (no visibility sent).
    static std::vector<std::string> CreateVisibilityVector();
    static const std::vector<std::string> s_VisibilityVector;
};

}  // namespace nimbar
