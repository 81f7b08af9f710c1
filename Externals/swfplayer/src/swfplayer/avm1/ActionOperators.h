#pragma once

#include "swfplayer/core/object/ASValue.h"

/// The operators of ActionScript 1/2 that are more than C++'s. Those on strings take any other value as the empty text.
namespace swfplayer::operators
{

/// Concatenates when either is a string.
ASValue add(const ASValue& a, const ASValue& b);
ASValue concatenate(const String& a, const String& b);
/// Undefined for a divisor of 0.
ASValue modulo(double a, double b);
/// Both compare texts when `a` is a string, and otherwise numbers.
bool isLess(const ASValue& a, const ASValue& b);
bool isGreater(const ASValue& a, const ASValue& b);
/// Byte by byte.
int compareStrings(const ASValue& a, const ASValue& b);

/// In bytes, the first of which has the index 1.
String extract(const String& text, int index, int count);
/// The first byte, as a signed number.
int firstByte(const ASValue& value);
String fromByte(const ASValue& value);

/// Operands saturate, and only the low byte of the count is used.
int32_t shiftLeft(double value, double count);
int32_t shiftRight(double value, double count);
int32_t shiftRightUnsigned(double value, double count);

/// From 0 up to but not including the limit.
uint32_t randomBelow(const ASValue& limit);

/// The member stays, and reads as undefined. False when there is none.
bool clearMember(const ASValue& object, const ASValue& name);
/// The object if it is an instance; otherwise null.
ASObject* cast(const ASValue& constructor, const ASValue& object);

}  // namespace swfplayer::operators
