#include "ombrel/video/shader/ShaderNameLookup.h"

#include "ombrel/core/Text.h"
#include "ombrel/video/shader/ShaderNameTables.h"

#include <algorithm>
#include <string>

namespace ombrel::video::detail
{
namespace
{
constexpr std::string_view kEnginePrefix = "ombrel_";

template <typename Id, size_t Count>
constexpr bool isSorted(const names::SRow<Id> (&table)[Count])
{
    return std::ranges::is_sorted(table, {}, &names::SRow<Id>::name);
}
static_assert(isSorted(names::kSemantics) && isSorted(names::kSuffixes) && isSorted(names::kAttributes));

template <typename Id, size_t Count>
Id search(const names::SRow<Id> (&table)[Count], std::string_view name, Id missing)
{
    const auto row = std::ranges::lower_bound(table, name, {}, &names::SRow<Id>::name);
    return row != std::end(table) && row->name == name ? row->id : missing;
}

std::string normalize(std::string_view name)
{
    if (name.starts_with(kEnginePrefix))
        name.remove_prefix(kEnginePrefix.size());

    std::string result;
    int subscriptDepth = 0;
    for (const char c : name)
    {
        if (c == '[')
            ++subscriptDepth;
        else if (c == ']')
            --subscriptDepth;
        else if (subscriptDepth == 0 && (c < '0' || c > '9'))
            result += c;
    }
    core::makeLower(result);
    return result;
}
}  // namespace

E_SHADER_PARAMETER_TYPE lookupShaderParameterSemantic(std::string_view name, bool noSuffixLookup)
{
    const std::string key = normalize(name);
    if (const size_t underscore = key.rfind('_'); !noSuffixLookup && underscore != key.npos && underscore != 0)
    {
        const auto type = search(names::kSuffixes, std::string_view(key).substr(underscore + 1), ESPT_NONE);
        if (type != ESPT_NONE)
            return type;
    }
    return search(names::kSemantics, key, ESPT_NONE);
}

E_VERTEX_ATTRIBUTE lookupVertexAttribute(std::string_view name)
{
    std::string key(name);
    core::makeLower(key);
    return search(names::kAttributes, key, EVA_NONE);
}

std::string_view getParameterSuffix(E_SHADER_PARAMETER_TYPE type)
{
    for (const auto& row : names::kSuffixes)
        if (row.id == type)
            return row.name;
    return {};
}
}  // namespace ombrel::video::detail
