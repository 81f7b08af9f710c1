/*
 * Holds a width and a height as a plain value; nothing checks the sign, so negative sizes pass
 * straight through.
 */
#pragma once

namespace ombrel::core
{

template <class T>
struct dimension2d
{
    T Width = 0;
    T Height = 0;

    constexpr dimension2d() = default;
    constexpr dimension2d(T width, T height) : Width(width), Height(height) {}
    template <class U>
    constexpr explicit dimension2d(const dimension2d<U>& o)
        : Width(static_cast<T>(o.Width)), Height(static_cast<T>(o.Height))
    {
    }

    // Computed in T, so for int a size of 50000 by 50000 overflows.
    constexpr T getArea() const { return Width * Height; }
    constexpr bool operator==(const dimension2d&) const = default;
};

using dimension2df = dimension2d<float>;
using dimension2di = dimension2d<int>;

}  // namespace ombrel::core
