#pragma once

#include "GameOptions/CContentProvider.h"

#include <json/forwards.h>

#include <map>
#include <string>

namespace GO
{

/// Turns the profiles that have been selected into option values.
class GameOptionsBase
{
public:
    virtual ~GameOptionsBase() = default;

    /// Registers the profile type's defaults, then lets the selected profile, which may be none, override options.
    void ApplyProfile(const Json::Value& document, const std::string& type, const std::string& selected);

protected:
    CContentProvider m_options;
    std::map<std::string, std::string> m_selectedProfiles;  ///< By profile type

private:
    void RegisterDefaults(const Json::Value& groups);
    void ApplyOverrides(const Json::Value& overrides, const std::string& type);
};

}  // namespace GO
