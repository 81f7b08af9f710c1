#include "ombrel/io/attributes/IAttribute.h"

#include "ombrel/core/Text.h"
#include "ombrel/io/attributes/NumbersAttributes.h"
#include "ombrel/io/attributes/ObjectAttributes.h"
#include "ombrel/io/attributes/ScalarAttributes.h"
#include "ombrel/io/attributes/TextAttributes.h"

namespace ombrel::io
{
namespace
{

template <class T>
T getNeutralValue()
{
    if constexpr (std::is_same_v<T, video::SColor> || std::is_same_v<T, video::SColorf>)
        return T(video::kWhite);
    else
        return T();
}

boost::intrusive_ptr<IAttribute> instantiate(E_ATTRIBUTE_TYPE type, video::IVideoDriver* driver)
{
    switch (type)
    {
    case EAT_INT: return new CIntAttribute;
    case EAT_FLOAT: return new CFloatAttribute;
    case EAT_STRING: return new CStringAttribute(false);
    case EAT_BOOL: return new CBoolAttribute;
    case EAT_ENUM: return new CEnumAttribute;
    case EAT_COLOR: return new CColorAttribute;
    case EAT_COLORF: return new CColorfAttribute;
    case EAT_VECTOR2D: return new CVector2DAttribute;
    case EAT_VECTOR3D: return new CVector3DAttribute;
    case EAT_VECTOR4D: return new CVector4DAttribute;
    case EAT_VECTOR2DI: return new CVector2DIAttribute;
    case EAT_VECTOR3DI: return new CVector3DIAttribute;
    case EAT_VECTOR4DI: return new CVector4DIAttribute;
    case EAT_RECT: return new CRectAttribute;
    case EAT_MATRIX2: return new CMatrix2Attribute;
    case EAT_MATRIX3: return new CMatrix3Attribute;
    case EAT_MATRIX: return new CMatrixAttribute;
    case EAT_QUATERNION: return new CQuaternionAttribute;
    case EAT_BOX3D: return new CBBoxAttribute;
    case EAT_PLANE: return new CPlaneAttribute;
    case EAT_TRIANGLE: return new CTriangleAttribute;
    case EAT_LINE2D: return new CLine2dAttribute;
    case EAT_LINE3D: return new CLine3dAttribute;
    case EAT_STRINGW_ARRAY: return new CStringWArrayAttribute;
    case EAT_BINARY: return new CBinaryAttribute;
    case EAT_TEXTURE: return new CTextureAttribute(driver);
    case EAT_LIGHT: return new CLightAttribute;
    case EAT_USER_POINTER: return new CUserPointerAttribute;
    default: return nullptr;
    }
}

}  // namespace

boost::intrusive_ptr<IAttribute> IAttribute::create(E_ATTRIBUTE_TYPE type, std::string_view name, bool creationFlag,
                                                    video::IVideoDriver* driver)
{
    auto attribute = instantiate(type, driver);
    return attribute ? named(std::move(attribute), name, creationFlag) : nullptr;
}

boost::intrusive_ptr<IAttribute> IAttribute::createWideString(std::string_view name, bool creationFlag)
{
    return named(new CStringAttribute(true), name, creationFlag);
}

boost::intrusive_ptr<IAttribute> IAttribute::named(boost::intrusive_ptr<IAttribute> attribute, std::string_view name,
                                                   bool creationFlag)
{
    attribute->m_name = name;
    attribute->m_creationFlag = creationFlag;
    return attribute;
}

#define OMBREL_DEFINE_ACCESSORS(Name, Type, code, missing)                                                             \
    Type IAttribute::get##Name() const                                                                                 \
    {                                                                                                                  \
        return getNeutralValue<Type>();                                                                                \
    }                                                                                                                  \
    void IAttribute::set##Name(Type const&) {}
OMBREL_ATTRIBUTE_FAMILIES(OMBREL_DEFINE_ACCESSORS)
OMBREL_CONVERTED_FAMILIES(OMBREL_DEFINE_ACCESSORS)
#undef OMBREL_DEFINE_ACCESSORS

std::string IAttribute::getString() const
{
    return core::narrow(getStringW());
}

void IAttribute::setStringW(std::wstring_view text)
{
    setString(core::narrow(text));
}

}  // namespace ombrel::io
