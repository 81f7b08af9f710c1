/*
 * Implements the script object around a 2D matrix. The six elements are exposed as members through
 * a name table, which also orders the constructor's arguments. The transforming methods build a
 * matrix for their own step and hand it to `append`, which puts it after what the object already
 * does. `clone` and `transformPoint` instead give new objects and leave this one unchanged.
 */
#include "swfplayer/builtins/geom/ASMatrix.h"

#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

namespace
{

// The rows follow script order, not storage order: `tx` is m02 and `ty` is m12, the last column,
// while `b` is m01.
struct Element
{
    const char* name = "";
    float Matrix::*field = nullptr;
};

/// In the order of the constructor's arguments.
constexpr Element kElements[] = {{"a", &Matrix::m00}, {"b", &Matrix::m01},  {"c", &Matrix::m10},
                                 {"d", &Matrix::m11}, {"tx", &Matrix::m02}, {"ty", &Matrix::m12}};

// Ignores letter case. Null tells the caller that the name is no element and belongs to the
// ordinary members.
float* findElement(Matrix& matrix, const String& name)
{
    for (const Element& element : kElements)
        if (stricmp(name.c_str(), element.name) == 0)
            return &(matrix.*element.field);
    return nullptr;
}

/// Makes `this` do what it did and then `next`, provided that the call carries enough arguments.
void append(const FunctionCall& fn, int neededArguments, Matrix next)
{
    auto* self = fn.thisAs<ASMatrix>();
    if (!self || fn.nargs < neededArguments)
        return;
    // The order decides the outcome: after a scale by 2, a translation by 10 takes x = 1 to 12,
    // whereas the other way round it would be 22. `next` is a copy, so it can be changed here, and
    // a matrix can even be appended to itself.
    next.concatenate(self->matrix);
    self->matrix = next;
}

void translate(const FunctionCall& fn)
{
    const float dx = fn.floatArg(0, 0.0f);
    const float dy = fn.floatArg(1, 0.0f);
    // The zero terms make one offset that is not finite clear both.
    append(fn, 2, {.m02 = dx + 0.0f * dy, .m12 = 0.0f * dx + dy});
}

// The 0 default never takes effect, as `append` ignores a call without an angle.
void rotate(const FunctionCall& fn)
{
    Matrix rotation;
    rotation.setScaleRotation(1.0f, 1.0f, fn.floatArg(0, 0.0f));
    append(fn, 1, rotation);
}

// Both factors are required; a single one does not scale evenly but leaves the matrix as it was.
void scale(const FunctionCall& fn)
{
    Matrix scaling;
    scaling.setScaleRotation(fn.floatArg(0, 1.0f), fn.floatArg(1, 1.0f), 0.0f);
    append(fn, 2, scaling);
}

// An argument that is not a matrix is ignored.
void concat(const FunctionCall& fn)
{
    if (const auto* other = fn.arg(0).to<ASMatrix>())
        append(fn, 1, other->matrix);
}

void clone(const FunctionCall& fn)
{
    if (const auto* self = fn.thisAs<ASMatrix>())
        *fn.result = createMatrixObject(self->getPlayer(), self->matrix);
}

void invert(const FunctionCall& fn)
{
    // Inverts from a copy, so that the source elements are not overwritten while they are still
    // being read.
    if (auto* self = fn.thisAs<ASMatrix>())
        self->matrix.setInverse(Matrix(self->matrix));
}

// If `this` is not a matrix or the argument is not a point, the result is not written.
void transformPoint(const FunctionCall& fn)
{
    const auto* self = fn.thisAs<ASMatrix>();
    const auto* source = fn.arg(0).to<ASPoint>();
    if (self && source)
        *fn.result = createPointObject(self->getPlayer(), self->matrix.transform(source->point));
}

constexpr NativeMethod kMethods[] = {{"translate", translate},
                                     {"rotate", rotate},
                                     {"scale", scale},
                                     {"concat", concat},
                                     {"clone", clone},
                                     {"invert", invert},
                                     {"transformPoint", transformPoint}};

}  // namespace

// Puts the methods on each object as members of its own, so `getMember` finds them through the
// base class.
ASMatrix::ASMatrix(Player* player) : Typed(player)
{
    addNativeMethods(*this, kMethods);
}

// Elements are tried before ordinary members, so a name such as `a` always means the matrix field.
bool ASMatrix::getMember(const String& name, ASValue& result)
{
    const float* element = findElement(matrix, name);
    if (!element)
        return Typed::getMember(name, result);
    result = *element;
    return true;
}

// A value that is not finite is stored as 0. Names that are no element become ordinary members.
bool ASMatrix::setMember(const String& name, const ASValue& value)
{
    float* element = findElement(matrix, name);
    if (!element)
        return Typed::setMember(name, value);
    *element = finiteOrZero(static_cast<float>(value.toNumber()));
    return true;
}

void asMatrixConstructor(const FunctionCall& fn)
{
    // Redirects a copy of the call to the new object, so that `asMatrixInit` can serve both
    // constructors.
    FunctionCall onNewObject = fn;
    onNewObject.thisObject = new ASMatrix(fn.getPlayer());
    asMatrixInit(onNewObject);
    *fn.result = onNewObject.thisObject;
}

void asMatrixInit(const FunctionCall& fn)
{
    auto* self = fn.thisAs<ASMatrix>();
    if (!self)
        return;
    // The table position doubles as the argument index: a single argument 2 sets `a` to 2 and
    // leaves d = 1 and the rest 0. Reordering the rows would reorder the constructor's arguments.
    for (int index = 0; const Element& element : kElements)
        self->matrix.*element.field = finiteOrZero(fn.floatArg(index++, Matrix::identity.*element.field));
}

}  // namespace swfplayer
