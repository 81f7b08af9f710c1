#pragma once

#include "swfplayer/core/object/ASValue.h"

#include <span>

/// The rows of the tables that describe built-in functions, objects and classes.
namespace swfplayer
{

class Player;

struct NativeMethod
{
    const char* name = "";
    NativeCallback callback = nullptr;
    bool isGetter = false;  ///< scripts read it as a property
};

struct NativeConstant
{
    constexpr NativeConstant(const char* constantName, const char* value) : name(constantName), text(value) {}
    constexpr NativeConstant(const char* constantName, double value) : name(constantName), number(value) {}

    const char* name = "";
    const char* text = nullptr;  ///< null for a number
    double number = 0.0;
};

using NativeMethods = std::span<const NativeMethod>;
using NativeConstants = std::span<const NativeConstant>;
using InstanceCreator = ASObject* (*)(Player*);

/// A built-in ActionScript 3 class, for `ASPackage::defineClass`.
struct NativeClass
{
    const char* name = "";
    const char* base = nullptr;  ///< its qualified name, as "flash.events.Event"
    InstanceCreator creator = nullptr;
    NativeCallback constructor = nullptr;  ///< initialises `this`
    NativeMethods methods = {};
    NativeConstants constants = {};
    bool pooled = false;    ///< instances that nothing refers to are handed out again
    bool callable = false;  ///< calling the class converts its argument instead of casting it
};

/// The instance creator of a class whose constructor takes only the player.
template <class T>
ASObject* createNative(Player* player)
{
    return new T(player);
}

/// A function, or for a getter a property, that belongs to no player.
ASValue makeNativeValue(const NativeMethod& method);

/// Both add members that for..in does not list.
void addNativeMethods(ASObject& object, NativeMethods methods);
void addNativeConstants(ASObject& object, NativeConstants constants);

}  // namespace swfplayer
