#include "ombrel/io/AttributeTypes.h"

#include <algorithm>

namespace ombrel::io
{
namespace
{

/// By type code.
constexpr const wchar_t* kTypeNames[] = {
    L"int",       L"float",      L"string",    L"bool",      L"enum",      L"color",       L"colorf",  L"vector2d",
    L"vector3d",  L"vector4d",   L"vector2di", L"vector3di", L"vector4di", L"rect",        L"matrix2", L"matrix3",
    L"matrix",    L"quaternion", L"box3d",     L"plane",     L"triangle",  L"line2d",      L"line3d",  L"stringwarray",
    L"floatlist", L"intlist",    L"binary",    L"texture",   L"light",     L"userPointer",
};
static_assert(std::size(kTypeNames) == EAT_USER_POINTER + 1);

}  // namespace

const wchar_t* getAttributeTypeName(E_ATTRIBUTE_TYPE type)
{
    return static_cast<size_t>(type) < std::size(kTypeNames) ? kTypeNames[type] : L"unknown";
}

E_ATTRIBUTE_TYPE findAttributeType(std::wstring_view name)
{
    const auto found = std::find(std::begin(kTypeNames), std::end(kTypeNames), name);
    return found == std::end(kTypeNames) ? EAT_UNKNOWN : static_cast<E_ATTRIBUTE_TYPE>(found - std::begin(kTypeNames));
}

}  // namespace ombrel::io
