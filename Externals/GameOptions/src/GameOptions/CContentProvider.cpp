/*
 * Replaces and reads named option values. A read visits the stored variant and converts numbers
 * and booleans through double, while a text converts to nothing and leaves the caller's variable
 * as it was.
 */
#include "GameOptions/CContentProvider.h"

#include "GameOptions/Log.h"

#include <algorithm>

namespace GO
{
namespace
{

template <typename T>
bool Convert(const std::string&, T&)
{
    return false;
}

template <typename T>
bool Convert(double number, T& out)
{
    // The clamp keeps an out-of-range number from overflowing the cast: 3e9 read as int32_t gives
    // 2147483647, and 2.7 gives 2.
    out = static_cast<T>(std::is_same_v<T, int32_t> ? std::clamp<double>(number, INT32_MIN, INT32_MAX) : number);
    return true;
}

}  // namespace

void CContentProvider::SetDataValue(std::string_view name, Value value)
{
    if (const auto found = m_values.find(name); found != m_values.end())
        found->second = std::move(value);
}

template <typename T>
bool CContentProvider::GetDataValue(std::string_view name, T& out) const
{
    if (const auto found = m_values.find(name); found != m_values.end())
        return std::visit([&out](const auto& value) { return Convert(value, out); }, found->second);

    Print("CContentProvider::GetDataValue %s was not found in the game options", std::string(name).c_str());
    PrintAssertion(host::LogLevel::Info, __FILE__, __LINE__, __func__);
    return false;
}

template bool CContentProvider::GetDataValue(std::string_view, bool&) const;
template bool CContentProvider::GetDataValue(std::string_view, int32_t&) const;
template bool CContentProvider::GetDataValue(std::string_view, float&) const;

}  // namespace GO
