#pragma once

#include "ombrel/core/Memory.h"

#include <span>

namespace ombrel::collada
{

/// The bytes of an on-demand block; false when they could not be had.
struct SBlockData
{
    explicit operator bool() const { return bytes != nullptr; }
    std::span<const uint8_t> getSpan() const { return {bytes.get(), size}; }

    /// The record at the start of the data.
    template <class T>
    const T& as() const
    {
        return *reinterpret_cast<const T*>(bytes.get());
    }

    memory::Block bytes;
    uint32_t size = 0;
};

}  // namespace ombrel::collada
