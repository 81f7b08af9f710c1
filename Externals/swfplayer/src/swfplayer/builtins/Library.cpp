// The index of everything that is built in: the shared method tables, ActionScript 2's global object and
// ActionScript 3's packages. What a row names is defined in the file of its class.
#include "swfplayer/builtins/Library.h"

#include "swfplayer/as2/ASColor.h"
#include "swfplayer/as2/ASDate.h"
#include "swfplayer/as2/ASKey.h"
#include "swfplayer/as2/ASListenerList.h"
#include "swfplayer/as2/ASMovieClipLoader.h"
#include "swfplayer/as2/ASSelection.h"
#include "swfplayer/as2/ASSound.h"
#include "swfplayer/as2/Connections.h"
#include "swfplayer/as2/MovieClipMethods.h"
#include "swfplayer/as2/PropertyFlags.h"
#include "swfplayer/as3/DisplayPackage.h"
#include "swfplayer/as3/FiltersPackage.h"
#include "swfplayer/as3/NetPackage.h"
#include "swfplayer/as3/UtilsPackage.h"
#include "swfplayer/avm2/as_3_function.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/builtins/ASTimer.h"
#include "swfplayer/builtins/EventsPackage.h"
#include "swfplayer/builtins/GlobalNatives.h"
#include "swfplayer/builtins/MathObject.h"
#include "swfplayer/builtins/ObjectNatives.h"
#include "swfplayer/builtins/PrimitiveNatives.h"
#include "swfplayer/builtins/StringNatives.h"
#include "swfplayer/builtins/TopLevelPackage.h"
#include "swfplayer/builtins/geom/GeomPackage.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/media/Video.h"
#include "swfplayer/model3d/ExtensionsPackage.h"
#include "swfplayer/text/ASTextFormat.h"
#include "swfplayer/text/TextNatives.h"

namespace swfplayer
{
namespace
{

// Two tables are needed although both hold just `call`: ActionScript 2 functions go through
// ASFunction, ActionScript 3 functions through as_3_function.
constexpr NativeMethod kFunctionMethods[] = {{"call", ASFunction::nativeCall}};
constexpr NativeMethod kAs3FunctionMethods[] = {{"call", as_3_function::nativeCall}};

// Ties a shared table to a function that returns its methods rather than to the methods
// themselves. A function's address is a constant, so the rows can be constexpr although the lists
// live in other source files; the lists are fetched when `initStandardMethodNames` runs.
struct MethodTable
{
    BuiltinTable table;
    NativeMethods (*getMethods)();
};

// Script functions and native functions are separate tables but get the same list, so `call` works
// alike on both. The lambdas capture nothing, which is what lets them convert to the plain
// function pointer of the row.
constexpr MethodTable kMethodTables[] = {
    {BuiltinTable::Object, getObjectMethods},
    {BuiltinTable::Number, getNumberMethods},
    {BuiltinTable::Boolean, getBooleanMethods},
    {BuiltinTable::String, getStringMethods},
    {BuiltinTable::ScriptFunction, []() -> NativeMethods { return kFunctionMethods; }},
    {BuiltinTable::NativeFunction, []() -> NativeMethods { return kFunctionMethods; }},
    {BuiltinTable::As3Function, []() -> NativeMethods { return kAs3FunctionMethods; }},
    {BuiltinTable::MovieClip, getAs2MovieClipMethods},
    {BuiltinTable::TextField, getTextFieldMethods},
    {BuiltinTable::Array, ASArray::getMethods},
};

/// A native function, or an object that is made for each player.
struct GlobalMember
{
    const char* name = "";
    // Takes precedence: when it is set, `object` is not looked at.
    NativeCallback function = nullptr;
    // Called with the player when `function` is null, so a row must fill one of the two; with
    // neither, `initGlobalObject` would call a null pointer.
    InstanceCreator object = nullptr;
};

// Plain rows name a callback that can be shared, since it receives its state with the call. Rows
// with `.object` run their creator for the player being set up, so two players do not share, for
// example, one Key or Selection object. A new row needs the designated form only if it has a
// creator.
constexpr GlobalMember kGlobalMembers[] = {
    {"trace", asTrace},
    {"Object", asObjectConstructor},
    {"Sound", asSoundConstructor},
    {.name = "Array", .object = ASArray::createConstructor},
    {"MovieClip", asMovieClipConstructor},
    {.name = "TextField", .object = createTextFieldConstructor},
    {"TextFormat", ASTextFormat::nativeConstruct},
    {"MovieClipLoader", asMovieClipLoaderConstructor},
    {"String", asStringConstructor},
    {"Number", asNumberConstructor},
    {"Boolean", asBooleanConstructor},
    {"Color", asColorConstructor},
    {"Date", asDateConstructor},
    {.name = "Selection", .object = createNative<ASSelection>},
    {"ASSetPropFlags", asSetPropFlags},
    {"NetStream", asNetStreamConstructor},
    {"NetConnection", asNetConnectionConstructor},
    {"LocalConnection", asLocalConnectionConstructor},
    {.name = "math", .object = createMathObject},
    {.name = "Key", .object = createKeyObject},
    {.name = "AsBroadcaster", .object = createAsBroadcasterObject},
    {.name = "flash", .object = createFlashPackage},
    {"setInterval", asSetInterval},
    {"clearInterval", asClearInterval},
    {"getVersion", asGetVersion},
    {"parseFloat", asParseFloat},
    {"parseInt", asParseInt},
    {"isNaN", asIsNaN},
    {"getActiveController", asGetActiveController},
};

constexpr NativeConstant kGlobalConstants[] = {{"$version", "SwfPlayer"}};
// Room for the 29 rows of `kGlobalMembers` and the one constant, 30 members in all, with two to
// spare. Raise it when the tables outgrow it.
constexpr int kReservedGlobalMembers = 32;

// The empty name is the unnamed package, which holds Object and the other top-level classes, so it
// leads the list. The filler of flash.xml adds nothing: that package is known by name but has no
// content. Rows need a filler even then, because `fill` is null by default.
constexpr NativePackage kPackages[] = {
    {"", registerTopLevel},
    {"flash.events", registerEvents},
    {"flash.display", registerDisplay},
    {"flash.text", registerText},
    {"flash.net", registerNet},
    {"flash.xml", [](ASPackage&) {}},
    {"flash.utils", registerUtils},
    {"flash.geom", registerGeom},
    {"flash.filters", registerFilters},
    {"flash.media", registerMedia},
    {"cvuic.extensions", registerExtensions},
};

}  // namespace

// Takes no player: the tables it fills belong to the built-in types, not to one movie's global
// object. The rows are independent of each other, so their order does not matter here.
void initStandardMethodNames()
{
    for (const auto& [table, getMethods] : kMethodTables)
        addBuiltinMethods(table, getMethods());
}

// Fills the global object that ActionScript 2 code sees. `m_global` must already exist, and
// creators receive this player while it is still being set up, so they cannot count on global
// members from later rows.
void Player::initGlobalObject()
{
    m_global->getMembers().reserve(kReservedGlobalMembers);
    // A callback is wrapped in a value as it is; otherwise the creator makes a fresh object for
    // this player.
    for (const GlobalMember& member : kGlobalMembers)
        m_global->setMemberByName(member.name, member.function ? ASValue(member.function) : member.object(this));
    addNativeConstants(*m_global, kGlobalConstants);
}

// The span points at a constant array with static storage, so callers may keep it for as long as
// the program runs.
std::span<const NativePackage> getNativePackages()
{
    return kPackages;
}

}  // namespace swfplayer
