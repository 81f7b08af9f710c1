/*
 * Implements the child list methods that scripts call on a container. The method table wraps its
 * functions in onContainer, which turns `this` into a container first. The functions then read
 * their arguments as characters or indexes and leave the work to the container or to its display
 * list, whose order is the order of the indexes.
 */
#include "swfplayer/as3/DisplayNatives.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/display/DisplayObjectContainer.h"

namespace swfplayer
{

namespace
{

/// Makes a native of a function that needs a container as `this`.
template <void (*Method)(DisplayObjectContainer&, const FunctionCall&)>
void onContainer(const FunctionCall& fn)
{
    // On an object that is no container the call does nothing and leaves the result as it was.
    if (DisplayObjectContainer* container = toContainer(fn.thisObject))
        Method(*container, fn);
}

// Gives null when the argument is not a display object.
Character* childArg(const FunctionCall& fn, int index)
{
    return fn.arg(index).to<Character>();
}

Character* childAtArg(DisplayObjectContainer& self, const FunctionCall& fn, int index)
{
    // A missing argument asks for index -1, which no child has; a default of 0 would pick the
    // first child.
    return self.getDisplayList().at(fn.intArg(index, -1));
}

void addChild(DisplayObjectContainer& self, const FunctionCall& fn)
{
    if (Character* child = childArg(fn, 0))
        self.addChild(*child);
}

void addChildAt(DisplayObjectContainer& self, const FunctionCall& fn)
{
    Character* child = childArg(fn, 0);
    const int index = fn.arg(1).toInt();
    // Checked before the child is added, so a call without an index leaves the child where it was.
    if (!child || fn.nargs < 2)
        return;
    // The child has to be in this list before it can be moved to its index.
    self.addChild(*child);
    self.getDisplayList().moveTo(child, index);
}

void removeChild(DisplayObjectContainer& self, const FunctionCall& fn)
{
    self.removeChild(childArg(fn, 0));
}

void removeChildAt(DisplayObjectContainer& self, const FunctionCall& fn)
{
    // As in childAtArg, a missing index becomes -1 and not the first child.
    self.getDisplayList().removeAt(fn.intArg(0, -1));
}

void getChildAt(DisplayObjectContainer& self, const FunctionCall& fn)
{
    *fn.result = childAtArg(self, fn, 0);
}

// A call without a name gives null and does not search the list.
void getChildByName(DisplayObjectContainer& self, const FunctionCall& fn)
{
    *fn.result = fn.nargs > 0 ? self.getDisplayList().findByNameExact(fn.arg(0).getString()) : nullptr;
}

// The index is negative for an object that is not a direct child, which is what `contains` tests
// for.
void getChildIndex(DisplayObjectContainer& self, const FunctionCall& fn)
{
    *fn.result = self.getDisplayList().indexOf(childArg(fn, 0));
}

/// Only direct children count.
void contains(DisplayObjectContainer& self, const FunctionCall& fn)
{
    *fn.result = self.getDisplayList().indexOf(childArg(fn, 0)) >= 0;
}

void swapChildren(DisplayObjectContainer& self, const FunctionCall& fn)
{
    self.getDisplayList().swap(childArg(fn, 0), childArg(fn, 1));
}

// Both children are looked up before the swap, so both indexes refer to the order before the call.
void swapChildrenAt(DisplayObjectContainer& self, const FunctionCall& fn)
{
    self.getDisplayList().swap(childAtArg(self, fn, 0), childAtArg(self, fn, 1));
}

constexpr NativeMethod kMethods[] = {
    {"addChild", onContainer<addChild>},           {"addChildAt", onContainer<addChildAt>},
    {"removeChild", onContainer<removeChild>},     {"removeChildAt", onContainer<removeChildAt>},
    {"getChildAt", onContainer<getChildAt>},       {"getChildByName", onContainer<getChildByName>},
    {"getChildIndex", onContainer<getChildIndex>}, {"contains", onContainer<contains>},
    {"swapChildren", onContainer<swapChildren>},   {"swapChildrenAt", onContainer<swapChildrenAt>},
};

}  // namespace

NativeMethods getContainerMethods()
{
    return kMethods;
}

}  // namespace swfplayer
