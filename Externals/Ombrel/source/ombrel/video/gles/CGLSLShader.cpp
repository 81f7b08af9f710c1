/*
 * Links a vertex and a fragment shader into a GL program and describes its inputs to the engine.
 * Each link lists the active attributes first and the uniforms after them, as parsing a uniform
 * refers to the attributes. The first successful link fixes the parameter list; later links keep
 * its order and only look up new locations, so indexes into the list stay valid. Parameters of
 * both stages are stored under the vertex stage, since a GL program has one set of uniforms.
 * EF_LINKED is set only when all of this has succeeded.
 */
#include "ombrel/video/gles/CGLSLShader.h"

#include "ombrel/Log.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/gles/GL.h"
#include "ombrel/video/shader/ShaderNameLookup.h"
#include "ombrel/video/shader/ShaderParameterResolution.h"

#include <algorithm>
#include <utility>

namespace ombrel::video
{
namespace
{
// Sampler types of desktop OpenGL, which the OpenGL ES headers lack.
constexpr GLenum kSampler1D = 0x8B5D;
constexpr GLenum kSampler1DShadow = 0x8B61;
constexpr GLenum kSampler2DRect = 0x8B63;

// Booleans count as integers, since GL lets them be set with the integer uniform calls. Shadow
// samplers map to the same type as plain ones, and unknown types give ESPVT_NONE.
E_SHADER_PARAMETER_VALUE_TYPE toValueType(GLenum type)
{
    switch (type)
    {
    case GL_INT:
    case GL_BOOL: return ESPVT_INT;
    case GL_INT_VEC2:
    case GL_BOOL_VEC2: return ESPVT_INT2;
    case GL_INT_VEC3:
    case GL_BOOL_VEC3: return ESPVT_INT3;
    case GL_INT_VEC4:
    case GL_BOOL_VEC4: return ESPVT_INT4;
    case GL_FLOAT: return ESPVT_FLOAT;
    case GL_FLOAT_VEC2: return ESPVT_FLOAT2;
    case GL_FLOAT_VEC3: return ESPVT_FLOAT3;
    case GL_FLOAT_VEC4: return ESPVT_FLOAT4;
    case GL_FLOAT_MAT2: return ESPVT_FLOAT2X2;
    case GL_FLOAT_MAT3: return ESPVT_FLOAT3X3;
    case GL_FLOAT_MAT4: return ESPVT_FLOAT4X4;
    case kSampler1D:
    case kSampler1DShadow: return ESPVT_SAMPLER_1D;
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW_EXT: return ESPVT_SAMPLER_2D;
    case GL_SAMPLER_3D_OES: return ESPVT_SAMPLER_3D;
    case GL_SAMPLER_CUBE: return ESPVT_SAMPLER_CUBE;
    case kSampler2DRect: return ESPVT_SAMPLER_RECT;
    default: return ESPVT_NONE;
    }
}

GLint getProgramValue(GLuint program, GLenum name)
{
    GLint value = 0;
    glGetProgramiv(program, name, &value);
    return value;
}

// GL_INFO_LOG_LENGTH counts the terminating zero, while the length returned with the text doesn't.
// For "abc" the buffer gets 4 characters and is then cut to 3. A program without a log gives an
// empty string.
std::string getProgramLog(GLuint program)
{
    std::string text(getProgramValue(program, GL_INFO_LOG_LENGTH), '\0');
    GLsizei length = 0;
    if (!text.empty())
        glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), &length, text.data());
    text.resize(length);
    return text;
}

struct SActiveVariable
{
    std::string name;
    GLint arraySize = 0;
    E_SHADER_PARAMETER_VALUE_TYPE valueType = ESPVT_NONE;
};

// Serves attributes and uniforms alike, because glGetActiveAttrib and glGetActiveUniform have the
// same signature. Each name is first given room for the longest one with its terminating zero,
// then cut to its real length.
std::vector<SActiveVariable> listActive(GLuint program, GLenum countName, GLenum maxLengthName,
                                        decltype(&glGetActiveUniform) fetch)
{
    const GLint maxLength = getProgramValue(program, maxLengthName);
    std::vector<SActiveVariable> variables(getProgramValue(program, countName));
    for (GLuint i = 0; i < variables.size(); ++i)
    {
        SActiveVariable& variable = variables[i];
        GLsizei length = 0;
        GLenum type = 0;
        variable.name.resize(maxLength);
        fetch(program, i, maxLength, &length, &variable.arraySize, &type, variable.name.data());
        variable.name.resize(length);
        variable.valueType = toValueType(type);
    }
    return variables;
}

// Creates the code object only if there is none, so an existing one is filled and compiled again
// in place. It has to be compiled here because the caller links next.
void readStage(io::IAttributes& in, const char* group, boost::intrusive_ptr<CGLSLShaderCode>& code)
{
    if (!code)
        code = new CGLSLShaderCode;
    in.pushContext(group);
    code->readAttributes(in);
    in.popContext();
    code->compile();
}

// The group is written even without code, so the output has the same structure either way.
void writeStage(io::IAttributes& out, const char* group, const CGLSLShaderCode* code)
{
    out.pushContext(group);
    if (code)
        code->writeAttributes(out);
    out.popContext();
}
}  // namespace

// Both code objects must be non-null, as they are used at once. If linking fails the program is
// deleted, but the shader object remains, with EF_LINKED clear to show that it can't be used.
CGLSLShader::CGLSLShader(std::string name, boost::intrusive_ptr<CGLSLShaderCode> vertexCode,
                         boost::intrusive_ptr<CGLSLShaderCode> fragmentCode, IVideoDriver* driver)
    : IShader(core::kInvalidId, std::move(name), driver), m_vertexCode(std::move(vertexCode)),
      m_fragmentCode(std::move(fragmentCode))
{
    if (m_fragmentCode->hasDiscard())
        m_flags |= EF_HAS_DISCARD;
    createProgram();
    if (!link())
        deleteProgram();
    updateFlags();
}

CGLSLShader::~CGLSLShader()
{
    deleteProgram();
}

// Overwrites m_program without deleting an earlier one, so it may only be called while m_program
// is 0.
void CGLSLShader::createProgram()
{
    m_program = glCreateProgram();
    glAttachShader(m_program, m_vertexCode->getShader());
    glAttachShader(m_program, m_fragmentCode->getShader());
}

void CGLSLShader::deleteProgram()
{
    m_flags &= ~EF_LINKED;
    // m_program becomes 0 at once and the closure owns the old name. A second call, such as the
    // destructor after unload, therefore does nothing more.
    if (m_program)
        runWithGraphicsContext([program = std::exchange(m_program, 0)] { glDeleteProgram(program); });
}

// Keeps the parameter list and m_isDescribed. A later readAttributes thus makes new code objects
// and a new program, and the old parameters are only relocated.
void CGLSLShader::unload()
{
    deleteProgram();
    m_vertexCode.reset();
    m_fragmentCode.reset();
}

// May be called again on a program that has been linked before. The flag is cleared first, so each
// early return leaves the shader marked as not linked.
bool CGLSLShader::link()
{
    m_flags &= ~EF_LINKED;
    if (!linkProgram() || !describeAttributes())
        return false;

    // If adopting fails, m_isDescribed stays false and the next link tries to adopt again instead
    // of relocating a list that was never stored.
    if (m_isDescribed)
        relocateParameters(describeUniforms());
    else if (!adoptParameters(describeUniforms()))
        return false;

    buildAttributeLinks();
    m_isDescribed = true;
    m_flags |= EF_LINKED;
    return true;
}

bool CGLSLShader::linkProgram()
{
    glLinkProgram(m_program);
    const std::string messages = getProgramLog(m_program);
    if (getProgramValue(m_program, GL_LINK_STATUS) != GL_TRUE)
    {
        logf(ELL_ERROR, "%s : GLSL shader program failed to link\n%s", getName().c_str(), messages.c_str());
        return false;
    }
    if (!messages.empty())
        logf(ELL_WARNING, "%s : GLSL shader program has warnings\n%s", getName().c_str(), messages.c_str());

    // Without uniforms the two checks below are skipped. With them, a longest name of length 0
    // means the driver gave no usable description.
    if (getProgramValue(m_program, GL_ACTIVE_UNIFORMS) == 0)
        return true;
    if (getProgramValue(m_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH) == 0)
    {
        logWithHint(getName().c_str(), "failed to find attribute information", ELL_ERROR);
        return false;
    }
    if (getProgramValue(m_program, GL_ACTIVE_UNIFORM_MAX_LENGTH) == 0)
    {
        logWithHint(getName().c_str(), "failed to find uniform information", ELL_ERROR);
        return false;
    }
    return true;
}

// Rebuilds the list and its mask from nothing on every link. Inputs whose names the engine doesn't
// know are skipped; a type it can't feed, or two names for one attribute, fails the link.
bool CGLSLShader::describeAttributes()
{
    m_vertexAttributes.clear();
    m_vertexAttributeMask = 0;

    for (const SActiveVariable& input :
         listActive(m_program, GL_ACTIVE_ATTRIBUTES, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, glGetActiveAttrib))
    {
        const E_VERTEX_ATTRIBUTE attribute = detail::lookupVertexAttribute(input.name);
        if (attribute == EVA_NONE)
            continue;

        // Relies on the order of the enum: integers come first, then floats up to four components,
        // then matrices and samplers, which can't be vertex inputs here.
        if (input.valueType > ESPVT_FLOAT4)
        {
            logf(ELL_ERROR, "Shader %s use an attribute (%s) which isn't recognised by ombrel.", getName().c_str(),
                 input.name.c_str());
            return false;
        }
        if (m_vertexAttributeMask & attributeMask(attribute))
        {
            logf(ELL_ERROR, "Shader %s has multiple attributes which resolve to the same attribute (%s).",
                 getName().c_str(), input.name.c_str());
            return false;
        }

        m_vertexAttributeMask |= attributeMask(attribute);
        // The position in GL's list of active attributes is not the location, so the location is
        // asked for by name.
        m_vertexAttributes.push_back(
            {.name = core::SSharedString(input.name),
             .attribute = attribute,
             .valueType = input.valueType < ESPVT_FLOAT ? EVCT_INT : EVCT_FLOAT,
             .componentCount = static_cast<uint8_t>(getComponentCount(input.valueType)),
             .location = static_cast<uint16_t>(glGetAttribLocation(m_program, input.name.c_str()))});
    }

    // GL lists attributes in any order; sorting makes the order depend on the attributes alone.
    // The duplicate check above rules out ties.
    std::ranges::sort(m_vertexAttributes, {}, &SShaderVertexAttributeDef::attribute);
    return true;
}

std::vector<SShaderParameterDef> CGLSLShader::describeUniforms() const
{
    constexpr std::string_view kFirstElement = "[0]";

    std::vector<SShaderParameterDef> uniforms;
    for (const SActiveVariable& uniform :
         listActive(m_program, GL_ACTIVE_UNIFORMS, GL_ACTIVE_UNIFORM_MAX_LENGTH, glGetActiveUniform))
    {
        // Also for arrays of one element, to which compilers shrink those that are only partly used.
        std::string_view name = uniform.name;
        // Only the view is shortened. "bones[0]" with 16 elements is stored as "bones" with
        // arraySize 16, while its location is still asked for with the full name that GL reported.
        if (name.ends_with(kFirstElement))
            name.remove_suffix(kFirstElement.size());
        const auto properties = splitUniformProperties(name);

        uniforms.push_back({.name = core::SSharedString(name),
                            .offset = glGetUniformLocation(m_program, uniform.name.c_str()),
                            .valueType = uniform.valueType,
                            .arraySize = static_cast<uint16_t>(uniform.arraySize)});
        parseUniformProperties(uniforms.back(), properties, m_vertexAttributes);
    }
    return uniforms;
}

// Takes the list of the first link as the lasting one. m_stages is assigned only at the end, so a
// failure leaves the stored parameters untouched.
bool CGLSLShader::adoptParameters(std::vector<SShaderParameterDef> uniforms)
{
    assignTextureUnits(uniforms);
    // Has to come before the links are made: they are indexes into this list, so its order must be
    // final by then.
    const uint16_t automaticCount = partitionParameters(uniforms);
    if (!linkTexcoordTransforms(uniforms, m_vertexAttributes))
        return false;

    // Keeps the lowest light number in use: with parts of lights 2 and 3 it becomes 2.
    for (const SShaderParameterDef& uniform : uniforms)
        if (isLightPart(uniform.type))
            m_firstLightNumber = std::min(m_firstLightNumber, uniform.unit);
    m_stages[ESS_VERTEX] = {std::move(uniforms), automaticCount};
    return true;
}

// Walks the stored list and not the new one, so the order stays and uniforms that are new since
// the first link are ignored.
void CGLSLShader::relocateParameters(const std::vector<SShaderParameterDef>& uniforms)
{
    for (SShaderParameterDef& parameter : m_stages[ESS_VERTEX].parameters)
    {
        const auto same = std::ranges::find_if(uniforms, [&](const SShaderParameterDef& uniform) {
            return uniform.name == parameter.name && uniform.valueType == parameter.valueType &&
                   uniform.arraySize == parameter.arraySize;
        });
        // A parameter that is gone or has changed its type or size gets -1, a location that the
        // glUniform calls silently ignore. Setting it stays harmless and other indexes don't
        // shift.
        parameter.offset = same == uniforms.end() ? -1 : same->offset;
    }
    // describeAttributes has just rebuilt the attributes and so dropped their links, which are
    // restored here.
    updateParameterLinks(getParameters(ESS_VERTEX), m_vertexAttributes);
}

// Makes one entry per vertex attribute, in the same order, even if it stays empty. An attribute
// with parameterLink 5 that textures 0 and 2 also refer to gets {5, 0, 2}. It must run after the
// parameters are adopted or relocated, since it reads both lists.
void CGLSLShader::buildAttributeLinks()
{
    const auto parameters = getParameters(ESS_VERTEX);

    m_vertexAttributeLinks.clear();
    for (const SShaderVertexAttributeDef& input : m_vertexAttributes)
    {
        std::vector<uint16_t>& links = m_vertexAttributeLinks.emplace_back();
        if (input.parameterLink != SShaderParameterDef::kUnset)
            links.push_back(input.parameterLink);
        for (uint16_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].type == ESPT_TEXTURE && parameters[i].extra == input.attribute)
                links.push_back(i);
    }
}

void CGLSLShader::writeAttributes(io::IAttributes& out) const
{
    IShader::writeAttributes(out);
    writeStage(out, "VertexShader", m_vertexCode.get());
    writeStage(out, "FragmentShader", m_fragmentCode.get());
}

// Both stages are compiled before linking. A program that already exists is kept and linked again;
// a new one is made only after unload or a failed construction. The result of the link isn't
// returned, so callers have to look at EF_LINKED. Unlike in the constructor, a failed link leaves
// the program in place for the next attempt.
void CGLSLShader::readAttributes(io::IAttributes& in)
{
    IShader::readAttributes(in);
    readStage(in, "VertexShader", m_vertexCode);
    readStage(in, "FragmentShader", m_fragmentCode);
    if (!m_program)
        createProgram();
    link();
}
}  // namespace ombrel::video
