/*
 * Builds the object that carries the mathematical constants and functions, from two constant
 * tables. Templates turn ordinary functions on doubles into script callbacks: they convert the
 * arguments to numbers, call the function and store the number it gives. The same object serves
 * both languages: ActionScript 2 gets it as a global member, and ActionScript 3 has it copied onto
 * its class Math.
 */
#include "swfplayer/builtins/MathObject.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/Random.h"

#include <cmath>
#include <numbers>

namespace swfplayer
{
namespace
{

// The function is a template argument, so each instance is a distinct callback without any stored
// state. The parameter type also picks the double overload of names such as `std::fabs`.
template <double (*Function)(double)>
void unary(const FunctionCall& fn)
{
    fn.result->setNumber(Function(fn.arg(0).toNumber()));
}

template <double (*Function)(double, double)>
void binary(const FunctionCall& fn)
{
    fn.result->setNumber(Function(fn.arg(0).toNumber(), fn.arg(1).toNumber()));
}

// Halves go up, not away from zero as with `std::round`: 2.5 gives 3, and -2.5 gives floor(-2.0) =
// -2.
double roundHalfUp(double x)
{
    return std::floor(x + 0.5);
}

// A comparison with NaN is false, so `b` comes back if either value is NaN; `smaller` does the
// same.
double larger(double a, double b)
{
    return b < a ? a : b;
}

double smaller(double a, double b)
{
    return a < b ? a : b;
}

/// Both 0 and 1 can come.
void randomFraction(const FunctionCall& fn)
{
    // The cast makes this a floating-point division; between integers the fraction would be lost.
    fn.result->setNumber(random() / static_cast<double>(UINT32_MAX));
}

constexpr NativeConstant kConstants[] = {
    {"e", std::numbers::e},
    {"ln2", std::numbers::ln2},
    {"log2e", std::numbers::log2e},
    {"ln10", std::numbers::ln10},
    {"log10e", std::numbers::log10e},
    {"pi", std::numbers::pi},
    {"sqrt1_2", std::numbers::sqrt2 / 2},
    {"sqrt2", std::numbers::sqrt2},
};

constexpr NativeMethod kFunctions[] = {
    {"abs", unary<std::fabs>},  {"acos", unary<std::acos>}, {"asin", unary<std::asin>},    {"atan", unary<std::atan>},
    {"ceil", unary<std::ceil>}, {"cos", unary<std::cos>},   {"exp", unary<std::exp>},      {"floor", unary<std::floor>},
    {"log", unary<std::log>},   {"random", randomFraction}, {"round", unary<roundHalfUp>}, {"sin", unary<std::sin>},
    {"sqrt", unary<std::sqrt>}, {"tan", unary<std::tan>},   {"atan2", binary<std::atan2>}, {"max", binary<larger>},
    {"min", binary<smaller>},   {"pow", binary<std::pow>},
};

}  // namespace

// Makes a new object at each call, so what a script changes on one does not show on another.
ASObject* createMathObject(Player* player)
{
    auto* math = new ASObject(player);
    math->getMembers().reserve(std::size(kConstants) + std::size(kFunctions));
    addNativeConstants(*math, kConstants);
    addNativeMethods(*math, kFunctions);
    return math;
}

}  // namespace swfplayer
