/*
 * Gives numeric value types an attribute each, by fixing the component count and type code of a
 * shared number store. The values live in CNumbersAttribute, and the classes here override just
 * the conversions in which a type differs from it. Vectors can be read as matrices, matrices and
 * quaternions as each other, triangles as planes, and colours as one packed number.
 */
#pragma once

#include "ombrel/io/attributes/CNumbersAttribute.h"

namespace ombrel::io
{

/// Holds the components of one `Value`.
template <class Value, E_ATTRIBUTE_TYPE Code>
class CValueAttribute : public CNumbersAttribute
{
public:
    // The second argument is true for float components and false for int ones, so both constructor
    // arguments follow from the value type.
    CValueAttribute() : CNumbersAttribute(ComponentsOf<Value>().size(), !kHasIntComponents<Value>) {}

    E_ATTRIBUTE_TYPE getType() const override { return Code; }
};

using CRectAttribute = CValueAttribute<core::recti, EAT_RECT>;
using CMatrix2Attribute = CValueAttribute<core::matrix2f, EAT_MATRIX2>;
using CMatrix3Attribute = CValueAttribute<core::matrix3f, EAT_MATRIX3>;
using CBBoxAttribute = CValueAttribute<core::aabbox3df, EAT_BOX3D>;
using CPlaneAttribute = CValueAttribute<core::plane3df, EAT_PLANE>;
using CLine2dAttribute = CValueAttribute<core::line2df, EAT_LINE2D>;
using CLine3dAttribute = CValueAttribute<core::line3df, EAT_LINE3D>;

/// Read as a matrix, a vector is the last column of the identity, in the matrices of its own dimension and of the
/// next. Int vectors do not fill 4x4 matrices.
template <class Vector, E_ATTRIBUTE_TYPE Code>
class CVectorAttribute : public CValueAttribute<Vector, Code>
{
public:
    core::matrix2f getMatrix2() const override { return asLastColumn<core::matrix2f, 2>(); }
    core::matrix3f getMatrix3() const override { return asLastColumn<core::matrix3f, 3>(); }
    core::matrix4f getMatrix() const override
    {
        // Int vectors of any size give the default matrix here, although their 2x2 and 3x3
        // readings are filled as for float vectors.
        return kHasIntComponents<Vector> ? core::matrix4f() : asLastColumn<core::matrix4f, 4>();
    }

private:
    template <class Matrix, size_t Rows>
    Matrix asLastColumn() const
    {
        constexpr size_t kCount = ComponentsOf<Vector>().size();
        Matrix matrix;
        // Matrix elements are indexed column by column, so the last column starts at Rows * (Rows
        // - 1). A 3-component vector in a 4x4 matrix fills 12, 13 and 14, and 15 keeps its
        // default; in a 3x3 matrix it fills 6 to 8. Other sizes leave the matrix as constructed.
        if constexpr (Rows == kCount || Rows == kCount + 1)
            for (size_t i = 0; i < kCount; ++i)
                matrix[Rows * (Rows - 1) + i] = this->getVector4d()[i];
        return matrix;
    }
};

using CVector2DAttribute = CVectorAttribute<core::vector2df, EAT_VECTOR2D>;
using CVector3DAttribute = CVectorAttribute<core::vector3df, EAT_VECTOR3D>;
using CVector4DAttribute = CVectorAttribute<core::vector4df, EAT_VECTOR4D>;
using CVector2DIAttribute = CVectorAttribute<core::vector2di, EAT_VECTOR2DI>;
using CVector3DIAttribute = CVectorAttribute<core::vector3di, EAT_VECTOR3DI>;
using CVector4DIAttribute = CVectorAttribute<core::vector4di, EAT_VECTOR4DI>;

class CMatrixAttribute : public CValueAttribute<core::matrix4f, EAT_MATRIX>
{
public:
    // Derived from the stored elements at each call; CQuaternionAttribute does the reverse.
    core::quaternion getQuaternion() const override { return core::quaternion().setFromMatrix(getMatrix()); }
};

class CQuaternionAttribute : public CValueAttribute<core::quaternion, EAT_QUATERNION>
{
public:
    core::matrix4f getMatrix() const override { return getQuaternion().getMatrix(); }
};

class CTriangleAttribute : public CValueAttribute<core::triangle3df, EAT_TRIANGLE>
{
public:
    core::plane3df getPlane() const override { return getTriangle().getPlane(); }
};

/// As one number, a colour is 0xBBGGRRAA.
class CColorfAttribute : public CValueAttribute<video::SColorf, EAT_COLORF>
{
public:
    int getInt() const override;
    // Goes through unsigned, because a blue of 0x80 or more sets the sign bit and would make the
    // number negative.
    float getFloat() const override { return static_cast<float>(static_cast<uint32_t>(getInt())); }
    void setInt(const int& packed) override;
    void setFloat(const float& packed) override { setInt(core::truncateToInt(packed)); }
};

/// Its wide text is "aarrggbb" in hexadecimal; channels missing from a text are 0.
class CColorAttribute : public CColorfAttribute
{
public:
    // Replaces the code given to the base template. The components are still held as those of an
    // SColorf, and the packed number is inherited.
    E_ATTRIBUTE_TYPE getType() const override { return EAT_COLOR; }
    std::wstring getStringW() const override;
    void setString(const std::string& text) override;
};

}  // namespace ombrel::io
