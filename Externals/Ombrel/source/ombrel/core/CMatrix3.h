#pragma once

#include <array>
#include <cstddef>

namespace ombrel::core
{

/// A column-major 3x3 matrix, as shaders take it. The default is the identity.
template <class T>
struct CMatrix3
{
    std::array<T, 9> M{1, 0, 0, 0, 1, 0, 0, 0, 1};

    constexpr T& operator[](size_t index) { return M[index]; }
    constexpr const T& operator[](size_t index) const { return M[index]; }
    constexpr T* data() { return M.data(); }
    constexpr const T* data() const { return M.data(); }
    constexpr bool operator==(const CMatrix3&) const = default;
};

using matrix3f = CMatrix3<float>;

inline constexpr matrix3f kIdentityMatrix3;

}  // namespace ombrel::core
