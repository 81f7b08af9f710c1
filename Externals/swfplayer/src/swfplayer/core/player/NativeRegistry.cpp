/*
 * Keeps one process-wide table of native members for each `BuiltinTable` value, filed under names
 * interned in a string table that belongs to no player.
 */
#include "swfplayer/core/player/NativeRegistry.h"

#include "swfplayer/core/strings/PermanentStringTable.h"

#include <array>

namespace swfplayer
{
namespace
{

// Declared before `g_tables`, so it is destroyed after the tables whose entries are named by its
// strings.
PermanentStringTable g_strings;
std::array<StringHash<ASValue>, static_cast<size_t>(BuiltinTable::Count)> g_tables;

StringHash<ASValue>& membersOf(BuiltinTable table)
{
    return g_tables[static_cast<size_t>(table)];
}

}  // namespace

void addBuiltinMethods(BuiltinTable table, NativeMethods methods)
{
    for (const NativeMethod& method : methods)
        membersOf(table).setNoCase(internGlobalString(method.name), makeNativeValue(method));
}

bool getBuiltinMember(BuiltinTable table, const String& name, ASValue* result)
{
    const ASValue* member = membersOf(table).getNoCase(name);
    // A null `result` only asks whether the member exists; on a miss `result` keeps its value.
    if (member && result)
        *result = *member;
    return member != nullptr;
}

void registerNativeFunction(const char* name, NativeCallback callback)
{
    const NativeMethod method{name, callback};
    // The local row may end with this call: its name is interned and its callback copied.
    addBuiltinMethods(BuiltinTable::Object, {&method, 1});
}

void clearNativeFunctions()
{
    for (StringHash<ASValue>& table : g_tables)
        table.clear();
    g_strings.clear();
}

const String& internGlobalString(const String& text)
{
    return g_strings.intern(text);
}

}  // namespace swfplayer
