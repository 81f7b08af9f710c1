/*
 * Converts, compares and looks into script values, and manages the strings and objects that they
 * hold. Setters prepare or count the new content first and then let `replace` release the old.
 * Conversions switch on the type; for a bound property they call its getter, so even `toBool` or
 * `equals` can run script. Several tests rely on the order of the `Type` enumerators: those below
 * `Object` refer to no objects. During a collection `thisAlive` has to mark everything before
 * `clearRefs` is called with that collection's id.
 */
#include "swfplayer/core/object/ASValue.h"

#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/builtins/ObjectNatives.h"
#include "swfplayer/builtins/PrimitiveNatives.h"
#include "swfplayer/builtins/StringNatives.h"
#include "swfplayer/core/function/ASCppFunction.h"
#include "swfplayer/core/object/ASProperty.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <array>
#include <charconv>
#include <cmath>

namespace swfplayer
{
namespace
{

/// Integers below this have at most 14 digits, which "%.14g" writes out in full.
constexpr double kPlainIntegerLimit = 1e14;

// Fourteen digits hide rounding errors: 0.1 + 0.2 gives "0.3". The integer path ends just before
// 1e14, which printf writes as "1e+14".
String numberToString(double number)
{
    // Tested first because printf may put a sign on NaN, and `getNaN` returns a negated one.
    if (std::isnan(number))
        return String("NaN");
    // Counters and scores are integers: they are written without going through printf, to the same digits.
    if (std::abs(number) < kPlainIntegerLimit && number == std::trunc(number) &&
        !(number == 0.0 && std::signbit(number)))
    {
        // Negative zero never gets here, since an integer would lose its sign. The longest text is
        // a minus and 14 digits, and `to_chars` adds no terminator, so the end pointer sets the
        // length.
        std::array<char, 24> digits;
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<int64_t>(number)).ptr;
        return String(std::string_view(digits.data(), end));
    }
    return String::format("%.14g", number);
}

bool isPrimitive(const ASValue& value)
{
    return value.isBool() || value.isNumber() || value.isString();
}

// Primitives have no class pointer to follow, so the native constructor's callback identifies the
// class. The value 5 is an instance of the function that wraps `asNumberConstructor`, but not of
// the one that wraps `asStringConstructor`.
bool isPrimitiveInstanceOf(const ASValue& value, const ASObject* classObject)
{
    const auto* native = objectCast<const ASCppFunction>(classObject);
    if (!native)
        return false;
    const NativeCallback own = value.isBool()     ? asBooleanConstructor
                               : value.isNumber() ? asNumberConstructor
                                                  : asStringConstructor;
    const NativeCallback callback = native->getCallback();
    // Every primitive also counts as an instance of Object, whose constructor has one callback for
    // each of the two script generations.
    return callback == own || callback == asObjectConstructor || callback == as3ObjectInit;
}

}  // namespace

int32_t numberToInt(double number)
{
    // `clamp` would pass NaN through, and casting that to an integer is undefined. Clamping before
    // the cast keeps large numbers defined as well: 3e9 gives 2147483647.
    return std::isnan(number) ? 0 : static_cast<int32_t>(std::clamp<double>(number, INT32_MIN, INT32_MAX));
}

// Serves the copy constructor, which sets the flags afterwards and so overrides those that the
// getter's result brings along. A property without a target is copied as a property and runs
// nothing.
void ASValue::copyCounted(const ASValue& other)
{
    if (other.m_type == Type::OwnedString)
        setStringRef(*other.m_payload.string);
    else if (other.getPropertyTarget())
        *this = other.readProperty();
    else
        setRefs(other.m_type, other.m_payload.refs.object, other.m_payload.refs.second);
}

ASValue::ASValue(ASProperty& property)
{
    setRefs(Type::Property, nullptr, &property);
}

const ASValue& ASValue::undefined()
{
    static const ASValue value;
    return value;
}

void ASValue::setString(const char* text)
{
    // The new string is made before `replace` frees the old one, so the text may point into this
    // value's own string.
    replace(Type::OwnedString, {.string = new String(text)});
}

void ASValue::setString(String&& text)
{
    if (text.isPermanent())
        setStringRef(text);
    else
        replace(Type::OwnedString, {.string = new String(std::move(text))});
}

void ASValue::setStringRef(const String& text)
{
    // Only the address is stored, so a permanent string has to outlive every value that shares it.
    if (text.isPermanent())
        replace(Type::SharedString, {.string = &text});
    else
        replace(Type::OwnedString, {.string = new String(text)});
}

void ASValue::setStringUTF16(const char16_t* text)
{
    setStringRef(String::fromUTF16(text));
}

void ASValue::setObject(ASObject* object)
{
    setRefs(Type::Object, object, nullptr);
}

void ASValue::setMethod(ASFunction* function, ASObject* thisObject)
{
    if (function && thisObject)
        setRefs(Type::Method, thisObject, function);
    else
        setObject(nullptr);
}

void ASValue::setNativeFunction(NativeCallback callback)
{
    // The function has no player to keep it for a collection; counted references such as this
    // value's decide how long it lives.
    setObject(new ASCppFunction(nullptr, callback));
}

void ASValue::setAccessorGetter(ASFunction* getter)
{
    // Keeps the setter if the value is already an accessor, so the two halves can be set in either
    // order. Any other content is replaced.
    setRefs(Type::Accessor, getter, isAccessor() ? m_payload.refs.second : nullptr);
}

void ASValue::setAccessorSetter(ASFunction* setter)
{
    setRefs(Type::Accessor, isAccessor() ? m_payload.refs.object : nullptr, setter);
}

void ASValue::setPropertyTarget(ASObject* target)
{
    if (isProperty())
        setRefs(Type::Property, target, m_payload.refs.second);
}

// Counts the new references before `replace` drops the old ones. If the value already holds the
// last reference to the object, the count goes from 1 to 2 and back to 1; the other order would
// destroy the object in between.
void ASValue::setRefs(Type type, ASObject* object, RefCounted* second)
{
    if (object)
        object->addRef();
    if (second)
        second->addRef();
    replace(type, {.refs = {object, second}});
}

void ASValue::release()
{
    // The type is cleared before anything is released, because dropping a reference can run
    // destructors that reach this value again. They then find it undefined and cannot release its
    // content twice.
    if (std::exchange(m_type, Type::Undefined) == Type::OwnedString)
    {
        delete m_payload.string;
        return;
    }
    const Refs refs = m_payload.refs;
    if (refs.second)
        refs.second->dropRef();
    if (refs.object)
        refs.object->dropRef();
}

bool ASValue::toBool() const
{
    switch (m_type)
    {
    case Type::Boolean: return m_payload.boolean;
    case Type::Number: return m_payload.number != 0.0;
    case Type::SharedString:
    case Type::OwnedString: return !m_payload.string->empty();
    case Type::Object: return toObject() && toObject()->toBool();
    case Type::Method: return secondFunction()->toBool();
    case Type::Property: return readProperty().toBool();
    default: return false;
    }
}

// Handles everything but numbers, which `toNumber` returns directly. The string "12" gives 12,
// while text that does not parse, undefined and null all give NaN.
double ASValue::convertToNumber() const
{
    double number = 0.0;
    switch (m_type)
    {
    case Type::Boolean: return m_payload.boolean ? 1.0 : 0.0;
    case Type::SharedString:
    case Type::OwnedString: return stringToNumber(toCString(), number) ? number : getNaN();
    case Type::Object: return toObject() ? toObject()->toNumber() : getNaN();
    case Type::Method: return secondFunction()->toNumber();
    case Type::Property: return readProperty().toNumber();
    case Type::Accessor: return 0.0;
    default: return getNaN();
    }
}

String ASValue::toString() const
{
    switch (m_type)
    {
    case Type::Undefined: return "undefined";
    case Type::Boolean: return m_payload.boolean ? "true" : "false";
    case Type::Number: return numberToString(m_payload.number);
    case Type::Object: return toObject() ? toObject()->toString() : "null";
    case Type::Method: return secondFunction()->toString();
    case Type::Property: return readProperty().toString();
    // Strings return their own text; an accessor ends up here too and gives the empty text.
    default: return getString();
    }
}

const char* ASValue::typeOf() const
{
    switch (m_type)
    {
    case Type::Undefined: return "undefined";
    case Type::Boolean: return "boolean";
    case Type::Number: return "number";
    case Type::SharedString:
    case Type::OwnedString: return "string";
    case Type::Object: return toObject() ? toObject()->typeOf() : "null";
    case Type::Method: return secondFunction()->typeOf();
    case Type::Property: return readProperty().typeOf();
    default: return "";
    }
}

// Valid only for an object, where it is null, a method or an accessor. A property keeps an
// `ASProperty` in the same field, and the types below `Object` use those bytes for other data.
ASFunction* ASValue::secondFunction() const
{
    return static_cast<ASFunction*>(m_payload.refs.second);
}

ASFunction* ASValue::toFunction() const
{
    return isMethod() ? secondFunction() : to<ASFunction>();
}

bool ASValue::getMethod(ASFunction*& function, ASObject*& thisObject) const
{
    if (!isMethod())
        return false;
    function = secondFunction();
    thisObject = m_payload.refs.object;
    return true;
}

ASProperty* ASValue::getProperty() const
{
    return isProperty() ? static_cast<ASProperty*>(m_payload.refs.second) : nullptr;
}

// The left side picks the rule. With true on the left, 2 is equal because it converts to true;
// with 2 on the left, true becomes 1 and the two differ. Undefined and null equal each other but
// neither equals 0 or false.
bool ASValue::equals(const ASValue& other) const
{
    switch (m_type)
    {
    case Type::Undefined: return other.isUndefined() || other.isNull();
    case Type::Object: return other.isObject() ? toObject() == other.toObject() : isNull() && other.isUndefined();
    case Type::Method: return secondFunction() == other.toFunction();
    case Type::Property: return readProperty().equals(other);
    case Type::Accessor: return false;
    default: break;
    }
    // Two strings compare as text, so "1" and "1.0" differ, although each equals the number 1.
    if (isString() && other.isString())
        return getString() == other.getString();
    if (isBool() && other.isNumber())
        return toBool() == other.toBool();
    // Mixed primitives compare as numbers. NaN equals nothing, itself included, so text that is
    // not a number never equals one.
    return isPrimitive(other) && toNumber() == other.toNumber();
}

bool ASValue::instanceOf(const ASObject* classObject) const
{
    if (isPrimitive(*this))
        return isPrimitiveInstanceOf(*this, classObject);
    // A bound method is not an object value, so its only class is the top-level Function.
    if (isMethod())
    {
        const auto* type = objectCast<const ASClass>(classObject);
        return type && type->isTopLevel("Function");
    }
    return toObject() && toObject()->isInstanceOf(classObject);
}

// Methods are turned away here; their members are found only through `getMemberById`. Only an
// object's class can supply an id, and for primitives the name alone is enough.
bool ASValue::getMember(const String& name, ASValue& result) const
{
    if (isMethod())
        return false;
    return getMemberById(toObject() ? toObject()->findSlot(name) : kNoNameId, name, result);
}

bool ASValue::getMemberById(NameId id, const String& name, ASValue& result) const
{
    switch (m_type)
    {
    case Type::Boolean: return getBuiltinMember(BuiltinTable::Boolean, name, &result);
    case Type::Number: return getBuiltinMember(BuiltinTable::Number, name, &result);
    case Type::SharedString:
    case Type::OwnedString: return getBuiltinMember(BuiltinTable::String, name, &result);
    case Type::Object: return toObject() && toObject()->getSlotValue(id, name, result);
    case Type::Method: return getBuiltinMember(BuiltinTable::As3Function, name, &result);
    default: return false;
    }
}

// Gives undefined for a property without a target or without a getter.
ASValue ASValue::readProperty() const
{
    ASValue result;
    if (ASObject* target = getPropertyTarget())
        getProperty()->get(*target, result);
    return result;
}

// Ignores the stored target, so a property that is not bound to anything can still be read on
// behalf of a given value.
ASValue ASValue::getPropertyValue(const ASValue& thisValue) const
{
    ASValue result;
    if (const ASProperty* property = getProperty())
        callGetter(property->getGetter(), thisValue, result);
    return result;
}

void ASValue::setPropertyValue(const ASValue& value) const
{
    if (ASObject* target = getPropertyTarget())
        getProperty()->set(*target, value);
}

bool ASValue::accessorGet(ASObject& thisObject, ASValue& result) const
{
    return isAccessor() && callGetter(static_cast<ASFunction*>(m_payload.refs.object), &thisObject, result);
}

bool ASValue::accessorSet(ASObject& thisObject, const ASValue& value) const
{
    return isAccessor() && callSetter(secondFunction(), thisObject, value);
}

// The first field is always an object: the value itself, a bound `this`, a target or a getter. The
// second needs the distinction because an `ASProperty` is not an `ASObject` and marks its two
// functions itself.
void ASValue::thisAlive() const
{
    if (m_type < Type::Object)
        return;
    markAlive(m_payload.refs.object);
    if (const ASProperty* property = getProperty())
        property->thisAlive();
    else
        markAlive(secondFunction());
}

void ASValue::clearRefs(int collectionId)
{
    if (m_type < Type::Object)
        return;
    // A method or accessor is useless without one of its parts, so losing either empties the whole
    // value. In collection 7, an object last marked in 6 counts as unreached; null never does, so
    // a null value stays null.
    if (!isProperty())
    {
        if (isUnreached(m_payload.refs.object, collectionId) || isUnreached(secondFunction(), collectionId))
            dropRefs();
    }
    else if (isUnreached(getPropertyTarget(), collectionId))
    {
        // The property outlives its target: it becomes unbound and keeps its getter and setter.
        setPropertyTarget(nullptr);
    }
}

}  // namespace swfplayer
