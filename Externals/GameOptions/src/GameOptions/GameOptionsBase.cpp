/*
 * Fills the option store from a profile document: first the defaults of a profile type, which
 * register the options, then the selected profile's overrides, which can only change options that
 * exist. JSON values become typed option values on the way.
 */
#include "GameOptions/GameOptionsBase.h"

#include "GameOptions/Log.h"
#include "cvwebtools/Json.h"

#include <optional>

namespace json = cvwebtools::json;

namespace GO
{
namespace
{

/// The way a value is written decides the option's type: 1 is an integer and 1.0 a float.
std::optional<CContentProvider::Value> ToOptionValue(const Json::Value& value)
{
    // Tested before `isInt`, which is also true for a real such as 1.0 and would store it as an
    // integer.
    if (value.type() == Json::realValue)
        return json::AsFloat(value);
    if (value.isInt())
        return value.asInt();
    if (value.isBool())
        return value.asBool();
    if (value.isString())
        return value.asString();
    // Null, arrays, objects and integers beyond int32_t have no option type and are skipped by the
    // callers.
    return std::nullopt;
}

}  // namespace

void GameOptionsBase::ApplyProfile(const Json::Value& document, const std::string& type, const std::string& selected)
{
    const Json::Value& profileType = json::Member(json::Member(document, "profiles"), type);
    RegisterDefaults(json::Member(profileType, "defaults"));
    if (!selected.empty())
        ApplyOverrides(json::Member(json::Member(profileType, "overrides"), selected), type);
    m_selectedProfiles[type] = selected;
}

void GameOptionsBase::RegisterDefaults(const Json::Value& groups)
{
    for (const Json::Value& group : groups)
    {
        // Objects nest further groups; the options themselves come from pairs such as ["A", 1].
        if (group.isObject())
            RegisterDefaults(group);
        for (const Json::Value& pair : json::Elements(group))
        {
            const Json::Value& name = json::Element(pair, 0);
            if (auto value = ToOptionValue(json::Element(pair, 1)); value && name.isString())
                m_options.RegisterData(name.asString(), std::move(*value));
        }
    }
}

void GameOptionsBase::ApplyOverrides(const Json::Value& overrides, const std::string& type)
{
    for (const std::string& name : json::MemberNames(overrides))
    {
        auto value = ToOptionValue(overrides[name]);
        // The new value brings its own type: 1 over a default of 1.0 is stored as an integer.
        if (value && m_options.HasData(name))
            m_options.SetDataValue(name, std::move(*value));
        else if (value)
            Print(host::LogLevel::Warning, "Warning: Override value '%s' from '%s' was not found!!", name.c_str(),
                  type.c_str());
    }
}

}  // namespace GO
