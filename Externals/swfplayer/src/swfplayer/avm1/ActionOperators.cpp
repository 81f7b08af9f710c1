#include "swfplayer/avm1/ActionOperators.h"

#include "swfplayer/core/function/ASFunction.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/io/Random.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace swfplayer::operators
{

namespace
{

constexpr int kIntegerBits = 32;

int toShiftCount(double count)
{
    return static_cast<uint8_t>(numberToInt(count));
}

}  // namespace

ASValue add(const ASValue& a, const ASValue& b)
{
    if (a.isString() || b.isString())
        return concatenate(a.toString(), b.toString());
    return a.toNumber() + b.toNumber();
}

ASValue concatenate(const String& a, const String& b)
{
    if (!ScriptGuard::allowsString(int64_t{a.length()} + b.length()))
        return {};
    return String(a).append(b.view());
}

ASValue modulo(double a, double b)
{
    return b != 0.0 ? ASValue(std::fmod(a, b)) : ASValue();
}

bool isLess(const ASValue& a, const ASValue& b)
{
    return a.isString() ? compareStrings(a, b) < 0 : a.toNumber() < b.toNumber();
}

bool isGreater(const ASValue& a, const ASValue& b)
{
    return a.isString() ? compareStrings(a, b) > 0 : a.toNumber() > b.toNumber();
}

int compareStrings(const ASValue& a, const ASValue& b)
{
    return std::strcmp(a.toCString(), b.toCString());
}

String extract(const String& text, int index, int count)
{
    const int start = std::clamp(index, 1, text.length() + 1) - 1;
    // A negative count, which is how compilers say "the rest", becomes a huge one.
    return String(text.view().substr(start, static_cast<size_t>(count)));
}

int firstByte(const ASValue& value)
{
    return static_cast<int8_t>(*value.toString().c_str());
}

String fromByte(const ASValue& value)
{
    const char text[] = {static_cast<char>(value.toInt()), '\0'};
    return text;
}

int32_t shiftLeft(double value, double count)
{
    const int bits = toShiftCount(count);
    return bits < kIntegerBits ? numberToInt(value) << bits : 0;
}

int32_t shiftRight(double value, double count)
{
    return numberToInt(value) >> std::min(toShiftCount(count), kIntegerBits - 1);
}

int32_t shiftRightUnsigned(double value, double count)
{
    const auto word = static_cast<uint32_t>(value > 0.0 ? std::min<double>(value, UINT32_MAX) : 0.0);
    const int bits = toShiftCount(count);
    return bits < kIntegerBits ? static_cast<int32_t>(word >> bits) : 0;
}

uint32_t randomBelow(const ASValue& limit)
{
    return random() % static_cast<uint32_t>(std::max(limit.toInt(), 1));
}

bool clearMember(const ASValue& object, const ASValue& name)
{
    ASValue present;
    if (!object.toObject() || !object.toObject()->readMember(name.getString(), present))
        return false;
    object.toObject()->writeMember(name.getString(), {});
    return true;
}

ASObject* cast(const ASValue& constructor, const ASValue& object)
{
    ASObject* instance = object.toObject();
    return instance && instance->isInstanceOf(constructor.toFunction()) ? instance : nullptr;
}

}  // namespace swfplayer::operators
