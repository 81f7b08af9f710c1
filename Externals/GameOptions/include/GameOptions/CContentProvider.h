#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace GO
{

/// The option values by name. Filled at start-up and only read afterwards, so it needs no lock.
class CContentProvider
{
public:
    using Value = std::variant<bool, int32_t, float, std::string>;

    /// Creates the option, or replaces it whatever its type was.
    void RegisterData(const std::string& name, Value value) { m_values[name] = std::move(value); }
    /// Changes an option that has been registered; any other name is ignored.
    void SetDataValue(std::string_view name, Value value);
    bool HasData(std::string_view name) const { return m_values.contains(name); }

    /// For bool, int32_t and float, which convert into each other. False, with `out` untouched, for a text or an
    /// unknown name.
    template <typename T>
    bool GetDataValue(std::string_view name, T& out) const;

private:
    std::map<std::string, Value, std::less<>> m_values;
};

}  // namespace GO
