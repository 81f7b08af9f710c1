#pragma once

#include <cstddef>
#include <cstring>

namespace ombrel::collada
{

/// Element `index` of an array that may lie at any address: keys and blended values are packed without padding.
template <class T>
T loadValue(const void* array, size_t index = 0)
{
    T value;
    std::memcpy(static_cast<void*>(&value), static_cast<const std::byte*>(array) + index * sizeof(T), sizeof(T));
    return value;
}

template <class T>
void storeValue(void* array, const T& value, size_t index = 0)
{
    std::memcpy(static_cast<std::byte*>(array) + index * sizeof(T), &value, sizeof(T));
}

}  // namespace ombrel::collada
