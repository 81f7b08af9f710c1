/*
 * Copies named numbers and booleans into a new Lua table and back, skipping values of other kinds.
 */
#include "Race/Script/ScriptTable.h"

#include <lua.hpp>

void ScriptTable::PushToLua(lua_State* lua) const
{
    lua_createtable(lua, 0, static_cast<int>(m_values.size()));
    for (const auto& [key, value] : m_values)
    {
        if (const double* number = std::get_if<double>(&value))
            lua_pushnumber(lua, *number);
        else if (const bool* flag = std::get_if<bool>(&value))
            lua_pushboolean(lua, *flag);
        else
            continue;
        // Takes the value off the stack, so the table is on top again. An empty value has pushed
        // nothing and must not get here.
        lua_setfield(lua, -2, key.c_str());
    }
}

void ScriptTable::ReadFromLua(lua_State* lua)
{
    if (lua_gettop(lua) == 0 || !lua_istable(lua, -1))
        return;

    lua_pushnil(lua);
    while (lua_next(lua, -2))
    {
        // Reading a number as text converts it in place, which would derail the walk: so a copy is read.
        lua_pushvalue(lua, -2);
        // The stack now holds table, key, value and key copy, so -2 is the value. A numeric key 1
        // becomes "1".
        const char* key = lua_tostring(lua, -1);
        if (key && lua_type(lua, -2) == LUA_TNUMBER)
            Get(key) = static_cast<double>(static_cast<float>(lua_tonumber(lua, -2)));
        else if (key && lua_isboolean(lua, -2))
            Get(key) = lua_toboolean(lua, -2) != 0;
        lua_pop(lua, 2);
    }
}
