#pragma once

#include "Data/Components/CComponent.h"

#include <memory>

class GameObject;

/// The behaviour that one data component gives a GameObject. It owns a copy of that data.
///
/// It is loaded, then initialised when its object is placed, post-initialised when the whole layer
/// is, and from then on updated while it and its object are enabled.
class IComponent
{
public:
    IComponent(GameObject& owner, TypeHash typeHash) : m_owner(owner), m_typeHash(typeHash) {}
    virtual ~IComponent() = default;
    IComponent(const IComponent&) = delete;
    IComponent& operator=(const IComponent&) = delete;

    /// Overwrites the data with a placed object's own; null keeps that of the object's type.
    virtual void LoadData(CBinaryStream* stream);
    virtual void Init() {}
    virtual void PostInit() {}
    virtual void Update(int /*dtMs*/) {}
    virtual void OnEvent(int /*eventId*/, const void* /*eventData*/) {}
    /// True to have the owner updated every frame.
    virtual bool NeedsRegistration() const { return false; }
    virtual void Save(CBinaryStream& stream) const;
    virtual void Load(CBinaryStream& stream);
    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }

    bool IsEnabled() const { return m_enabled; }
    GameObject& GetOwner() const { return m_owner; }
    TypeHash GetTypeHash() const { return m_typeHash; }
    /// `data` is of the class that the type hash names.
    void SetData(std::unique_ptr<CComponent> data) { m_data = std::move(data); }

protected:
    /// Null when the object's type gave none.
    const CComponent* GetRawData() const { return m_data.get(); }

private:
    GameObject& m_owner;
    std::unique_ptr<CComponent> m_data;
    TypeHash m_typeHash = 0;
    bool m_enabled = true;
};

/// Base of the runtime component for the data class `Data`.
template <class Data>
class RuntimeComponent : public IComponent
{
public:
    static constexpr TypeHash kTypeHash = Data::kTypeHash;

    explicit RuntimeComponent(GameObject& owner) : IComponent(owner, kTypeHash) {}

    bool HasData() const { return GetRawData() != nullptr; }

    /// An empty record when it has no data.
    const Data& GetData() const
    {
        static const Data empty{};
        return HasData() ? static_cast<const Data&>(*GetRawData()) : empty;
    }
};
