/*
 * Implements the String conversion and the methods of string values. Texts are stored as UTF-8
 * while scripts count characters, so searches translate the start index to a byte offset, search
 * the bytes and translate the hit back. The cutting methods instead clamp or resolve their indices
 * against the character count before they take a piece. The methods leave the receiver as it is
 * and put their answer in `fn.result`.
 */
#include "swfplayer/builtins/StringNatives.h"

#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/strings/Utf8.h"

#include <climits>

namespace swfplayer
{
namespace
{

/// The empty string when `this` is not a string.
const String& receiver(const FunctionCall& fn)
{
    return fn.thisValue->getString();
}

// Inverse of `characterIndex`: for "héllo", character 2 is at byte 3, since the é takes two bytes.
size_t byteOffset(const String& text, int characterIndex)
{
    return utf8Advance(text.c_str(), characterIndex) - text.c_str();
}

// Passes a failed search on as -1, the answer scripts expect, so callers can feed it the result of
// `find` directly.
int characterIndex(const String& text, size_t offset)
{
    return offset == std::string_view::npos ? -1 : utf8Length(text.c_str(), static_cast<int>(offset));
}

/// The code point that argument 0 points at, or 0.
uint32_t indexedCharacter(const FunctionCall& fn)
{
    const int index = fn.arg(0).toInt();
    // A negative index is stopped here, before the text is searched. As 0 means that there is no
    // character, `charAt` and `charCodeAt` can test for it alone.
    return index >= 0 ? receiver(fn).utf8CharAt(index) : 0;
}

void length(const FunctionCall& fn)
{
    fn.result->setNumber(receiver(fn).characterCount());
}

void toString(const FunctionCall& fn)
{
    *fn.result = receiver(fn);
}

// Without a character the result is not written, so it stays as the caller prepared it.
void charAt(const FunctionCall& fn)
{
    if (const uint32_t codePoint = indexedCharacter(fn))
        *fn.result = String::fromUTF16(std::u16string(1, static_cast<char16_t>(codePoint)));
}

void charCodeAt(const FunctionCall& fn)
{
    const uint32_t codePoint = indexedCharacter(fn);
    // NaN rather than 0 tells the script that the index has no character.
    fn.result->setNumber(codePoint != 0 ? codePoint : getNaN());
}

void fromCharCode(const FunctionCall& fn)
{
    String text;
    // The range is tested on the double, before the cast, because converting a double that does
    // not fit an integer is undefined. Codes of 0 or less, too large ones and NaN are skipped, and
    // the others still join the text.
    for (int i = 0; i < fn.nargs; ++i)
        if (const double code = fn.arg(i).toNumber(); code > 0 && code <= INT32_MAX)
            text.appendCodepoint(static_cast<uint32_t>(code));
    *fn.result = text;
}

void concat(const FunctionCall& fn)
{
    String text = receiver(fn);
    // The guard is asked before each append with the length so far. Once it refuses, the remaining
    // arguments are dropped and the text built up to then is the answer.
    for (int i = 0; i < fn.nargs && ScriptGuard::allowsString(text.length()); ++i)
        text.append(fn.arg(i).toString().view());
    *fn.result = text;
}

void toLowerCase(const FunctionCall& fn)
{
    *fn.result = receiver(fn).toLowercase();
}

void toUpperCase(const FunctionCall& fn)
{
    *fn.result = receiver(fn).toUppercase();
}

void indexOf(const FunctionCall& fn)
{
    const String& text = receiver(fn);
    const int start = fn.intArg(1, 0);
    // A start beyond the end is settled here; a start equal to the length is allowed and can still
    // match an empty search text.
    if (fn.nargs < 1 || start > text.characterCount())
        return fn.result->setNumber(-1);
    fn.result->setNumber(characterIndex(text, text.view().find(fn.arg(0).toCString(), byteOffset(text, start))));
}

// The second argument limits where a match may begin, not where it ends. Without it INT_MAX stands
// in, so the whole text is searched.
void lastIndexOf(const FunctionCall& fn)
{
    const String& text = receiver(fn);
    const size_t limit = byteOffset(text, fn.intArg(1, INT_MAX));
    fn.result->setNumber(fn.nargs < 1 ? -1 : characterIndex(text, text.view().rfind(fn.arg(0).toCString(), limit)));
}

// Bounds in the wrong order are swapped: on "hello", (4, 1) takes characters 1 to 3, "ell". A
// missing end means the end of the text.
void substring(const FunctionCall& fn)
{
    const int count = receiver(fn).characterCount();
    const int start = std::clamp(fn.intArg(0, 0), 0, count);
    const int end = std::clamp(fn.intArg(1, count), 0, count);
    *fn.result = receiver(fn).substr(std::min(start, end), std::max(start, end));
}

// The second argument is a count, not an end. On "hello", (3, 9) has its count clamped to 5 - 3 =
// 2 and gives "lo". Without a start, start is the length, nothing is left to take, and the result
// is not written.
void substr(const FunctionCall& fn)
{
    const int count = receiver(fn).characterCount();
    const int start = std::clamp(fn.intArg(0, count), 0, count);
    if (const int taken = std::clamp(fn.intArg(1, count), 0, count - start); taken > 0)
        *fn.result = receiver(fn).substr(start, start + taken);
}

// Both indices are resolved against the length by `relativeIndex`. Unlike `substring`, an end
// before the start is raised to it, so the piece is empty instead of swapped.
void slice(const FunctionCall& fn)
{
    const int count = receiver(fn).characterCount();
    const int start = relativeIndex(fn.intArg(0, 0), count);
    *fn.result = receiver(fn).substr(start, std::max(start, relativeIndex(fn.intArg(1, count), count)));
}

// Cuts off one piece per round. "a,b," at "," gives "a" and "b", and then, as the text ends right
// after a delimiter, a last empty piece. An empty text gives an empty array.
void split(const FunctionCall& fn)
{
    ASArray* pieces = createArrayObject(fn.getPlayer());
    fn.result->setObject(pieces);
    const std::string_view delimiter = fn.arg(0).toCString();
    // One below the array's maximum, because the closing empty piece is added without another look
    // at the limit. The character count suffices as default: each round but the last uses up at
    // least one character.
    const int limit = std::min(fn.intArg(1, receiver(fn).characterCount()), ASArray::kMaxLength - 1);

    std::string_view rest = receiver(fn).c_str();
    while (pieces && pieces->size() < limit && !rest.empty())
    {
        // An empty delimiter splits into single characters, stepping by whole UTF-8 sequences so
        // that none is torn apart.
        const size_t end = delimiter.empty() ? utf8Advance(rest.data(), 1) - rest.data() : rest.find(delimiter);
        pieces->push(String(rest.substr(0, end)));
        // No delimiter is left, so the piece just pushed was the whole remainder.
        if (end == rest.npos)
            break;
        rest.remove_prefix(end + delimiter.size());
        if (rest.empty() && !delimiter.empty())
            pieces->push(String::emptyString());
    }
}

// `length` is marked as a getter, so scripts read it like a property, without parentheses.
constexpr NativeMethod kMethods[] = {
    {"toString", toString},
    {"fromCharCode", fromCharCode},
    {"charCodeAt", charCodeAt},
    {"concat", concat},
    {"indexOf", indexOf},
    {"lastIndexOf", lastIndexOf},
    {"slice", slice},
    {"split", split},
    {"substring", substring},
    {"substr", substr},
    {"toLowerCase", toLowerCase},
    {"toUpperCase", toUpperCase},
    {"charAt", charAt},
    {.name = "length", .callback = length, .isGetter = true},
};

}  // namespace

void asStringConstructor(const FunctionCall& fn)
{
    *fn.result = fn.nargs == 1 ? fn.arg(0).toString() : String();
}

NativeMethods getStringMethods()
{
    return kMethods;
}

}  // namespace swfplayer
