/*
 * Wraps one OpenGL shader object, from source text to compiled stage. The constructor sets the
 * source and compiles at once, while `readAttributes` only replaces the source, so `compile` has
 * to follow before the stage counts as compiled. Setting a source clears `m_isCompiled`, and
 * `compile` sets it again from the status OpenGL reports. The text is not kept here:
 * `writeAttributes` reads it back from OpenGL.
 */
#include "ombrel/video/gles/CGLSLShaderCode.h"

#include "dravo/core/Console.h"
#include "ombrel/Log.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/gles/GL.h"

#include <cstring>

namespace ombrel::video
{
namespace
{
GLint getShaderValue(GLuint shader, GLenum name)
{
    GLint value = 0;
    glGetShaderiv(shader, name, &value);
    return value;
}

std::string getShaderText(GLuint shader, GLenum lengthName, decltype(&glGetShaderSource) fetch)
{
    // The length OpenGL reports includes the terminating null, so "abc" gives 4, and the cut at
    // the first null below brings it back to 3.
    std::string text(getShaderValue(shader, lengthName), '\0');
    if (!text.empty())
        fetch(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}
}  // namespace

CGLSLShaderCode::CGLSLShaderCode(std::string name, std::string_view source, E_SHADER_TYPE type, bool hasDiscard)
    : IShaderCode(std::move(name)), m_hasDiscard(hasDiscard)
{
    setSource(source, type);
    compile();
}

CGLSLShaderCode::~CGLSLShaderCode()
{
    // The name is captured by value, so the task does not refer to the object being destroyed.
    if (m_shader)
        runWithGraphicsContext([shader = m_shader] { glDeleteShader(shader); });
}

void CGLSLShaderCode::setSource(std::string_view source, E_SHADER_TYPE type)
{
    // The first source fixes the stage, as an OpenGL shader object cannot change its type; later
    // calls only replace the text.
    if (!m_shader)
    {
        m_isVertexStage = type < EST_FIRST_FRAGMENT;
        m_shader = glCreateShader(m_isVertexStage ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    }

    const GLchar* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(m_shader, 1, &text, &length);
    m_isCompiled = false;
}

bool CGLSLShaderCode::compile(std::string* log)
{
    if (m_isCompiled)
        return true;

    glCompileShader(m_shader);
    m_isCompiled = getShaderValue(m_shader, GL_COMPILE_STATUS) == GL_TRUE;

    const std::string messages = getShaderText(m_shader, GL_INFO_LOG_LENGTH, glGetShaderInfoLog);
    // A compile without warnings ends here and leaves `log` untouched. One whose messages contain
    // "WARNING" is reported below and still returns true.
    if (m_isCompiled && messages.find("WARNING") == messages.npos)
        return true;

    const char* name = getName().c_str();
    if (m_isCompiled)
        logf(ELL_WARNING, "compiling GLSL %s shader \"%s\": warnings:\n%s", m_isVertexStage ? "vertex" : "fargment",
             name, messages.c_str());
    else
        logf(ELL_ERROR, "compiling GLSL %s shader \"%s\": failed:\n%s", m_isVertexStage ? "vertex" : "fragment", name,
             messages.c_str());
    dravo::Console::Println("%swhile compiling %s: %s\n", m_isCompiled ? "Warning" : "Error", name, messages.c_str());
    if (log)
        *log = messages;
    return m_isCompiled;
}

void CGLSLShaderCode::writeAttributes(io::IAttributes& out) const
{
    out.addEnum("Type", m_isVertexStage ? EST_GLSL_ES_VERTEX : EST_GLSL_ES_FRAGMENT, getShaderTypeNames());
    out.addString("Code", getShaderText(m_shader, GL_SHADER_SOURCE_LENGTH, glGetShaderSource).c_str());
    out.addString("Options", "");
}

void CGLSLShaderCode::readAttributes(io::IAttributes& in)
{
    const bool isFragment = in.getEnumIndex("Type", getShaderTypeNames()) == EST_GLSL_ES_FRAGMENT;
    setSource(in.getString("Options") + in.getString("Code"), isFragment ? EST_GLSL_ES_FRAGMENT : EST_GLSL_ES_VERTEX);
}
}  // namespace ombrel::video
