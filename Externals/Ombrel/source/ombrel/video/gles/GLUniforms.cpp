/*
 * Passes shader values to the program in use through the glUniform calls. uploadValues is the
 * common end, where the declared type selects the call. uploadVector and uploadMatrix first cut an
 * engine vector or matrix down to what the uniform declares, while byte colours are turned into
 * floats and sent through uploadValues a second time.
 */
#include "ombrel/video/gles/GLUniforms.h"

#include "ombrel/video/SColor.h"
#include "ombrel/video/gles/GL.h"

#include <boost/container/small_vector.hpp>

namespace ombrel::video
{
namespace
{
void uploadColors(int location, int count, const SColor* colors)
{
    // Up to four colours stay on the stack; longer arrays go to the heap.
    boost::container::small_vector<SColorf, 4> converted;
    for (int i = 0; i < count; ++i)
        converted.emplace_back(colors[i]);
    // Goes back with the float type, which has its own case, so this recursion is one level deep.
    uploadValues(location, ESPVT_COLORF, count, converted.data());
}
}  // namespace

void uploadValues(int location, E_SHADER_PARAMETER_VALUE_TYPE type, int count, const void* values)
{
    // Both pointers view the same memory; the type decides which of them is read.
    const auto* ints = static_cast<const GLint*>(values);
    const auto* floats = static_cast<const GLfloat*>(values);
    switch (type)
    {
    case ESPVT_INT: glUniform1iv(location, count, ints); break;
    case ESPVT_INT2: glUniform2iv(location, count, ints); break;
    case ESPVT_INT3: glUniform3iv(location, count, ints); break;
    case ESPVT_INT4: glUniform4iv(location, count, ints); break;
    case ESPVT_FLOAT: glUniform1fv(location, count, floats); break;
    case ESPVT_FLOAT2: glUniform2fv(location, count, floats); break;
    case ESPVT_FLOAT3: glUniform3fv(location, count, floats); break;
    case ESPVT_FLOAT4:
    case ESPVT_COLORF: glUniform4fv(location, count, floats); break;
    // OpenGL ES 2 accepts no transpose flag but GL_FALSE, so matrices must arrive in column order.
    case ESPVT_FLOAT2X2: glUniformMatrix2fv(location, count, GL_FALSE, floats); break;
    case ESPVT_FLOAT3X3: glUniformMatrix3fv(location, count, GL_FALSE, floats); break;
    case ESPVT_FLOAT4X4: glUniformMatrix4fv(location, count, GL_FALSE, floats); break;
    case ESPVT_COLOR: uploadColors(location, count, static_cast<const SColor*>(values)); break;
    default: break;
    }
}

void uploadVector(const SShaderParameterDef& uniform, const core::vector4df& value)
{
    // The range tests need the int types, and likewise the float types, to stay consecutive in the
    // enumeration. The uniform's offset serves as its location.
    if (uniform.valueType >= ESPVT_INT && uniform.valueType <= ESPVT_INT4)
        uploadValues(uniform.offset, uniform.valueType, 1, core::vector4di(value).data());
    else if (uniform.valueType >= ESPVT_FLOAT && uniform.valueType <= ESPVT_FLOAT4)
        uploadValues(uniform.offset, uniform.valueType, 1, value.data());
}

void uploadMatrix(const SShaderParameterDef& uniform, const core::matrix4f& matrix)
{
    switch (uniform.valueType)
    {
    case ESPVT_FLOAT4X4: uploadValues(uniform.offset, ESPVT_FLOAT4X4, 1, matrix.data()); break;
    case ESPVT_FLOAT3X3: uploadValues(uniform.offset, ESPVT_FLOAT3X3, 1, matrix.getUpper3x3().data()); break;
    case ESPVT_FLOAT2X2:
        // Elements 0, 1, 4 and 5 start the first two groups of four, which makes the upper left
        // 2x2 part. The temporary array lives until the call returns, and OpenGL has copied the
        // values by then.
        uploadValues(uniform.offset, ESPVT_FLOAT2X2, 1, std::array{matrix[0], matrix[1], matrix[4], matrix[5]}.data());
        break;
    default: break;
    }
}
}  // namespace ombrel::video
