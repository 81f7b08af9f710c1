#pragma once

#include <map>
#include <string>
#include <variant>

struct lua_State;

/// Numbers and booleans by name, as they are handed to a script function and back.
class ScriptTable
{
public:
    using Value = std::variant<std::monostate, double, bool>;

    /// Inserts an empty value for a new key.
    Value& Get(const std::string& key) { return m_values[key]; }
    size_t GetSize() const { return m_values.size(); }
    void Clear() { m_values.clear(); }

    /// Pushes a new table. Empty values are left out.
    void PushToLua(lua_State* lua) const;
    /// Adds the numbers, in single precision, and the booleans of the table on top of the stack, if there is one.
    void ReadFromLua(lua_State* lua);

private:
    std::map<std::string, Value> m_values;
};
