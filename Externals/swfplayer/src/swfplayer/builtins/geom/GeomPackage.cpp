/*
 * Makes the geometry classes known to both generations of ActionScript. For ActionScript 3, a
 * table of native classes is handed to a package. For ActionScript 2, constructor functions are
 * attached to a plain object, which in turn becomes a member of the `flash` object.
 */
#include "swfplayer/builtins/geom/GeomPackage.h"

#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/builtins/geom/ASTransform.h"
#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/display/Character.h"

namespace swfplayer
{

namespace
{

/// An ActionScript 2 constructor makes the object itself.
template <class T, NativeCallback Init>
void makeAndInit(const FunctionCall& fn)
{
    // The caller's record is const, so a copy carries the new object as `this`. `Init` sees the
    // same arguments and can serve as the ActionScript 3 constructor too, where the object already
    // exists.
    FunctionCall onObject = fn;
    onObject.thisObject = new T(fn.getPlayer());
    Init(onObject);
    *fn.result = onObject.thisObject;
}

// With any other number of arguments than one, the result is left as the caller set it. A single
// argument that is no display object gives null.
void asTransformConstructor(const FunctionCall& fn)
{
    if (fn.nargs != 1)
        return;
    auto* target = fn.arg(0).to<Character>();
    *fn.result = target ? new ASTransform(fn.getPlayer(), *target) : nullptr;
}

constexpr NativeMethod kConstructors[] = {
    {"Point", makeAndInit<ASPoint, asPointInit>},
    {"Matrix", asMatrixConstructor},
    {"Transform", asTransformConstructor},
    {"ColorTransform", asColorTransformConstructor},
};

}  // namespace

void registerGeom(ASPackage& package)
{
    const NativeClass classes[] = {
        ASRectangle::kClass,
        {.name = "Point", .creator = createNative<ASPoint>, .constructor = asPointInit, .pooled = true},
        {.name = "ColorTransform",
         .creator = createNative<ASColorTransform>,
         .constructor = asColorTransformInit,
         .pooled = true},
        {.name = "Matrix", .creator = createNative<ASMatrix>, .constructor = asMatrixInit, .pooled = true},
        {.name = "Transform"},
    };
    package.defineClasses(classes);
}

ASObject* createGeomPackage(Player* player)
{
    auto* geom = new ASObject(player);
    addNativeMethods(*geom, kConstructors);
    return geom;
}

ASObject* createFlashPackage(Player* player)
{
    auto* flash = new ASObject(player);
    flash->setMemberByName("geom", createGeomPackage(player));
    return flash;
}

}  // namespace swfplayer
