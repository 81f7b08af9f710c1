#pragma once

#include "tny/Log.h"

#include <memory>
#include <vector>

namespace tny
{

/// The factories of streams or of decoders. A type's number is its place in the order of registration.
template <class Type, class Product, class Params>
class TypeTable
{
public:
    using Factory = std::unique_ptr<Product> (*)(const Params&);

    explicit TypeTable(const char* kind) : m_kind(kind) {}

    /// Null keeps a number free.
    void Register(Factory factory)
    {
        if (m_factories.size() < kCapacity)
            m_factories.push_back(factory);
        else
            Log(kLogError, "Maximum %s type reached, cannot add new %s type\n", m_kind, m_kind);
    }

    /// Null for an unknown type.
    std::unique_ptr<Product> Create(Type type, const Params& params) const
    {
        const auto index = static_cast<size_t>(type);
        return index < m_factories.size() && m_factories[index] ? m_factories[index](params) : nullptr;
    }

private:
    static constexpr size_t kCapacity = 31;

    const char* m_kind;
    std::vector<Factory> m_factories;
};

}  // namespace tny
