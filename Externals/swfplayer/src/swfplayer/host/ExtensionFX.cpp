/*
 * Connects movie scripts to the menu that hosts them. Small native functions unpack a script
 * call's arguments, find the calling movie's surface through its player and pass the request to a
 * virtual hook, whose result goes back to the script. The constructor registers the global
 * functions by name, while the class methods are bound as a movie defines the classes of the
 * extension package. Cursor input also passes through here, so that ActionScript 2 movies can be
 * told of presses or ask for the pointer's state.
 */
#include "swfplayer/host/ExtensionFX.h"

#include "swfplayer/as3/ASGraphics.h"
#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/text/EditTextCharacter.h"

namespace cvuic
{

using namespace swfplayer;

namespace
{

/// Makes a native of a function that needs the calling movie's surface.
template <ASValue (*Native)(ExtensionFX&, const FunctionCall&)>
void onSurface(const FunctionCall& fn)
{
    // If the player has no surface, or one of another type, the hook is not called and the result
    // stays as it was.
    if (auto* surface = dynamic_cast<ExtensionFX*>(FlashFX::of(fn.getPlayer())))
        *fn.result = Native(*surface, fn);
}

/// Null when the call does not carry it.
const char* textArg(const FunctionCall& fn, int index)
{
    return index < fn.nargs ? fn.arg(index).toCString() : nullptr;
}

ASValue playSound(ExtensionFX& surface, const FunctionCall& fn)
{
    const float volume = fn.nargs > 1 ? static_cast<float>(fn.arg(1).toNumber()) : 1.0f;
    return surface.playSound({textArg(fn, 0), volume, fn.arg(2).toBool()});
}

ASValue stopSound(ExtensionFX& surface, const FunctionCall& fn)
{
    return surface.stopSound({textArg(fn, 0)});
}

ASValue getString(ExtensionFX& surface, const FunctionCall& fn)
{
    // The id is the last argument. One argument "b" calls the hook with (null, "b"), two arguments
    // "a", "b" call it with ("a", "b"), and any other count passes two nulls.
    const bool hasId = fn.nargs == 1 || fn.nargs == 2;
    return String(
        surface.getString(fn.nargs == 2 ? textArg(fn, 0) : nullptr, hasId ? textArg(fn, fn.nargs - 1) : nullptr));
}

ASValue setLanguage(ExtensionFX& surface, const FunctionCall& fn)
{
    const ASValue name = fn.arg(0).getString();
    // The count is tested first, so a call with the wrong number of arguments never reaches the
    // hook.
    if (fn.nargs != 1 || !surface.setLanguage(name.toCString()))
        return false;
    // The clips are collected before the first one is called. A handler may therefore add or
    // remove clips: new ones are not told, and the handle of a destroyed one does nothing.
    for (const CharacterHandle& clip :
         FlashFX::collectCharacters(surface.getRootHandle(), nullptr, FlashFX::CollectMovieClips))
        clip.invokeMethod("onChangeLanguage", {name});
    return true;
}

ASValue preloadGlyphs(ExtensionFX& surface, const FunctionCall& fn)
{
    // Without exactly one argument the handle is empty, and `refreshTexts` then takes the whole
    // movie from the root clip.
    surface.refreshTexts(fn.nargs == 1 ? fn.arg(0).to<Character>() : nullptr);
    return true;
}

void hasMissingGlyphs(const FunctionCall& fn)
{
    // Works on the field alone, so it needs no surface and is registered without `onSurface`.
    // Anything but a text field gives false.
    const auto* field = fn.arg(0).to<EditTextCharacter>();
    *fn.result = field && field->getLayout().hasMissingGlyphs();
}

void setGlyphTransforms(const FunctionCall& fn)
{
    if (auto* field = fn.arg(0).to<EditTextCharacter>(); field && fn.nargs == 2)
        field->setGlyphTransforms(fn.arg(1).to<ASArray>());
}

ASValue getKeyState(ExtensionFX& surface, const FunctionCall& fn)
{
    return surface.getKeyState({fn.intArg(0, 0), fn.intArg(1, 0)});
}

ASValue getCursorState(ExtensionFX& surface, const FunctionCall& fn)
{
    return surface.getCursorObject(fn.nargs == 1 ? fn.arg(0).toInt() : 0);
}

ASValue getGameData(ExtensionFX& surface, const FunctionCall& fn)
{
    // The hook takes its value by non-const reference, so it gets a local one. The script receives
    // only the hook's true or false.
    ASValue value = fn.arg(1);
    return surface.getGameData(textArg(fn, 0), value);
}

ASValue setGameData(ExtensionFX& surface, const FunctionCall& fn)
{
    ASValue value = fn.arg(1);
    return surface.setGameData(textArg(fn, 0), value);
}

/// In movie coordinates, unless the one argument is false.
ASValue getViewportBounds(ExtensionFX& surface, const FunctionCall& fn)
{
    const Root* root = surface.getRoot();
    if (!root)
        return {};
    const bool inWindow = fn.nargs == 1 && !fn.arg(0).toBool();
    const auto corner = [&](int x, int y) {
        const Point point = {static_cast<float>(x), static_cast<float>(y)};
        return inWindow ? point : root->stageToMovie(point);
    };
    const Viewport& viewport = root->getViewport();
    const Point min = corner(viewport.x, viewport.y);
    const Point max = corner(viewport.x + viewport.width, viewport.y + viewport.height);
    // The rectangle takes both x values before both y values. A viewport at 100, 50 of size 800 by
    // 600, asked for with false, gives 100, 900, 50, 650.
    return createRectangleObject(surface.getPlayer(), {min.x, max.x, min.y, max.y});
}

void setGraphicsAntiAliasing(const FunctionCall& fn)
{
    if (const auto* graphics = fn.arg(0).to<ASGraphics>())
        graphics->getCanvas().setAntiAliasing(fn.arg(1).toBool());
}

void trace(const FunctionCall& fn)
{
    // Joins the arguments into one line: "a" and "b" are logged as "a, b".
    String line;
    for (int i = 0; i < fn.nargs; ++i)
        line.append(i > 0 ? ", " : "").append(fn.arg(i).toString().view());
    logText(line.c_str());
}

ASValue collectGarbage(ExtensionFX& surface, const FunctionCall&)
{
    if (Root* root = surface.getRoot())
        root->requestCollection();
    return {};
}

// Lets scripts call `setWindowSize` and `assert` without any effect; the result is not written
// either.
void doNothing(const FunctionCall&) {}

constexpr NativeMethod kGlobalNatives[] = {
    {"playSound", onSurface<playSound>},         {"stopSound", onSurface<stopSound>},
    {"getString", onSurface<getString>},         {"setLanguage", onSurface<setLanguage>},
    {"preloadGlyphs", onSurface<preloadGlyphs>}, {"hasMissingGlyphs", hasMissingGlyphs},
    {"getKeyState", onSurface<getKeyState>},     {"getCursorState", onSurface<getCursorState>},
    {"getGameData", onSurface<getGameData>},     {"setGameData", onSurface<setGameData>},
};

struct ClassNative
{
    const char* className = "";
    const char* method = "";
    NativeCallback callback = nullptr;
};

// A class may have several rows, and a function may serve both a global name and a method, as
// `getString` does.
constexpr ClassNative kClassNatives[] = {
    {"Device", "getViewportBounds", onSurface<getViewportBounds>},
    {"Device", "setGraphicsAntiAliasing", setGraphicsAntiAliasing},
    {"Device", "setWindowSize", doNothing},
    {"Debug", "assert", doNothing},
    {"Debug", "trace", trace},
    {"Sound", "playSound", onSurface<playSound>},
    {"Text", "getString", onSurface<getString>},
    {"Text", "preloadGlyphs", onSurface<preloadGlyphs>},
    {"Text", "hasMissingGlyphs", hasMissingGlyphs},
    {"Text", "setGlyphTransforms", setGlyphTransforms},
    {"System", "gc", onSurface<collectGarbage>},
};

}  // namespace

ExtensionFX::ExtensionFX()
{
    // The surface is its own listener, so a subclass can override the pointer event hooks
    // directly.
    setListener(this);
    setInputMode(InputPlainFlash);
    for (int index = 1; index < kPointerCount; ++index)
        setPointerEnabled(index, false);
    for (const NativeMethod& native : kGlobalNatives)
        registerNativeFunction(native.name, native.callback);
}

void ExtensionFX::unload()
{
    // The cursor objects were made for the current player, so they are let go before the base
    // class releases it. The next movie gets new ones.
    m_cursorObjects = {};
    FlashFX::unload();
}

void ExtensionFX::markReferences()
{
    FlashFX::markReferences();
    // The surface holds these objects weakly, so without this mark a collection could take one
    // that no script refers to at the moment.
    for (const WeakPtr<ASObject>& object : m_cursorObjects)
        markAlive(object.get());
}

void ExtensionFX::setCursorState(const CursorState& state, int index)
{
    if (!isInputActive() || !isPointerIndex(index))
        return;
    // Read before the base class stores the new state, or the comparison below would find no
    // change. The index test above must come first, because `getPointerState` does not check its
    // index.
    const bool wasPressed = getPointerState(index).cursor.pressed;
    FlashFX::setCursorState(state, index);
    // Only a change is reported: states of up, down, down, up lead to two calls, one with true and
    // one with false. If the event made a script unload the movie, the root handle is empty and
    // the call does nothing.
    if (!isAs3() && state.pressed != wasPressed)
        getRootHandle().invokeMethod("onReceiveCursorState", {index, state.pressed});
}

ASObject* ExtensionFX::getCursorObject(int index)
{
    if (isAs3() || !getRoot() || !isPointerIndex(index))
        return nullptr;
    // Made on the first request and then reused. Position and state are overwritten at each call,
    // so a script that keeps the object sees new values only after someone asks again.
    if (!m_cursorObjects[index].get())
        m_cursorObjects[index] = new ASObject(getPlayer());
    ASObject* object = m_cursorObjects[index].get();
    const CursorState& cursor = getPointerState(index).cursor;
    const Point position = getRoot()->stageToMovie({cursor.x, cursor.y});
    object->setMember("x", position.x);
    object->setMember("y", position.y);
    object->setMember("state", cursor.pressed);
    return object;
}

void ExtensionFX::onClassDefined(ASClass& definedClass)
{
    if (definedClass.getPackageName() != "cvuic.extensions")
        return;
    // No early exit after a match, because the remaining rows may belong to the same class.
    for (const ClassNative& native : kClassNatives)
        if (definedClass.getName() == native.className)
            definedClass.setNativeMethod(native.method, native.callback);
}

}  // namespace cvuic
