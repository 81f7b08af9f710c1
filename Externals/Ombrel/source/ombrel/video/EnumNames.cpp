#include "ombrel/video/EnumNames.h"

namespace ombrel::video
{
const char* getEnumName(EnumNames names, unsigned value)
{
    for (; *names; ++names, --value)
        if (value == 0)
            return *names;
    return "unknown";
}

EnumNames getBufferUsageNames()
{
    static constexpr const char* kNames[] = {"Static", "Dynamic", "Stream", "System", "None", nullptr};
    return kNames;
}

EnumNames getLightTypeNames()
{
    static constexpr const char* kNames[] = {"Point", "Spot", "Directional", "Ambient", nullptr};
    return kNames;
}

EnumNames getComparisonFunctionNames()
{
    static constexpr const char* kNames[] = {
        "Never",  "Less",     "Equal", "Less or Equal", "Greater", "Not Equal", "Greater or Equal",
        "Always", "Separate", nullptr};
    return kNames;
}

EnumNames getTextureTypeNames()
{
    static constexpr const char* kNames[] = {"1D",        "2D",          "3D",         "Cube Map", "Rectangle",
                                             "Shadow 2D", "Shadow Cube", "Projection", nullptr};
    return kNames;
}

EnumNames getTextureLayoutNames()
{
    static constexpr const char* kNames[] = {"Linear", "Linear Uniform Pitch", "Tiled 32", "Swizzled", "PSP2 Raw",
                                             nullptr};
    return kNames;
}

EnumNames getCubeMapFaceNames()
{
    static constexpr const char* kNames[] = {"Position X", "Negative X", "Position Y", "Negative Y",
                                             "Position Z", "Negative Z", nullptr};
    return kNames;
}

EnumNames getTextureFilterNames()
{
    static constexpr const char* kNames[] = {"Nearest",
                                             "Linear",
                                             "Nearest Mipmap Nearest",
                                             "Linear Mipmap Nearest",
                                             "Nearest Mipmap Linear",
                                             "Linear Mipmap Linear",
                                             nullptr};
    return kNames;
}

EnumNames getTextureWrapNames()
{
    static constexpr const char* kNames[] = {"Repeat", "Clamp", "Clamp to Edge", "Clamp to Border", "Mirror", nullptr};
    return kNames;
}

EnumNames getBuiltInMaterialTypeNames()
{
    static constexpr const char* kNames[] = {"Unlit Non Textured",
                                             "Unlit Non Textured Blend",
                                             "Unlit Non Textured Blend Material Color",
                                             "Unlit Non Textured No Depth",
                                             "Unlit Non Textured Blend No Depth",
                                             "Unlit Textured",
                                             "Unlit Textured Blend",
                                             "Unlit Textured Blend No Depth",
                                             "Unlit Textured Additive Blend No Depth No Culling",
                                             "Unlit Textured Blend Texture Alpha No Culling",
                                             "Unlit Textured Blend Texture Alpha No Culling No Depth",
                                             "Unlit Textured No Depth",
                                             "Unlit Textured On Far",
                                             "Unlit Cube Map On Far",
                                             "Unlit Textured Blend Color Filter",
                                             "Unlit Multi Textured Blend",
                                             "Force Commit Texture",
                                             nullptr};
    return kNames;
}

EnumNames getShaderTypeNames()
{
    static constexpr const char* kNames[] = {
        "vs_1_1",           "vs_2_0",           "vs_2_a",      "vs_3_0", "vs_4_0", "vs_4_0_level_9_3",
        "GLSL ES Vertex",   "CG Vertex",        "3DS Vertex",  "ps_1_1", "ps_1_2", "ps_1_3",
        "ps_1_4",           "ps_2_0",           "ps_2_a",      "ps_2_b", "ps_3_0", "ps_4_0",
        "ps_4_0_level_9_3", "GLSL ES Fragment", "CG Fragment", nullptr};
    return kNames;
}

EnumNames getShaderParameterTypeNames()
{
    static constexpr const char* kNames[] = {"Constant",
                                             "Color",
                                             "Texture",
                                             "Texture Matrix",
                                             "Texture Env Color",
                                             "Ambient Color",
                                             "Diffuse Color",
                                             "Specular Color",
                                             "Second Specular Color",
                                             "Emsission Color",
                                             "Shininess",
                                             "Second Shininess",
                                             "Alpha Ref",
                                             "Bone Matrices",
                                             "Bone Texture",
                                             "Bone Texture Params",
                                             "Bone Quaternions",
                                             "Weight Mask",
                                             "ColorGen Constant Color",
                                             "Material Specualr D0 LookupTable",
                                             "Material Specualr D1 LookupTable",
                                             "Material Reflection R LookupTable",
                                             "Material Reflection G LookupTable",
                                             "Material Reflection B LookupTable",
                                             "Material fresnel LookupTable",
                                             "Buffer Color",
                                             "Instance Table",
                                             "Light",
                                             "Light Position",
                                             "Light Position in Object Space",
                                             "Light Direction",
                                             "Light Direction in Object Space",
                                             "Light Attenuation",
                                             "Light Intensity",
                                             "Light Ambient Color",
                                             "Light Diffuse Color",
                                             "Light Specular Color",
                                             "Light Second Specular Color",
                                             "Premultiplied Light Ambient Color",
                                             "Premultiplied Light Diffuse Color",
                                             "Premultiplied Light Specular Color",
                                             "Premultiplied Light Second Specular Color",
                                             "Use Light For Shadow",
                                             "Light Spot Exponent",
                                             "Light Spot Cutoff",
                                             "Light Cone Angles",
                                             "Light Atenuation LookupTable",
                                             "Light spotlight LookupTable",
                                             "Scene Ambient Light",
                                             "Color Matrix",
                                             "Fog Color",
                                             "Fog Density",
                                             "Fog Start End",
                                             "Framebuffer Color",
                                             "Framebuffer Depth",
                                             "TexCoord Scale Offset",
                                             "TexCoord Scale",
                                             "TexCoord Offset",
                                             "Clip Plane",
                                             "Texture Bias",
                                             "Texture Size",
                                             "Texture Size Inv",
                                             "Texture Size Plus Inv",
                                             "Texture Width",
                                             "Texture Width Inv",
                                             "Texture Height",
                                             "Texture Height Inv",
                                             "Texture Depth",
                                             "Texture Depth Inv",
                                             "Texture Mipmap Count",
                                             "Texture Alpha",
                                             "Texture Alpha Channel",
                                             "Texture Alpha Channel Mask",
                                             "Texture Offset",
                                             "Texture Scale",
                                             "Texture Scale Offset",
                                             "Point Size",
                                             "Projection Compensation Matrix",
                                             "Projection Matrix",
                                             "View Matrix",
                                             "Model Matrix",
                                             "Model View Matrix",
                                             "Model View Projection Matrix",
                                             "View Projection Matrix",
                                             "Model Matrix Inverse",
                                             "View Matrix Inverse",
                                             "View Projection Matrix Inverse",
                                             "Model View Inverse",
                                             "Model View Projection Inverse",
                                             "Model Matrix Inverse Transpose",
                                             "View Matrix Inverse Transpose",
                                             "View Projection Matrix Inverse Transpose",
                                             "View Projection Matrix Transpose",
                                             "Model View Matrix Inverse Transpose",
                                             "Model View Projection Inverse Transpose",
                                             "Model Matrix Transpose",
                                             "View Matrix Transpose",
                                             "Model View Matrix Transpose",
                                             "Model View Projection Matrix Transpose",
                                             "Projection Matrix Inverse",
                                             "Projection Matrix Transpose",
                                             "Projection Matrix Inverse Transpose",
                                             "Projection Compensation Matrix Inverse",
                                             "Projection Compensation Matrix Transpose",
                                             "Projection Compensation Matrix Inverse Transpose",
                                             "Camera Near and Far",
                                             "Eye Position",
                                             "Eye Position in Object Space",
                                             "Viewport",
                                             "Viewport Dimensions",
                                             "Viewport Dimensions Inverse",
                                             "Time",
                                             "Position Vertex Attribute Normalizer",
                                             "Normal Vertex Attribute Normalizer",
                                             "Tangent 0 Vertex Attribute Normalizer",
                                             "Tangent 1 Vertex Attribute Normalizer",
                                             "Tangent 2 Vertex Attribute Normalizer",
                                             "Tangent 3 Vertex Attribute Normalizer",
                                             "Binormal 0 Vertex Attribute Normalizer",
                                             "Binormal 1 Vertex Attribute Normalizer",
                                             "Binormal 2 Vertex Attribute Normalizer",
                                             "Binormal 3 Vertex Attribute Normalizer",
                                             "Color 0 Vertex Attribute Normalizer",
                                             "Color 1 Vertex Attribute Normalizer",
                                             "TexCoord 0 Vertex Attribute Normalizer",
                                             "TexCoord 1 Vertex Attribute Normalizer",
                                             "TexCoord 2 Vertex Attribute Normalizer",
                                             "TexCoord 3 Vertex Attribute Normalizer",
                                             "TexCoord 4 Vertex Attribute Normalizer",
                                             "TexCoord 5 Vertex Attribute Normalizer",
                                             "TexCoord 6 Vertex Attribute Normalizer",
                                             "TexCoord 7 Vertex Attribute Normalizer",
                                             "Skin Weights Vertex Attribute Normalizer",
                                             "Skin Indices Vertex Attribute Normalizer",
                                             "Irradiance cAr",
                                             "Irradiance cAg",
                                             "Irradiance cAb",
                                             "Irradiance cBr",
                                             "Irradiance cBg",
                                             "Irradiance cBb",
                                             "Irradiance cC",
                                             "Irradiance Specular Direction",
                                             "Irradiance Specular Intensity",
                                             nullptr};
    return kNames;
}

EnumNames getShaderParameterValueTypeNames()
{
    static constexpr const char* kNames[] = {
        "ubyte",     "int",         "int2",        "int3",     "int4",     "float",     "float2",
        "float3",    "float4",      "float2x2",    "float3x3", "float4x4", "sampler1D", "sampler2D",
        "sampler3D", "samplerCUBE", "samplerRECT", "color",    "colorf",   "light",     nullptr};
    return kNames;
}

EnumNames getVertexAttributeNames()
{
    static constexpr const char* kNames[] = {
        "Position",  "TexCoord0", "TexCoord1",   "TexCoord2",   "TexCoord3",  "TexCoord4",  "TexCoord5",  "TexCoord6",
        "TexCoord7", "TexCoord8", "TexCoord9",   "TexCoord10",  "TexCoord11", "TexCoord12", "TexCoord13", "Normal",
        "Color0",    "Color1",    "Tangent0",    "Tangent1",    "Tangent2",   "Tangent3",   "Binormal0",  "Binormal1",
        "Binormal2", "Binormal3", "SkinWeights", "SkinIndices", "Custom",     "InstanceId", nullptr};
    return kNames;
}

EnumNames getVertexComponentTypeNames()
{
    static constexpr const char* kNames[] = {"Byte", "Unsigned Byte", "Short", "Unsigned Short",
                                             "Int",  "Unsigned Int",  "Float", nullptr};
    return kNames;
}
}  // namespace ombrel::video
