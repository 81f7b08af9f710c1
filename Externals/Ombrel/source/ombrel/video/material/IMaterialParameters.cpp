/*
 * Writes one parameter of a block to an attribute list, inside a context named after the
 * parameter. Type, value type and array size come first, then the elements. The value type picks
 * the attribute method, and that method's argument type decides which object each element is read
 * into before being passed on.
 */
#include "ombrel/video/material/IMaterialParameters.h"

#include "ombrel/io/IAttributes.h"
#include "ombrel/video/EnumNames.h"

#include <string>

namespace ombrel::video::detail
{
namespace
{
// T is deduced from the method passed in, so the method's argument must have the layout of the
// parameter's value type: the read below copies into it by that type.
template <typename T>
void addElements(io::IAttributes& out, void (io::IAttributes::*add)(std::string_view, const T&, bool),
                 const SShaderParameterDef& def, const CParameterBlock& block)
{
    for (unsigned i = 0; i < def.arraySize; ++i)
    {
        T value{};
        // Reads one element at a time; stride 0 has no effect on a single element. A lone element
        // is labelled "value", while an array of three gives "[0]", "[1]" and "[2]".
        block.read(def, def.valueType, &value, i, 1, 0);
        (out.*add)(def.arraySize == 1 ? "value" : '[' + std::to_string(i) + ']', value, false);
    }
}
}  // namespace

void serializeParameter(io::IAttributes& out, const SShaderParameterDef& def, const CParameterBlock& block)
{
    using io::IAttributes;
    const EnumNames types = getShaderParameterTypeNames();
    const EnumNames valueTypes = getShaderParameterValueTypeNames();

    // Has to be matched by the popContext at the end, or whatever is written next would land
    // inside this parameter.
    out.pushContext(def.name.view());
    out.addEnum("Type", getEnumName(types, def.type), types);
    out.addEnum("Value Type", getEnumName(valueTypes, def.valueType), valueTypes);
    out.addInt("Array Size", def.arraySize);
    switch (def.valueType)
    {
    case ESPVT_INT: addElements(out, &IAttributes::addInt, def, block); break;
    case ESPVT_INT2: addElements(out, &IAttributes::addVector2di, def, block); break;
    case ESPVT_INT3: addElements(out, &IAttributes::addVector3di, def, block); break;
    case ESPVT_INT4: addElements(out, &IAttributes::addVector4di, def, block); break;
    case ESPVT_FLOAT: addElements(out, &IAttributes::addFloat, def, block); break;
    case ESPVT_FLOAT2: addElements(out, &IAttributes::addVector2d, def, block); break;
    case ESPVT_FLOAT3: addElements(out, &IAttributes::addVector3d, def, block); break;
    case ESPVT_FLOAT4: addElements(out, &IAttributes::addVector4d, def, block); break;
    case ESPVT_FLOAT2X2: addElements(out, &IAttributes::addMatrix2, def, block); break;
    case ESPVT_FLOAT3X3: addElements(out, &IAttributes::addMatrix3, def, block); break;
    case ESPVT_FLOAT4X4: addElements(out, &IAttributes::addMatrix, def, block); break;
    case ESPVT_COLOR: addElements(out, &IAttributes::addColor, def, block); break;
    case ESPVT_COLORF: addElements(out, &IAttributes::addColorf, def, block); break;
    case ESPVT_LIGHT: addElements(out, &IAttributes::addLight, def, block); break;
    default: break;  // Textures and bytes write no value.
    }
    out.popContext();
}
}  // namespace ombrel::video::detail
