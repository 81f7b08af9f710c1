#pragma once

#include "swfplayer/core/player/Natives.h"

/// The native methods that all players share. Names ignore letter case.
namespace swfplayer
{

/// Who consults a table.
enum class BuiltinTable
{
    Object,  ///< every object, before its own members; also holds what the host registers
    MovieClip,
    Number,
    Boolean,
    String,
    NativeFunction,
    ScriptFunction,
    As3Function,
    TextField,
    Array,
    Count
};

/// Fills the tables with the built-in methods.
void initStandardMethodNames();
void addBuiltinMethods(BuiltinTable table, NativeMethods methods);

/// Copies the member into `result`, if that is given.
bool getBuiltinMember(BuiltinTable table, const String& name, ASValue* result);

/// Offers a function to the scripts of every movie, replacing one of the same name.
void registerNativeFunction(const char* name, NativeCallback callback);

/// Empties the tables and the global string table. No player may be left.
void clearNativeFunctions();

/// The permanent copy of a name that belongs to no player.
const String& internGlobalString(const String& text);

}  // namespace swfplayer
