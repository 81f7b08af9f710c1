/*
 * Stores the elements of a script array and gives access to them by number or by name. Index
 * writes, `push` and the constructors all pass through `setAt`, which keeps the length limit. Both
 * languages share `asArrayInit`: the ActionScript 3 class runs it on an instance that exists
 * already, while `asArrayConstructor` first makes the array itself.
 */
#include "swfplayer/builtins/ASArray.h"

#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/core/function/ASCppFunction.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/core/player/Player.h"

#include <cmath>

namespace swfplayer
{
namespace
{

constexpr NativeConstant kConstants[] = {
    {"CASEINSENSITIVE", ASArray::CaseInsensitive},
    {"DESCENDING", ASArray::Descending},
    {"UNIQUESORT", ASArray::UniqueSort},
    {"RETURNINDEXEDARRAY", ASArray::ReturnIndexedArray},
    {"NUMERIC", ASArray::Numeric},
};

/// The value of a name made only of digits, or -1. The empty name is 0.
int indexOfName(const String& name)
{
    if (name.view().find_first_not_of("0123456789") != std::string_view::npos)
        return -1;
    int32_t index = 0;
    parseInteger(name.c_str(), index);
    return index;
}

void asArrayInit(const FunctionCall& fn)
{
    ASArray* array = fn.thisAs<ASArray>();
    if (!array)
        return;
    // A single number is a length: 3 stores undefined at index 2 and so makes three elements. Zero
    // or less leaves the array empty, and NaN or a single value of another type becomes an
    // element.
    if (fn.nargs == 1 && fn.arg(0).isNumber() && !std::isnan(fn.arg(0).toNumber()))
    {
        if (const int length = fn.arg(0).toInt(); length > array->size())
            array->setAt(length - 1, {});
    }
    else if (fn.nargs == -1 && fn.firstArg == -1 && fn.env)
    {
        // The count lies on top of the stack, and the value popped next becomes element 0. A count
        // larger than the stack stops when the stack is empty.
        for (int count = fn.env->pop().toInt(); count > 0 && !fn.env->stack.empty(); --count)
            array->push(fn.env->pop());
    }
    else
    {
        for (int i = 0; i < fn.nargs; ++i)
            array->push(fn.arg(i));
    }
}

}  // namespace

ASArray::ASArray(Player* player) : Typed(player)
{
    setConstructor(ASValue(asArrayConstructor));
}

bool ASArray::setAt(int index, ASValue value)
{
    // Refused before `index + 1` is computed, which therefore can't overflow. A negative index is
    // refused without a log entry.
    if (index >= kMaxLength)
        logError("error: array index %d is too large\n", index);
    if (index < 0 || index >= kMaxLength)
        return false;
    // Storing at index 5 of an empty array gives it size 6, with undefined at 0 to 4.
    if (index >= size())
        m_elements.resize(index + 1);
    m_elements[index] = std::move(value);
    return true;
}

bool ASArray::getAt(int index, ASValue& result) const
{
    if (!m_elements.contains(index))
        return false;
    result = m_elements[index];
    return true;
}

String ASArray::join(std::string_view separator, bool namesMissingValues) const
{
    String text;
    const ScriptGuard guard;
    // Converting an element can lead back to this array. The inner call returns empty text and
    // leaves the flag alone, because the outer call clears it.
    if (std::exchange(m_isJoining, true))
        return text;
    // The size is read again on each pass, as a conversion may change the array. When the guard or
    // the string limit stops the loop, the text built so far is returned.
    for (int i = 0; i < size() && guard && ScriptGuard::allowsString(text.length()); ++i)
    {
        if (i > 0)
            text.append(separator);
        if (namesMissingValues || !(m_elements[i].isUndefined() || m_elements[i].isNull()))
            text.append(m_elements[i].toString().view());
    }
    m_isJoining = false;
    return text;
}

bool ASArray::getStandardMember(StandardMember id, ASValue& result)
{
    if (id == StandardMember::Length)
        result.setNumber(size());
    return id == StandardMember::Length;
}

bool ASArray::getMember(const String& name, ASValue& result)
{
    // Elements come last, after built-in and ordinary members. A name that is no index becomes -1,
    // which `getAt` refuses.
    return getBuiltinMember(BuiltinTable::Array, name, &result) || ASObject::getMember(name, result) ||
           getAt(indexOfName(name), result);
}

bool ASArray::setMember(const String& name, const ASValue& value)
{
    const int index = indexOfName(name);
    // A name made of digits goes to the elements and doesn't become an ordinary member, even when
    // `setAt` refuses it.
    return index >= 0 ? setAt(index, value) : ASObject::setMember(name, value);
}

void ASArray::enumerate(Array<ASValue>& names)
{
    ASObject::enumerate(names);
    for (int i = 0; i < size(); ++i)
        names.push_back(i);
}

void ASArray::markReferences()
{
    ASObject::markReferences();
    // The base class doesn't know the elements, so the collector reaches them only through this
    // loop.
    for (const ASValue& element : m_elements)
        element.thisAlive();
}

void ASArray::clearRefs(int collectionId)
{
    ASObject::clearRefs(collectionId);
    for (ASValue& element : m_elements)
        element.clearRefs(collectionId);
}

ASObject* ASArray::createConstructor(Player* player)
{
    auto* constructor = new ASCppFunction(player, asArrayConstructor);
    addNativeConstants(*constructor, kConstants);
    return constructor;
}

ASClass* ASArray::createClass(Player* player)
{
    static constexpr NativeClass kClass{
        .name = "Array", .creator = createNative<ASArray>, .constructor = asArrayInit, .constants = kConstants};
    return new ASClass(player, nullptr, kClass);
}

ASArray* createArrayObject(Player* player)
{
    // ActionScript 3 arrays must come from the class manager to be instances of the class "Array".
    if (player && player->isAs3())
        return player->getClassManager().createInstance<ASArray>("", "Array");
    return new ASArray(player);
}

void asArrayConstructor(const FunctionCall& fn)
{
    // The copy keeps the arguments and the environment but swaps in the new array, so the caller's
    // `this` is left untouched.
    FunctionCall onNewArray = fn;
    onNewArray.thisObject = new ASArray(fn.getPlayer());
    fn.result->setObject(onNewArray.thisObject);
    asArrayInit(onNewArray);
}

int relativeIndex(int index, int count)
{
    // With a count of 5, -2 gives 3, -9 gives 0 and 9 gives 5.
    return std::clamp(index < 0 ? index + count : index, 0, count);
}

}  // namespace swfplayer
