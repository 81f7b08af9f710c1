#pragma once

#include "ombrel/core/CMatrix2.h"
#include "ombrel/core/CMatrix3.h"
#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/core/line2d.h"
#include "ombrel/core/line3d.h"
#include "ombrel/core/plane3d.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/core/rect.h"
#include "ombrel/core/triangle3d.h"
#include "ombrel/core/vector2d.h"
#include "ombrel/core/vector3d.h"
#include "ombrel/core/vector4d.h"
#include "ombrel/video/SColor.h"

#include <boost/intrusive_ptr.hpp>

#include <string_view>

namespace ombrel::video
{
class CLight;
class ITexture;
class IVideoDriver;
}  // namespace ombrel::video

namespace ombrel::io
{

enum E_ATTRIBUTE_TYPE : int
{
    EAT_INT = 0,
    EAT_FLOAT,
    EAT_STRING,
    EAT_BOOL,
    EAT_ENUM,
    EAT_COLOR,
    EAT_COLORF,
    EAT_VECTOR2D,
    EAT_VECTOR3D,
    EAT_VECTOR4D,
    EAT_VECTOR2DI,
    EAT_VECTOR3DI,
    EAT_VECTOR4DI,
    EAT_RECT,
    EAT_MATRIX2,
    EAT_MATRIX3,
    EAT_MATRIX,
    EAT_QUATERNION,
    EAT_BOX3D,
    EAT_PLANE,
    EAT_TRIANGLE,
    EAT_LINE2D,
    EAT_LINE3D,
    EAT_STRINGW_ARRAY,
    EAT_FLOAT_LIST,
    EAT_INT_LIST,
    EAT_BINARY,
    EAT_TEXTURE,
    EAT_LIGHT,
    EAT_USER_POINTER,
    EAT_UNKNOWN = 31,
};

/// The type's name, which is also its element name in XML: "vector3d", "box3d" and so on, or "unknown".
const wchar_t* getAttributeTypeName(E_ATTRIBUTE_TYPE type);
E_ATTRIBUTE_TYPE findAttributeType(std::wstring_view name);

}  // namespace ombrel::io

// The value types that an attribute container offers `add<Name>`, `add<Name>FromText`, `set<Name>` and `get<Name>`
// for. Columns: Name, C++ type, type code, and what a read of a missing attribute gives.
// clang-format off
#define OMBREL_ATTRIBUTE_FAMILIES(ROW)                                                                \
    ROW(Int,         int,                                   EAT_INT,          (0))                    \
    ROW(Float,       float,                                 EAT_FLOAT,        (0.0f))                 \
    ROW(Bool,        bool,                                  EAT_BOOL,         (false))                \
    ROW(Color,       video::SColor,                         EAT_COLOR,        (0, 0, 0, 0))           \
    ROW(Colorf,      video::SColorf,                        EAT_COLORF,       (0, 0, 0, 1))           \
    ROW(Texture,     boost::intrusive_ptr<video::ITexture>, EAT_TEXTURE,      ())                     \
    ROW(Light,       boost::intrusive_ptr<video::CLight>,   EAT_LIGHT,        ())                     \
    ROW(UserPointer, void*,                                 EAT_USER_POINTER, (nullptr))              \
    OMBREL_GEOMETRY_FAMILIES(ROW)

// The rows whose values are plain lists of ints or of floats.
#define OMBREL_GEOMETRY_FAMILIES(ROW)                                                                 \
    ROW(Vector2di,   core::vector2di,                       EAT_VECTOR2DI,    ())                     \
    ROW(Vector3di,   core::vector3di,                       EAT_VECTOR3DI,    ())                     \
    ROW(Vector4di,   core::vector4di,                       EAT_VECTOR4DI,    ())                     \
    ROW(Vector2d,    core::vector2df,                       EAT_VECTOR2D,     ())                     \
    ROW(Vector3d,    core::vector3df,                       EAT_VECTOR3D,     ())                     \
    ROW(Vector4d,    core::vector4df,                       EAT_VECTOR4D,     ())                     \
    ROW(Rect,        core::recti,                           EAT_RECT,         ())                     \
    ROW(Matrix2,     core::matrix2f,                        EAT_MATRIX2,      ())                     \
    ROW(Matrix3,     core::matrix3f,                        EAT_MATRIX3,      ())                     \
    ROW(Matrix,      core::matrix4f,                        EAT_MATRIX,       ())                     \
    ROW(Quaternion,  core::quaternion,                      EAT_QUATERNION,   (0, 1, 0, 0))           \
    ROW(Box3d,       core::aabbox3df,                       EAT_BOX3D,        ({0, 0, 0}, {0, 0, 0})) \
    ROW(Plane,       core::plane3df,                        EAT_PLANE,        ())                     \
    ROW(Triangle,    core::triangle3df,                     EAT_TRIANGLE,     ())                     \
    ROW(Line2d,      core::line2df,                         EAT_LINE2D,       ({0, 0}, {0, 0}))       \
    ROW(Line3d,      core::line3df,                         EAT_LINE3D,       ({0, 0, 0}, {0, 0, 0}))
// clang-format on
