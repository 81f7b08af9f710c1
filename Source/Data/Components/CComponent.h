#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class CBinaryStream;

/// Names a component class in the data files.
using TypeHash = uint32_t;

/// `name` is the class name without its leading "CComponent".
constexpr TypeHash HashTypeName(std::string_view name)
{
    uint32_t hash = 42;
    for (const char character : name)
        hash = hash * 13 + static_cast<uint8_t>(character);
    return hash & 0x7FFFFFFF;
}

/// A record of the game's data files. Its fields are declared in the order in which they are
/// stored; those with only a number for a name are part of the format but mean nothing to the game.
struct CComponent
{
    virtual ~CComponent() = default;

    /// An empty record of the same class.
    virtual std::unique_ptr<CComponent> Create() const = 0;
    virtual std::unique_ptr<CComponent> Clone() const = 0;
    virtual void Load(CBinaryStream& stream) = 0;

protected:
    CComponent() = default;
    CComponent(const CComponent&) = default;
    CComponent& operator=(const CComponent&) = default;
};

/// Supplies a component class with all but its fields and their `Load`.
template <class Derived, TypeHash Hash>
struct DataComponent : CComponent
{
    static constexpr TypeHash kTypeHash = Hash;

    std::unique_ptr<CComponent> Create() const override { return std::make_unique<Derived>(); }

    std::unique_ptr<CComponent> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

/// A component without fields: only its presence tells something.
template <class Derived, TypeHash Hash>
struct MarkerComponent : DataComponent<Derived, Hash>
{
    void Load(CBinaryStream&) override {}
};

/// Reads one payload of the class with that hash. For an unknown hash it reads nothing and gives
/// null, and since payloads carry no length the rest of the stream is lost.
std::unique_ptr<CComponent> CreateDataComponent(TypeHash hash, CBinaryStream& stream);
