#pragma once

#include "Support/GlProgram.h"

#include <cstdint>
#include <vector>

namespace test
{

/// The floor that drawing speed is stated against: clearing the window and covering it three times with a blended,
/// mip-mapped 512 by 512 texture, through OpenGL directly. It makes its program, texture and buffer on construction
/// and drops them again, leaving the defaults bound, so that the engine finds its own state unchanged.
class FloorPass
{
public:
    FloorPass()
    {
        const char* vertex =
            "attribute vec2 p; varying vec2 uv; void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }";
        const char* fragment = "precision mediump float; varying vec2 uv; uniform sampler2D t; void main() { "
                               "gl_FragColor = texture2D(t, uv); }";
        m_program = LinkProgram(vertex, fragment, "p");

        constexpr int kSize = 512;
        std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>((i * 37) ^ (i >> 9));
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    }

    ~FloorPass()
    {
        glDisableVertexAttribArray(0);
        glDeleteBuffers(1, &m_buffer);
        glDeleteTextures(1, &m_texture);
        glDeleteProgram(m_program);
        glUseProgram(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    FloorPass(const FloorPass&) = delete;
    FloorPass& operator=(const FloorPass&) = delete;

    /// One frame of the floor over a window of that many pixels, finished.
    void Draw(int width, int height) const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(m_program);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        for (int layer = 0; layer < 3; ++layer)
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
    }

private:
    GLuint m_program = 0;
    GLuint m_texture = 0;
    GLuint m_buffer = 0;
};

}  // namespace test
