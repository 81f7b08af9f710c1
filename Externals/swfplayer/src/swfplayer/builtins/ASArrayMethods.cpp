/*
 * Implements the script methods of Array, which scripts reach through the table at the end.
 * Results that are a stretch of the array come from `answerWithRange`, and both sorts run through
 * `sortElements` with their own ordering. Methods that add elements append them with `setAt`, so
 * the length limit holds, and then rotate them into place.
 */
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/ASFunction.h"

#include <cstring>
#include <iterator>

namespace swfplayer
{
namespace
{

/// A native that does nothing unless `this` is an array.
template <void (*Method)(ASArray&, const FunctionCall&)>
void onArray(const FunctionCall& fn)
{
    if (ASArray* array = fn.thisAs<ASArray>())
        Method(*array, fn);
}

/// Makes the call's result a new array with the elements from `start` up to `end`.
ASArray* answerWithRange(const FunctionCall& fn, const ASArray& source, int start, int end)
{
    // The array can be null, in which case nothing is copied and the caller gets null.
    ASArray* range = createArrayObject(fn.getPlayer());
    fn.result->setObject(range);
    for (int i = start; range && i < end; ++i)
        range->push(source.getElements()[i]);
    return range;
}

void toString(ASArray& array, const FunctionCall& fn)
{
    *fn.result = array.toString();
}

void join(ASArray& array, const FunctionCall& fn)
{
    *fn.result = array.join(fn.nargs > 0 ? fn.arg(0).toCString() : ",", false);
}

void push(ASArray& array, const FunctionCall& fn)
{
    for (int i = 0; i < fn.nargs; ++i)
        array.push(fn.arg(i));
    fn.result->setNumber(array.size());
}

void pop(ASArray& array, const FunctionCall& fn)
{
    // On an empty array the index is -1, so `getAt` fails and neither the result nor the array
    // changes.
    if (array.getAt(array.size() - 1, *fn.result))
        array.getElements().pop_back();
}

void shift(ASArray& array, const FunctionCall& fn)
{
    if (array.getAt(0, *fn.result))
        array.getElements().erase(0);
}

void unshift(ASArray& array, const FunctionCall& fn)
{
    // Appends the arguments and then rotates them to the front in their order: [1, 2] with 8 and 9
    // becomes [1, 2, 8, 9] and then [8, 9, 1, 2]. `push` also sets the new length as the result.
    const int oldSize = array.size();
    push(array, fn);
    Array<ASValue>& elements = array.getElements();
    std::rotate(elements.begin(), elements.begin() + std::min(oldSize, elements.size()), elements.end());
}

void reverse(ASArray& array, const FunctionCall&)
{
    std::ranges::reverse(array.getElements());
}

/// Arguments that are not arrays are ignored.
void concat(ASArray& array, const FunctionCall& fn)
{
    ASArray* joined = answerWithRange(fn, array, 0, array.size());
    // Stops at the first element that `setAt` refuses, so the result is cut off at the length
    // limit and the error is logged once.
    for (int i = 0; joined && i < fn.nargs; ++i)
        if (const ASArray* other = fn.arg(i).to<ASArray>())
            for (const ASValue& element : other->getElements())
                if (!joined->setAt(joined->size(), element))
                    return;
}

void slice(ASArray& array, const FunctionCall& fn)
{
    // For 5 elements, a start of -2 and no end give the range 3 to 5. An end before the start
    // gives an empty array.
    const int start = fn.intArg(0, 0);
    const int end = fn.intArg(1, INT32_MAX);
    answerWithRange(fn, array, relativeIndex(start, array.size()), relativeIndex(end, array.size()));
}

/// Inserts at most one item.
void splice(ASArray& array, const FunctionCall& fn)
{
    // Both arguments are converted before the size is read, so a conversion that changed the array
    // would not leave stale bounds.
    const int first = fn.intArg(0, 0);
    const int wanted = fn.intArg(1, INT32_MAX);
    const int start = relativeIndex(first, array.size());
    const int count = std::clamp(wanted, 0, array.size() - start);
    // The removed elements must be copied out first, since the steps below discard them.
    answerWithRange(fn, array, start, start + count);

    Array<ASValue>& elements = array.getElements();
    // Moves the removed stretch to the end, where it can be cut off. For [a, b, c, d, e] with
    // start 1 and count 2 this gives [a, d, e, b, c], then [a, d, e].
    std::rotate(elements.begin() + start, elements.begin() + start + count, elements.end());
    elements.truncate(elements.size() - count);
    // The new item is appended and then rotated back to `start`: x turns [a, d, e] into [a, d, e,
    // x] and then [a, x, d, e].
    if (!fn.arg(2).isUndefined() && array.setAt(array.size(), fn.arg(2)))
        std::rotate(elements.begin() + start, elements.end() - 1, elements.end());
}

int findElement(const ASArray& array, const ASValue& wanted, int start, int step)
{
    // The `contains` test ends the search in both directions, at the size going up and at -1 going
    // down.
    for (int i = start; array.getElements().contains(i); i += step)
        if (array.getElements()[i].equals(wanted))
            return i;
    return -1;
}

void indexOf(ASArray& array, const FunctionCall& fn)
{
    // A start is used only when there are exactly two arguments. One beyond the end becomes the
    // size, where the search ends at once with -1.
    const int start = fn.nargs == 2 ? fn.arg(1).toInt() : 0;
    fn.result->setNumber(findElement(array, fn.arg(0), relativeIndex(start, array.size()), 1));
}

void lastIndexOf(ASArray& array, const FunctionCall& fn)
{
    // Unlike in `indexOf`, a negative start doesn't count from the end: it lies outside the array,
    // so the answer is -1.
    const int start = fn.nargs == 2 ? fn.arg(1).toInt() : INT32_MAX;
    fn.result->setNumber(findElement(array, fn.arg(0), std::min(start, array.size() - 1), -1));
}

bool comesBefore(const ASValue& a, const ASValue& b, int options)
{
    // Swaps the operands instead of negating the answer, so equal elements still count as neither
    // before the other and keep their order.
    if (options & ASArray::Descending)
        return comesBefore(b, a, options & ~ASArray::Descending);
    // A NaN compares false both ways and so ranks as equal to every number.
    if (options & ASArray::Numeric)
        return a.toNumber() < b.toNumber();
    const String first = a.toString();
    const String second = b.toString();
    // Letter case breaks ties: "a" and "A" are equal to `stricmp`, and `strcmp` then puts "A"
    // first.
    const int order = options & ASArray::CaseInsensitive ? stricmp(first.c_str(), second.c_str()) : 0;
    return (order != 0 ? order : std::strcmp(first.c_str(), second.c_str())) < 0;
}

/// A merge sort of a copy: a script's ordering may contradict itself and may change the array, neither of which the
/// standard sorts survive.
template <class Ordering>
void sortElements(ASArray& array, Ordering isBefore)
{
    Array<ASValue> sorted = array.getElements();
    Array<ASValue> merged;
    merged.resize(sorted.size());
    // Each pass merges neighbouring runs into runs of twice the length; 5 elements take passes
    // with runs of 1, 2 and 4. An ordering that contradicts itself only affects the order, because
    // the merge takes each element once whatever the answers are.
    for (int run = 1; run < sorted.size(); run *= 2)
    {
        const auto at = [&](int index) {
            // Clamping allows for short runs at the end. With 5 elements and runs of 2, the pair
            // starting at 4 has its later bounds 6 and 8 cut to 5, so its second run is empty.
            return std::make_move_iterator(sorted.begin() + std::min(index, sorted.size()));
        };
        for (int start = 0; start < sorted.size(); start += 2 * run)
            std::merge(at(start), at(start + run), at(start + run), at(start + 2 * run), &merged[start], isBefore);
        std::swap(sorted, merged);
    }
    // Replaces the elements as a whole, so what the ordering did to the array meanwhile is lost.
    array.getElements() = std::move(sorted);
}

void sort(ASArray& array, const FunctionCall& fn)
{
    if (const ASValue compare = fn.arg(0); compare.isFunction())
    {
        ASEnvironment& env = *fn.env;
        sortElements(array, [&](const ASValue& x, const ASValue& y) {
            // `y` is pushed last and lies on top, where the arguments start, so the script is
            // asked compare(y, x) and a positive answer puts `x` first. Truncating the stack drops
            // the arguments after each comparison, which keeps it from growing during the sort.
            const int stackSize = env.stack.size();
            env.push(x);
            env.push(y);
            const ASValue order = call_method(compare, &env, compare, 2, env.topIndex(), "???");
            env.stack.truncate(stackSize);
            return order.toNumber() > 0;
        });
    }
    else
    {
        // Without a function, the first argument is read as a set of `SortOption` flags.
        sortElements(array, [options = compare.toInt()](const ASValue& x, const ASValue& y) {
            return comesBefore(x, y, options);
        });
    }
    fn.result->setObject(&array);
}

void sortOn(ASArray& array, const FunctionCall& fn)
{
    // An element without the field yields undefined. A field that is a property is evaluated on
    // its element, and that happens anew for each comparison, so a getter can run many times in
    // one sort.
    const auto fieldOf = [name = fn.arg(0).getString()](const ASValue& element) {
        ASValue field;
        element.getMember(name, field);
        return field.isProperty() ? field.getPropertyValue(element) : std::move(field);
    };
    const int options = fn.intArg(1, 0);
    sortElements(array,
                 [&](const ASValue& x, const ASValue& y) { return comesBefore(fieldOf(x), fieldOf(y), options); });
}

constexpr NativeMethod kMethods[] = {
    {"toString", onArray<toString>}, {"push", onArray<push>},
    {"pop", onArray<pop>},           {"concat", onArray<concat>},
    {"join", onArray<join>},         {"reverse", onArray<reverse>},
    {"sort", onArray<sort>},         {"sortOn", onArray<sortOn>},
    {"shift", onArray<shift>},       {"unshift", onArray<unshift>},
    {"slice", onArray<slice>},       {"splice", onArray<splice>},
    {"indexOf", onArray<indexOf>},   {"lastIndexOf", onArray<lastIndexOf>},
};

}  // namespace

NativeMethods ASArray::getMethods()
{
    return kMethods;
}

}  // namespace swfplayer
