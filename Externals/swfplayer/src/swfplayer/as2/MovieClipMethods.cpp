/*
 * Implements the methods that ActionScript 2 scripts call on movie clips: depths, children, hit
 * tests, coordinates and drawing. The table at the end wraps most functions in `onClip` or
 * `onCanvas`, which find the clip to work on and do nothing without one. Script depths are shifted
 * by `kFirstScriptDepth` on the way in and back on the way out, and drawing coordinates are turned
 * from pixels into twips.
 */
#include "swfplayer/as2/MovieClipMethods.h"

#include "swfplayer/bitmap/LoadMovie.h"
#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/display/TimelineNatives.h"
#include "swfplayer/movie/SpriteDefinition.h"
#include "swfplayer/shape/CanvasDefinition.h"

#include <cmath>

namespace swfplayer
{

namespace
{

constexpr int kMaxLineWidth = 255;
constexpr int kFullPercent = 100;
constexpr int kOpaque = 255;

// The value must already be a number; a string of digits does not count. NaN is refused because it
// would give no usable depth or coordinate.
bool isRealNumber(const ASValue& value)
{
    return value.isNumber() && !std::isnan(value.toNumber());
}

/// A script's depth as a display list counts it, in 16 bits.
int depthArg(const FunctionCall& fn, int index)
{
    // The sum is made in 64 bits because a large script value plus the offset could overflow an
    // int. The cast then keeps the low 16 bits, so a sum of 65537 becomes depth 1.
    return static_cast<uint16_t>(int64_t{fn.arg(index).toInt()} + kFirstScriptDepth);
}

/// A copy, since handlers may run, and move the stack, while it is in use.
String nameArg(const FunctionCall& fn, int index)
{
    return fn.arg(index).getString();
}

float floatArg(const FunctionCall& fn, int index)
{
    return static_cast<float>(fn.arg(index).toNumber());
}

// Information.

void getBytesLoaded(SpriteInstance& clip, const FunctionCall& fn)
{
    *fn.result = clip.getBytesLoaded();
}

void getBytesTotal(SpriteInstance& clip, const FunctionCall& fn)
{
    *fn.result = clip.getBytesTotal();
}

void setFPS(SpriteInstance& clip, const FunctionCall& fn)
{
    if (fn.nargs == 1)
        clip.setFPS(floatArg(fn, 0));
}

// Depths.

void getDepth(SpriteInstance& clip, const FunctionCall& fn)
{
    *fn.result = clip.getDepth() - kFirstScriptDepth;
}

// Takes off the offset that `depthArg` adds, so a script can pass the answer straight to
// `attachMovie` or `createEmptyMovieClip`.
void getNextHighestDepth(SpriteInstance& clip, const FunctionCall& fn)
{
    *fn.result = clip.getDisplayList().getNextHighestDepth() - kFirstScriptDepth;
}

void getInstanceAtDepth(SpriteInstance& clip, const FunctionCall& fn)
{
    *fn.result = fn.nargs > 0 ? clip.getDisplayList().findByDepth(depthArg(fn, 0)) : nullptr;
}

void swapClips(SpriteInstance& clip, SpriteInstance* other)
{
    if (!other)
        return logError("It is impossible to swap NULL character\n");
    DisplayObjectContainer* parent = toContainer(clip.getParent());
    DisplayList* list = parent ? &parent->getDisplayList() : nullptr;
    // A negative index means that the clip is not in the list. Both are looked up in the same
    // list, which is what proves that they share a parent.
    if (!list || list->indexOf(&clip) < 0 || list->indexOf(other) < 0)
        return logError("MovieClips should have the same parent\n");

    // The depths and the list positions must change together, or the list would no longer be in
    // depth order. With clips at 3 and 7, the depths are exchanged first and then the two entries.
    const int depth = clip.getDepth();
    clip.setDepth(other->getDepth());
    other->setDepth(depth);
    list->swap(&clip, other);
}

void moveToDepth(SpriteInstance& clip, int depth)
{
    // Without this check the clip would be found as the occupant of its own depth and be swapped
    // with itself.
    if (depth == clip.getDepth())
        return;
    auto* parent = objectCast<SpriteInstance>(clip.getParent());
    // An occupied depth leads to a swap and a free one to a plain move. An occupant that is not a
    // sprite reaches `swapClips` as null, so an error is logged and nothing moves.
    if (!parent)
        logError("can't do _root.swapDepths\n");
    else if (Character* occupant = parent->getDisplayList().findByDepth(depth))
        swapClips(clip, objectCast<SpriteInstance>(occupant));
    else
        parent->getDisplayList().changeDepth(clip, depth);
}

void swapDepths(SpriteInstance& clip, const FunctionCall& fn)
{
    // An object is taken as the clip to swap with, and a number as a depth. An object that is not
    // a sprite becomes null and is reported by `swapClips`.
    if (fn.nargs != 1)
        logError("swapDepths needs one arg\n");
    else if (fn.arg(0).isObject())
        swapClips(clip, fn.arg(0).to<SpriteInstance>());
    else if (isRealNumber(fn.arg(0)))
        moveToDepth(clip, depthArg(fn, 0));
    else
        logError("swapDepths has received invalid arg\n");
}

// Children.

void createEmptyMovieClip(SpriteInstance& clip, const FunctionCall& fn)
{
    if (fn.nargs != 2)
        return logError("createEmptyMovieClip needs 2 args\n");
    *fn.result = clip.createEmptyMovieClip(nameArg(fn, 0), depthArg(fn, 1));
}

void createTextField(SpriteInstance& clip, const FunctionCall& fn)
{
    *fn.result = nullptr;
    // The result was set to null beforehand, so a wrong count answers null. The last four
    // arguments are the position and size, converted to integers.
    if (fn.nargs != 6)
        return logError("createTextField: the number of arguments must be 6\n");
    *fn.result = clip.createTextField(nameArg(fn, 0), depthArg(fn, 1), fn.arg(2).toInt(), fn.arg(3).toInt(),
                                      fn.arg(4).toInt(), fn.arg(5).toInt());
}

/// Answers with the new clip, after giving it the members of `initObject`.
void finishClip(const FunctionCall& fn, SpriteInstance* clip, const ASValue& initObject)
{
    *fn.result = clip;
    // The members are copied only when there is both an object to copy from and a clip to receive
    // them. A clip that could not be made still leaves its null as the answer.
    if (const Ptr<ASObject> source = initObject.toObject(); source && clip)
        source->copyTo(*clip);
}

void attachMovie(SpriteInstance& clip, const FunctionCall& fn)
{
    if (fn.nargs < 3)
        return logError("attachMovie needs 3 or 4 args\n");
    SpriteInstance* attached = clip.attachMovie(nameArg(fn, 0), nameArg(fn, 1), depthArg(fn, 2));
    finishClip(fn, attached, fn.arg(3));
}

void duplicateMovieClip(SpriteInstance& clip, const FunctionCall& fn)
{
    if (fn.nargs < 2)
        return logError("duplicateMovieClip needs 2 or 3 args\n");
    SpriteInstance* copy = clip.clone(nameArg(fn, 0), depthArg(fn, 1));
    // The third argument counts only when exactly three are given; with four, no members are
    // copied from it.
    finishClip(fn, copy, fn.nargs == 3 ? fn.arg(2) : ASValue::undefined());
}

void removeMovieClip(SpriteInstance& clip, const FunctionCall&)
{
    // A clip whose parent is not a sprite, such as the root, stays where it is.
    if (auto* parent = objectCast<SpriteInstance>(clip.getParent()))
        parent->removeChild(&clip);
}

void loadIntoThis(const FunctionCall& fn)
{
    // `this` is passed as it stands, without the fallback to the environment's target that
    // `findReceiver` has. The temporary string lives until the call returns, so its pointer
    // remains valid throughout.
    if (fn.nargs > 0)
        loadMovie(*fn.env, nameArg(fn, 0).c_str(), fn.thisObject);
}

void unloadThis(const FunctionCall& fn)
{
    loadMovie(*fn.env, "", fn.thisObject);
}

// Geometry.

bool hitsTarget(SpriteInstance& clip, const FunctionCall& fn)
{
    auto* target = objectCast<Character>(fn.env->findTarget(ASValue(fn.arg(0))));
    if (!target)
        logError("hitTest: can't find target\n");
    return target && clip.hitTestObject(*target);
}

/// The point is on the stage.
bool hitsPoint(SpriteInstance& clip, const FunctionCall& fn)
{
    // A coordinate that is not a real number counts as 0, so the test still runs.
    const auto coordinate = [&fn](int index) { return isRealNumber(fn.arg(index)) ? floatArg(fn, index) : 0.0f; };
    const Point point = {coordinate(0), coordinate(1)};
    // The shape is tested only with exactly three arguments, the last of them true.
    const bool testsShape = fn.nargs == 3 && fn.arg(2).toBool();
    Character* parent = clip.getParent();
    // The shape test takes the point in the parent's coordinates, while the test without the shape
    // takes it on the stage. A clip without a parent gets the stage point in both cases.
    return clip.hitTestPoint(testsShape && parent ? parent->globalToLocal(point) : point, testsShape);
}

void hitTest(SpriteInstance& clip, const FunctionCall& fn)
{
    // There is no return after the log. With no arguments the expression below is false, with one
    // it tests a target, and with more it tests a point.
    if (fn.nargs < 1)
        logError("hitTest() wrong parameters\n");
    *fn.result = fn.nargs == 1 ? hitsTarget(clip, fn) : fn.nargs > 1 && hitsPoint(clip, fn);
}

// The world matrix leads from the character to the stage, so its inverse leads back. `getBounds`
// and `globalToLocal` both rely on this.
Matrix getStageToLocal(Character& character)
{
    Matrix matrix;
    matrix.setInverse(character.getWorldMatrix());
    return matrix;
}

void getBounds(SpriteInstance& clip, const FunctionCall& fn)
{
    // The bounds are given in the coordinates of the one argument, or in the clip's own when that
    // is missing or not a character.
    Character* space = fn.nargs == 1 ? fn.arg(0).to<Character>() : nullptr;
    Rect bound = clip.getWorldBound();
    // A clip with nothing in it has no box to transform. Its origin on the stage is added, so that
    // the answer is the clip's position.
    if (bound.isEmpty())
        bound.expandTo(clip.getWorldMatrix().transform({}));
    getStageToLocal(space ? *space : clip).transformRect(bound);

    // ActionScript 3 movies receive a rectangle object, and others a plain object with the four
    // edges as members.
    if (clip.getPlayer()->isAs3())
        return fn.result->setObject(createRectangleObject(clip.getPlayer(), bound));
    auto* edges = new ASObject(clip.getPlayer());
    *fn.result = edges;
    edges->writeMember("xMin", bound.xMin);
    edges->writeMember("yMin", bound.yMin);
    edges->writeMember("xMax", bound.xMax);
    edges->writeMember("yMax", bound.yMax);
}

/// Changes the members `x` and `y` of the one argument.
void transformPointArg(const FunctionCall& fn, Matrix matrix)
{
    const Ptr<ASObject> object = fn.arg(0).toObject();
    if (!object || fn.nargs != 1)
        return;
    // Both members are read before either is written, because each new coordinate can depend on
    // both old ones.
    const Point point = matrix.transform({static_cast<float>(object->readMember("x").toNumber()),
                                          static_cast<float>(object->readMember("y").toNumber())});
    object->writeMember("x", point.x);
    object->writeMember("y", point.y);
}

void localToGlobal(SpriteInstance& clip, const FunctionCall& fn)
{
    transformPointArg(fn, clip.getWorldMatrix());
}

void globalToLocal(SpriteInstance& clip, const FunctionCall& fn)
{
    transformPointArg(fn, getStageToLocal(clip));
}

// Drawing.

/// Two arguments in pixels, as twips.
Point pointArg(const FunctionCall& fn, int index)
{
    // A twip is a twentieth of a pixel, so the arguments 10 and 2.5 become the point (200, 50).
    return Point{floatArg(fn, index), floatArg(fn, index + 1)} * kTwipsPerPixel;
}

RGBA makeColor(int32_t rgb, int alpha)
{
    // The casts keep the low eight bits of each shift, so 0xFF8000 gives red 255, green 128 and
    // blue 0, and bits above the 24th are dropped.
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
            static_cast<uint8_t>(alpha)};
}

void beginFill(CanvasDefinition& canvas, const FunctionCall& fn)
{
    // A missing alpha means opaque. The next step divides integers, so 50 percent becomes 50 * 255
    // / 100 = 127.
    const int percent = std::clamp(fn.intArg(1, kFullPercent), 0, kFullPercent);
    canvas.beginFill(makeColor(fn.intArg(0, 0), percent * kOpaque / kFullPercent));
}

void endFill(CanvasDefinition& canvas, const FunctionCall&)
{
    canvas.endFill();
}

void lineStyle(CanvasDefinition& canvas, const FunctionCall& fn)
{
    // A call without arguments ends the current line style, so later segments have none until it
    // is set again.
    if (fn.nargs < 1)
        return canvas.endLine();
    const int width = std::clamp(fn.arg(0).toInt(), 0, kMaxLineWidth);
    // The percentage stays a float here, unlike in `beginFill`, so 12.5 keeps its fraction and
    // gives 31.875 before the conversion to an integer.
    const float percent = fn.nargs > 2 ? std::clamp<float>(floatArg(fn, 2), 0, kFullPercent) : kFullPercent;
    canvas.lineStyle(static_cast<float>(width),
                     makeColor(fn.intArg(1, 0), numberToInt(percent * kOpaque / kFullPercent)));
}

void moveTo(CanvasDefinition& canvas, const FunctionCall& fn)
{
    if (fn.nargs >= 2)
        canvas.moveTo(pointArg(fn, 0));
}

void lineTo(CanvasDefinition& canvas, const FunctionCall& fn)
{
    if (fn.nargs >= 2)
        canvas.lineTo(pointArg(fn, 0));
}

void curveTo(CanvasDefinition& canvas, const FunctionCall& fn)
{
    // Arguments 0 and 1 are the control point, 2 and 3 the end of the curve. With fewer than four
    // the call is ignored.
    if (fn.nargs >= 4)
        canvas.curveTo(pointArg(fn, 0), pointArg(fn, 2));
}

void clear(SpriteInstance& clip, const FunctionCall&)
{
    // The whole canvas goes, fills and lines together. The next drawing call asks the clip for one
    // again through `getCanvas`.
    clip.removeCanvas();
}

SpriteInstance* findReceiver(const FunctionCall& fn)
{
    // When `this` is not a sprite, the environment's target stands in for it. This lets a script
    // on a timeline call `stop()` without naming a clip.
    auto* clip = fn.thisAs<SpriteInstance>();
    return clip ? clip : objectCast<SpriteInstance>(fn.env->getTarget());
}

// Adapts a function that takes a clip to the callback signature of the table, so the functions
// above need no null check for the clip.
template <void (*Method)(SpriteInstance&, const FunctionCall&)>
void onClip(const FunctionCall& fn)
{
    if (SpriteInstance* clip = findReceiver(fn))
        Method(*clip, fn);
}

template <void (*Method)(CanvasDefinition&, const FunctionCall&)>
void onCanvas(const FunctionCall& fn)
{
    if (SpriteInstance* clip = findReceiver(fn))
        Method(clip->getCanvas(), fn);
}

constexpr NativeMethod kMethods[] = {
    {"play", onClip<spritePlay>},
    {"stop", onClip<spriteStop>},
    {"gotoAndStop", onClip<spriteGotoAndStop>},
    {"gotoAndPlay", onClip<spriteGotoAndPlay>},
    {"nextFrame", onClip<spriteNextFrame>},
    {"prevFrame", onClip<spritePrevFrame>},
    {"getBytesLoaded", onClip<getBytesLoaded>},
    {"getBytesTotal", onClip<getBytesTotal>},
    {"swapDepths", onClip<swapDepths>},
    {"duplicateMovieClip", onClip<duplicateMovieClip>},
    {"getDepth", onClip<getDepth>},
    {"createEmptyMovieClip", onClip<createEmptyMovieClip>},
    {"removeMovieClip", onClip<removeMovieClip>},
    {"hitTest", onClip<hitTest>},
    {"getBounds", onClip<getBounds>},
    {"localToGlobal", onClip<localToGlobal>},
    {"globalToLocal", onClip<globalToLocal>},
    {"startDrag", onClip<spriteStartDrag>},
    {"stopDrag", onClip<spriteStopDrag>},
    {"loadMovie", loadIntoThis},
    {"unloadMovie", unloadThis},
    {"getNextHighestDepth", onClip<getNextHighestDepth>},
    {"getInstanceAtDepth", onClip<getInstanceAtDepth>},
    {"createTextField", onClip<createTextField>},
    {"attachMovie", onClip<attachMovie>},
    {"beginFill", onCanvas<beginFill>},
    {"endFill", onCanvas<endFill>},
    {"lineTo", onCanvas<lineTo>},
    {"moveTo", onCanvas<moveTo>},
    {"curveTo", onCanvas<curveTo>},
    {"clear", onClip<clear>},
    {"lineStyle", onCanvas<lineStyle>},
    {"setFPS", onClip<setFPS>},
};

}  // namespace

NativeMethods getAs2MovieClipMethods()
{
    // The table has static storage, so it remains valid after this function returns.
    return kMethods;
}

void asMovieClipConstructor(const FunctionCall& fn)
{
    Player* player = fn.getPlayer();
    if (!player)
        return;
    auto* root = objectCast<SpriteInstance>(player->getRootObject());
    // The new clip needs a definition, so an empty one is made for it. The `Ptr` keeps that alive
    // until the instance has been created.
    const Ptr<SpriteDefinition> definition = new SpriteDefinition(player, nullptr);
    *fn.result = player->createSpriteInstance(*definition, root, root, 0);
}

}  // namespace swfplayer
