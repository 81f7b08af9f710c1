/*
 * Implements Number and Boolean: the conversions called by name and the methods their plain values
 * answer. The methods read `thisValue` rather than `thisObject`, because the receiver is a value
 * and not an object.
 */
#include "swfplayer/builtins/PrimitiveNatives.h"

#include "swfplayer/core/function/FunctionCall.h"

#include <cstdlib>

namespace swfplayer
{
namespace
{

/// Movies see this order, with W last.
constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZW";

// Peels off digits from the lowest up and puts each in front: 255 in radix 16 gives 15 (F), then
// 15 again, so "FF". A radix outside 2 to 36 gives the empty string.
String toRadix(int32_t number, int radix)
{
    if (radix < 2 || radix > std::ssize(kDigits))
        return {};
    std::string text;
    // Widened before `abs`, because the magnitude of the smallest int32_t does not fit in 32 bits.
    int64_t rest = std::abs(int64_t{number});
    // Runs at least once, so that 0 becomes "0" and not an empty text.
    do
    {
        text.insert(text.begin(), kDigits[rest % radix]);
        rest /= radix;
    } while (rest > 0);
    return String(number < 0 ? "-" + text : text);
}

void asNumberToString(const FunctionCall& fn)
{
    // With a radix the number is cut to an integer first; without one it keeps its fraction.
    const ASValue number = fn.thisValue->toNumber();
    *fn.result = fn.nargs > 0 ? toRadix(number.toInt(), fn.arg(0).toInt()) : number.toString();
}

void asNumberValueOf(const FunctionCall&) {}

void asBooleanToString(const FunctionCall& fn)
{
    *fn.result = ASValue(fn.thisValue->toBool()).toString();
}

void asBooleanValueOf(const FunctionCall& fn)
{
    fn.result->setBool(fn.thisValue->toBool());
}

constexpr NativeMethod kNumberMethods[] = {{"toString", asNumberToString}, {"valueOf", asNumberValueOf}};
constexpr NativeMethod kBooleanMethods[] = {{"toString", asBooleanToString}, {"valueOf", asBooleanValueOf}};

}  // namespace

// Only a call with exactly one argument converts; any other count gives 0.
void asNumberConstructor(const FunctionCall& fn)
{
    fn.result->setNumber(fn.nargs == 1 ? fn.arg(0).toNumber() : 0.0);
}

void asBooleanConstructor(const FunctionCall& fn)
{
    fn.result->setBool(fn.nargs == 1 && fn.arg(0).toBool());
}

NativeMethods getNumberMethods()
{
    return kNumberMethods;
}

NativeMethods getBooleanMethods()
{
    return kBooleanMethods;
}

}  // namespace swfplayer
