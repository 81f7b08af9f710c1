#pragma once

#include "swfplayer/core/memory/Hash.h"
#include "swfplayer/core/object/ASValue.h"

#include <vector>

namespace swfplayer
{

class AbcDef;

/// Which pool a constant comes from, or the constant itself.
enum class ConstantKind : uint8_t
{
    Undefined = 0x00,
    String = 0x01,
    Int = 0x03,
    UInt = 0x04,
    Double = 0x06,
    Namespace = 0x08,
    False = 0x0A,
    True = 0x0B,
    Null = 0x0C,
    None = 0xFF
};

/// A field, method or accessor that a class declares.
struct Trait
{
    enum class Type : uint8_t
    {
        Slot,
        Method,
        Getter,
        Setter,
        Class,
        Function,
        Const
    };

    bool isVariable() const { return type == Type::Slot || type == Type::Const; }
    bool isCallable() const { return type == Type::Method || type == Type::Getter || type == Type::Setter; }

    /// The slot that the file asks for, or 0.
    uint32_t explicitSlot() const { return isVariable() || type == Type::Class ? slotId : 0; }

    uint32_t name = 0;  ///< multiname
    Type type = Type::Slot;
    uint32_t slotId = 0;
    uint32_t index = 0;  ///< a variable's type as a multiname; otherwise the method or class
    uint32_t valueIndex = 0;
    ConstantKind valueKind = ConstantKind::None;
};

/// The traits of a class object or of its instances, and where they lie once the class is laid out.
struct TraitSet
{
    enum class Kind
    {
        Instance,
        Class
    };

    /// The id of the slot whose name has that text, or `kNoNameId`.
    NameId findNameId(const String& text) const;

    /// The method table's entry for the id, or null.
    ASValue* findMethodValue(NameId id);

    AbcDef* abc = nullptr;
    Kind kind = Kind::Instance;
    std::vector<Trait> traitList;
    IdHash<int> slotIndex;
    int slotCount = 0;

    /// Instances share one table of their methods and accessors; a class object keeps its own in slots.
    IdHash<int> methodIndex;
    Array<ASValue> methodTable;
};

struct InstanceInfo : TraitSet
{
    uint32_t index = 0;        ///< among the unit's classes
    uint32_t name = 0;         ///< multiname
    uint32_t superName = 0;    ///< multiname
    uint32_t protectedNs = 0;  ///< namespace; 0 when the class has none
    std::vector<uint32_t> interfaces;
    uint32_t iinit = 0;  ///< method
};

struct ClassInfo : TraitSet
{
    uint32_t cinit = 0;  ///< method
};

}  // namespace swfplayer
