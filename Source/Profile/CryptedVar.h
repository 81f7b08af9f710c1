#pragma once

#include <bit>
#include <cstdint>

/// A 32-bit value held XOR-ed with the address of its own storage, so that a memory scanner does not find it.
template <typename T>
class CryptedVar
{
public:
    CryptedVar(T value = T()) { Set(value); }
    CryptedVar(const CryptedVar& other) { Set(other.Get()); }

    CryptedVar& operator=(const CryptedVar& other)
    {
        Set(other.Get());
        return *this;
    }

    T Get() const { return std::bit_cast<T>(m_stored ^ Mask()); }
    void Set(T value) { m_stored = std::bit_cast<uint32_t>(value) ^ Mask(); }
    operator T() const { return Get(); }

private:
    uint32_t Mask() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&m_stored)); }

    uint32_t m_stored = 0;
};
