#pragma once

#include <GLES2/gl2.h>

#include <initializer_list>
#include <utility>

namespace test
{

/// Compiles and links a program of the two stages, for the tests and the bench that draw without the engine.
/// `firstAttribute`, when given, is bound to location 0.
inline GLuint LinkProgram(const char* vertex, const char* fragment, const char* firstAttribute = nullptr)
{
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] : {std::pair{GLenum{GL_VERTEX_SHADER}, vertex}, {GL_FRAGMENT_SHADER, fragment}})
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);  // goes with the program
    }
    if (firstAttribute)
        glBindAttribLocation(program, 0, firstAttribute);
    glLinkProgram(program);
    return program;
}

}  // namespace test
