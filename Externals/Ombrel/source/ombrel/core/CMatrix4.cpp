#include "ombrel/core/CMatrix4.h"

#include <algorithm>
#include <cmath>

namespace ombrel::core
{
namespace
{

constexpr double kSingularDeterminant = 1e-8;

}

template <class T>
void CMatrix4<T>::transformBox(aabbox3d<T>& box) const
{
    if (box == aabbox3d<T>())
        return;

    aabbox3d<T> result(getTranslation());
    for (size_t axis = 0; axis < 3; ++axis)
    {
        const vector3d<T> atMin = getAxis(axis) * box.Min[axis];
        const vector3d<T> atMax = getAxis(axis) * box.Max[axis];
        result.Min += componentMin(atMin, atMax);
        result.Max += componentMax(atMin, atMax);
    }
    box = result;
}

template <class T>
CMatrix4<T> CMatrix4<T>::getTransposed() const
{
    CMatrix4 result;
    for (size_t row = 0; row < 4; ++row)
        for (size_t column = 0; column < 4; ++column)
            result(column, row) = (*this)(row, column);
    return result;
}

template <class T>
bool CMatrix4<T>::getInverse(CMatrix4& out) const
{
    // Laplace expansion over the 2x2 minors of the first two columns (a) and of the last two (b).
    const T a0 = M[0] * M[5] - M[1] * M[4];
    const T a1 = M[0] * M[6] - M[2] * M[4];
    const T a2 = M[0] * M[7] - M[3] * M[4];
    const T a3 = M[1] * M[6] - M[2] * M[5];
    const T a4 = M[1] * M[7] - M[3] * M[5];
    const T a5 = M[2] * M[7] - M[3] * M[6];
    const T b0 = M[8] * M[13] - M[9] * M[12];
    const T b1 = M[8] * M[14] - M[10] * M[12];
    const T b2 = M[8] * M[15] - M[11] * M[12];
    const T b3 = M[9] * M[14] - M[10] * M[13];
    const T b4 = M[9] * M[15] - M[11] * M[13];
    const T b5 = M[10] * M[15] - M[11] * M[14];

    const double determinant =
        double(a0) * b5 - double(a1) * b4 + double(a2) * b3 + double(a3) * b2 - double(a4) * b1 + double(a5) * b0;
    if (!(std::abs(determinant) > kSingularDeterminant))
        return false;

    const std::array<T, 16> adjugate{
        M[5] * b5 - M[6] * b4 + M[7] * b3,     -M[1] * b5 + M[2] * b4 - M[3] * b3,
        M[13] * a5 - M[14] * a4 + M[15] * a3,  -M[9] * a5 + M[10] * a4 - M[11] * a3,
        -M[4] * b5 + M[6] * b2 - M[7] * b1,    M[0] * b5 - M[2] * b2 + M[3] * b1,
        -M[12] * a5 + M[14] * a2 - M[15] * a1, M[8] * a5 - M[10] * a2 + M[11] * a1,
        M[4] * b4 - M[5] * b2 + M[7] * b0,     -M[0] * b4 + M[1] * b2 - M[3] * b0,
        M[12] * a4 - M[13] * a2 + M[15] * a0,  -M[8] * a4 + M[9] * a2 - M[11] * a0,
        -M[4] * b3 + M[5] * b1 - M[6] * b0,    M[0] * b3 - M[1] * b1 + M[2] * b0,
        -M[12] * a3 + M[13] * a1 - M[14] * a0, M[8] * a3 - M[9] * a1 + M[10] * a0,
    };
    const double reciprocal = 1.0 / determinant;
    std::transform(adjugate.begin(), adjugate.end(), out.M.begin(),
                   [reciprocal](T element) { return static_cast<T>(element * reciprocal); });
    return true;
}

template struct CMatrix4<float>;

}  // namespace ombrel::core
