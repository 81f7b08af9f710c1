#pragma once

#include <array>
#include <cstddef>

namespace ombrel::core
{

/// A column-major 2x2 matrix, as shaders take it. The default is the identity.
template <class T>
struct CMatrix2
{
    std::array<T, 4> M{1, 0, 0, 1};

    constexpr T& operator[](size_t index) { return M[index]; }
    constexpr const T& operator[](size_t index) const { return M[index]; }
    constexpr T* data() { return M.data(); }
    constexpr const T* data() const { return M.data(); }
    constexpr bool operator==(const CMatrix2&) const = default;
};

using matrix2f = CMatrix2<float>;

inline constexpr matrix2f kIdentityMatrix2;

}  // namespace ombrel::core
