#pragma once

#include "swfplayer/core/object/SWFType.h"
#include "swfplayer/core/strings/String.h"

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace swfplayer
{

class ASFunction;
class ASObject;
class ASProperty;
class RefCounted;
struct FunctionCall;

using NativeCallback = void (*)(const FunctionCall&);

/// Index of a name in the class manager's name table.
using NameId = int32_t;
constexpr NameId kNoNameId = -1;

/// The result of every failed conversion to a number.
constexpr double getNaN()
{
    return -std::numeric_limits<double>::quiet_NaN();
}

/// Truncates toward zero and saturates; NaN gives 0.
int32_t numberToInt(double number);

/// A script value. It owns the strings that it made and counts the objects that it refers to.
///
/// Copying a property that is bound to an object calls the getter and yields the result. Moving never runs a script.
class ASValue
{
public:
    enum class Type : uint8_t
    {
        Undefined = 0,
        Boolean = 1,
        Number = 2,
        SharedString = 3,  ///< a permanent string
        OwnedString = 4,
        Object = 5,    ///< or null
        Method = 6,    ///< a function bound to its `this`
        Property = 7,  ///< an ActionScript 2 getter and setter, bound to a target or not
        Accessor = 8   ///< an ActionScript 3 getter and setter; only in slots and method tables
    };

    // Attributes of a member, which travel with its value.
    static constexpr uint8_t kDontEnumerate = 1;
    static constexpr uint8_t kReadOnly = 4;

    ASValue() = default;
    /// Copies a number, a boolean or a permanent string in place: scripts copy values on every read of a register.
    ASValue(const ASValue& other)
    {
        if (other.m_type < Type::OwnedString) [[likely]]
        {
            m_type = other.m_type;
            m_payload = other.m_payload;
        }
        else
            copyCounted(other);
        m_flags = other.isUndefined() ? 0 : other.m_flags;
    }
    /// Copies the fields rather than swapping them: values are moved on every push and pop of a script's stack.
    ASValue(ASValue&& other) noexcept
        : m_type(std::exchange(other.m_type, Type::Undefined)), m_flags(std::exchange(other.m_flags, 0)),
          m_payload(other.m_payload)
    {
    }
    ~ASValue() { dropRefs(); }

    template <class T>
    requires std::is_arithmetic_v<T> ASValue(T value)
    {
        if constexpr (std::is_same_v<T, bool>)
            setBool(value);
        else
            setNumber(static_cast<double>(value));
    }

    ASValue(const char* text) { setString(text); }
    ASValue(const String& text) { setStringRef(text); }
    ASValue(String&& text) { setString(std::move(text)); }
    ASValue(ASObject* object) { setObject(object); }
    ASValue(std::nullptr_t) : m_type(Type::Object) {}

    /// A property without a target.
    explicit ASValue(ASProperty& property);

    /// A new native function that belongs to no player.
    explicit ASValue(NativeCallback callback) { setNativeFunction(callback); }

    ASValue& operator=(ASValue other) noexcept
    {
        swap(other);
        return *this;
    }

    void swap(ASValue& other) noexcept
    {
        std::swap(m_type, other.m_type);
        std::swap(m_flags, other.m_flags);
        std::swap(m_payload, other.m_payload);
    }

    static const ASValue& undefined();

    Type getType() const { return m_type; }
    uint8_t getFlags() const { return m_flags; }
    void setFlags(uint8_t flags) { m_flags = flags; }

    bool isUndefined() const { return m_type == Type::Undefined; }
    bool isBool() const { return m_type == Type::Boolean; }
    bool isNumber() const { return m_type == Type::Number; }
    bool isString() const { return m_type == Type::SharedString || m_type == Type::OwnedString; }

    /// True for null as well.
    bool isObject() const { return m_type == Type::Object; }
    bool isNull() const { return isObject() && !m_payload.refs.object; }
    bool isMethod() const { return m_type == Type::Method; }
    bool isProperty() const { return m_type == Type::Property; }
    bool isAccessor() const { return m_type == Type::Accessor; }
    bool isFunction() const { return toFunction() != nullptr; }

    // The setters keep the flags.
    void setBool(bool value) { replace(Type::Boolean, {.boolean = value}); }
    void setNumber(double value) { replace(Type::Number, {.number = value}); }
    void setString(const char* text);
    /// Takes over the text of a string that is not permanent, and shares one that is.
    void setString(String&& text);

    /// Shares a permanent string and copies any other.
    void setStringRef(const String& text);
    void setStringUTF16(const char16_t* text);
    void setObject(ASObject* object);

    /// Null unless both are given.
    void setMethod(ASFunction* function, ASObject* thisObject);
    void setNativeFunction(NativeCallback callback);
    void setAccessorGetter(ASFunction* getter);
    void setAccessorSetter(ASFunction* setter);

    /// Only affects a property.
    void setPropertyTarget(ASObject* target);

    /// Releases what the value holds and leaves it undefined.
    void dropRefs()
    {
        if (m_type >= Type::OwnedString)
            release();
        m_type = Type::Undefined;
    }

    /// NaN counts as true.
    bool toBool() const;
    double toNumber() const { return isNumber() ? m_payload.number : convertToNumber(); }
    int32_t toInt() const { return numberToInt(toNumber()); }
    String toString() const;

    /// The text of a string, without conversion: any other value gives the empty text.
    const String& getString() const { return isString() ? *m_payload.string : String::emptyString(); }
    const char* toCString() const { return getString().c_str(); }

    /// Null for anything but an object.
    ASObject* toObject() const { return isObject() ? m_payload.refs.object : nullptr; }

    /// Null for anything but an object of that class.
    template <class T>
    T* to() const
    {
        return objectCast<T>(toObject());
    }

    /// The function of a method or a function object; otherwise null.
    ASFunction* toFunction() const;

    /// Fills both for a method; otherwise false.
    bool getMethod(ASFunction*& function, ASObject*& thisObject) const;
    ASProperty* getProperty() const;
    ASObject* getPropertyTarget() const { return isProperty() ? m_payload.refs.object : nullptr; }

    const char* typeOf() const;

    /// Loose equality. It is not symmetric: a boolean converts a number to a boolean, and the other way round.
    bool equals(const ASValue& other) const;
    bool notEquals(const ASValue& other) const { return !equals(other); }
    bool instanceOf(const ASObject* classObject) const;

    /// A member of an object, or a built-in member of a boolean, number or string.
    bool getMember(const String& name, ASValue& result) const;

    /// The same with the name's id already known; also finds the members of methods.
    bool getMemberById(NameId id, const String& name, ASValue& result) const;

    /// Calls a property's getter with any value as `this`.
    ASValue getPropertyValue(const ASValue& thisValue) const;

    /// Calls a property's setter on its target.
    void setPropertyValue(const ASValue& value) const;

    /// Both are false when the accessor lacks that half.
    bool accessorGet(ASObject& thisObject, ASValue& result) const;
    bool accessorSet(ASObject& thisObject, const ASValue& value) const;

    /// Marks what the value refers to as reached.
    void thisAlive() const;

    /// Lets go of objects that the collection did not reach.
    void clearRefs(int collectionId);

private:
    struct Refs
    {
        ASObject* object;    ///< the object, the bound `this`, the property's target or the getter
        RefCounted* second;  ///< the method's function, the property or the setter
    };

    union Payload {
        Refs refs;
        bool boolean;
        double number;
        const String* string;
    };

    void replace(Type type, Payload payload)
    {
        dropRefs();
        m_type = type;
        m_payload = payload;
    }

    /// Copies an owned string, an object, a method, a property or an accessor.
    void copyCounted(const ASValue& other);
    void setRefs(Type type, ASObject* object, RefCounted* second);
    void release();
    double convertToNumber() const;
    ASValue readProperty() const;
    ASFunction* secondFunction() const;

    Type m_type = Type::Undefined;
    uint8_t m_flags = 0;
    Payload m_payload{};
};

}  // namespace swfplayer
