/*
 * Fills ActionScript 3's unnamed package with the basic classes and global functions. Much of it
 * is shared with ActionScript 2: the conversions, the array class and the mathematical object come
 * from the same sources, and here they are only wrapped as classes.
 */
#include "swfplayer/builtins/TopLevelPackage.h"

#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/builtins/ASError.h"
#include "swfplayer/builtins/GlobalNatives.h"
#include "swfplayer/builtins/MathObject.h"
#include "swfplayer/builtins/ObjectNatives.h"
#include "swfplayer/builtins/PrimitiveNatives.h"
#include "swfplayer/builtins/StringNatives.h"

namespace swfplayer
{
namespace
{

// Describes a class that may be called like a function, as in `String(x)`; `convert` serves that
// call and also acts as the constructor.
constexpr NativeClass conversion(const char* name, NativeCallback convert)
{
    return {.name = name, .creator = as3ObjectCreateInstance, .constructor = convert, .callable = true};
}

// Number, int and uint share one conversion, which does not cut off fractions. Class and Function
// have neither creator nor constructor: they exist as names.
constexpr NativeClass kClasses[] = {
    {.name = "Class"},
    {.name = "Object", .creator = as3ObjectCreateInstance, .constructor = as3ObjectInit},
    {.name = "Function"},
    {.name = "Error", .creator = createNative<ASError>, .constructor = errorConstructor},
    conversion("String", asStringConstructor),
    conversion("Number", asNumberConstructor),
    conversion("int", asNumberConstructor),
    conversion("uint", asNumberConstructor),
    conversion("Boolean", asBooleanConstructor),
};

constexpr NativeMethod kFunctions[] = {{"trace", asTrace}, {"int", as3Int}, {"isNaN", as3IsNaN}};

}  // namespace

void registerTopLevel(ASPackage& package)
{
    package.defineClasses(kClasses);
    package.registerClass(*ASArray::createClass(package.getPlayer()));
    // Copies the members onto the class itself, so scripts use `Math.sin` without making an
    // instance.
    createMathObject(package.getPlayer())->copyTo(package.defineClass({.name = "Math"}));
    package.defineFunctions(kFunctions);
}

}  // namespace swfplayer
