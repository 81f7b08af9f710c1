/*
 * Turns the tree of views into pictures and draws them over the window with OpenGL ES. Labels and
 * buttons are painted on the CPU into RGBA images, with FreeType glyphs blended pixel by pixel.
 * DrawViews then saves the GL state, walks both roots and draws each visible view as textured
 * quads, and the saved state comes back when its scope ends. The painter keeps one texture per
 * view between frames, uploads again only when the content's version or size differs, and drops
 * those that a frame did not use.
 */
#include "ViewScreen.h"
#include "host/Log.h"

#include <GLES2/gl2.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace host
{
namespace
{

constexpr int kRgba = 4;
constexpr int kFixedShift = 6;  ///< FreeType's metrics are 26.6 fixed point
constexpr float kFixedOne = 1 << kFixedShift;
/// The desktop's system font, from fonts-dejavu-core.
constexpr const char* kFontPaths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
constexpr Colour kButtonFill{255, 255, 255, 255};
constexpr Colour kButtonEdge{140, 140, 150, 255};
constexpr Colour kButtonTitle{50, 79, 133, 255};
constexpr float kButtonCornerRadius = 9.0f;  ///< points

// Text

class Fonts
{
public:
    // Built at the first text drawn or measured, so that FreeType is not started before then.
    static Fonts& Get()
    {
        static Fonts fonts;
        return fonts;
    }

    /// Null, logged once, when the font is missing.
    FT_Face Face(bool bold)
    {
        // A reference into the cache: FT_New_Face below writes the new face straight into its
        // slot, and later calls find it there.
        FT_Face& face = m_faces[bold ? 1 : 0];
        if (!face && m_library && !m_failed[bold ? 1 : 0])
        {
            const char* path = kFontPaths[bold ? 1 : 0];
            if (FT_New_Face(m_library, path, 0, &face) != 0)
            {
                face = nullptr;
                // Remembers the failure, so that the file is not tried, nor the warning logged, at
                // each later text.
                m_failed[bold ? 1 : 0] = true;
                LogFormat(LogLevel::Warning, "host", "%s: the system font cannot be read; views draw no text", path);
            }
        }
        return face;
    }

private:
    Fonts()
    {
        // With a null library Face skips loading and answers null, and DrawText then draws nothing
        // and answers width 0.
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
    }
    ~Fonts()
    {
        // The faces go before the library, because FT_Done_FreeType also destroys the faces that
        // it still owns.
        for (FT_Face face : m_faces)
            if (face)
                FT_Done_Face(face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }

    FT_Library m_library = nullptr;
    std::array<FT_Face, 2> m_faces{};
    std::array<bool, 2> m_failed{};
};

/// Code points of UTF-8; a broken sequence gives U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& text)
{
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the length: E2 >> 4 is 14, so three bytes. A stray
        // continuation byte or an impossible lead gives 0.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
        {
            points.push_back(0xFFFD);
            // Steps over one byte only, so that a good character right after the broken one is
            // still read.
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits, 0x0F for three bytes. E2 82 AC gives 2, then
        // 0x82, then 0x20AC, the euro sign.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

// Puts a colour over a pixel whose colour is not premultiplied by its alpha. Half coverage of
// opaque white over an empty pixel gives white with alpha 128; over opaque black it gives grey 128
// with alpha 255.
void BlendPixel(Image& image, int x, int y, Colour colour, float coverage)
{
    // Clips to the image, so callers may pass glyphs that hang over its edges.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage <= 0.0f)
        return;
    uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * image.width + x) * kRgba];
    const float source = coverage * colour.alpha / 255.0f;
    const float below = pixel[3] / 255.0f;
    const float out = source + below * (1.0f - source);
    // Nothing is visible, and the division by out below would be by zero.
    if (out <= 0.0f)
        return;
    const uint8_t channels[] = {colour.red, colour.green, colour.blue};
    // The weighted sum is divided by the resulting alpha to get back to a colour that is not
    // premultiplied.
    for (int k = 0; k < 3; ++k)
        pixel[k] = static_cast<uint8_t>(std::lround((channels[k] * source + pixel[k] * below * (1.0f - source)) / out));
    // Written last, since the colours above are weighted by the old alpha.
    pixel[3] = static_cast<uint8_t>(std::lround(out * 255.0f));
}

/// Draws the text with its left end at x and its line centred on centreY; answers its width in pixels.
int DrawText(Image* image, const std::string& text, float fontSize, bool bold, Colour colour, int x, float centreY)
{
    FT_Face face = Fonts::Get().Face(bold);
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(fontSize))) != 0)
        return 0;
    // The metrics belong to the pixel size set just above, so they are read only after it. The
    // descender is negative, below the baseline.
    const float ascender = face->size->metrics.ascender / kFixedOne;
    const float descender = face->size->metrics.descender / kFixedOne;
    // The line reaches from baseline - ascender to baseline - descender, so its middle lies
    // (ascender + descender) / 2 above the baseline. With 15, -4 and a centre of 20 the baseline
    // is 25.5, rounded to 26.
    const int baseline = static_cast<int>(std::lround(centreY + (ascender + descender) / 2));
    int pen = x;
    for (const char32_t point : DecodeUtf8(text))
    {
        // Without an image only the advances are wanted, so no bitmap is rendered. A glyph that
        // cannot be loaded is left out and adds no width.
        if (FT_Load_Char(face, point, image ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        // bitmap_top counts upwards from the baseline while image rows count downwards, hence the
        // minus. Each bitmap byte is a coverage from 0 to 255.
        if (image)
            for (unsigned row = 0; row < glyph->bitmap.rows; ++row)
                for (unsigned column = 0; column < glyph->bitmap.width; ++column)
                    BlendPixel(*image, pen + glyph->bitmap_left + static_cast<int>(column),
                               baseline - glyph->bitmap_top + static_cast<int>(row), colour,
                               glyph->bitmap.buffer[row * glyph->bitmap.pitch + column] / 255.0f);
        // The advance is in 64ths of a pixel: 640 moves the pen by 10. Measuring and drawing add
        // up the same steps, so their widths agree.
        pen += static_cast<int>(glyph->advance.x >> kFixedShift);
    }
    return pen - x;
}

// A fully transparent image, rounded to whole pixels. A negative size becomes 0, which leaves no
// pixels and makes DrawView skip the picture.
Image BlankPicture(float width, float height)
{
    Image image;
    image.width = std::max(0, static_cast<int>(std::lround(width)));
    image.height = std::max(0, static_cast<int>(std::lround(height)));
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * kRgba, 0);
    return image;
}

/// How far inside a rounded rectangle a pixel's centre lies, in pixels; negative outside.
float InsideRoundedRect(float px, float py, float width, float height, float radius)
{
    // Folds the four corners into one and measures from the centre of its arc. For 100 by 40 with
    // radius 9, the point (0.5, 20) has qx 8.5 and qy -11, so it lies 0.5 inside; the corner pixel
    // (0.5, 0.5) has 8.5 twice and lies about 3 outside.
    const float qx = std::abs(px - width / 2) - (width / 2 - radius);
    const float qy = std::abs(py - height / 2) - (height / 2 - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
    return radius - outside;
}

// Drawing

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
varying vec2 v_uv;
void main()
{
    v_uv = a_uv;
    gl_Position = vec4(a_position, 0.0, 1.0);
})";

// One program serves both uses: the white texture times a colour gives a plain fill, and a picture
// times white with an alpha gives a faded picture.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_picture;
uniform vec4 u_colour;
varying vec2 v_uv;
void main()
{
    gl_FragColor = texture2D(u_picture, v_uv) * u_colour;
})";

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

/// The GL state that drawing the views changes, as it was.
class SavedState
{
public:
    SavedState()
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &m_program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
        // The painter binds its textures on unit 0, so that unit's binding is the one to save. The
        // active unit must be read before this switch.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_arrayBuffer);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_framebuffer);
        glGetIntegerv(GL_VIEWPORT, m_viewport.data());
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_unpackAlignment);
        glGetIntegerv(GL_BLEND_SRC_RGB, &m_blend[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &m_blend[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &m_blend[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &m_blend[3]);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &m_equation[0]);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &m_equation[1]);
        glGetBooleanv(GL_COLOR_WRITEMASK, m_colourMask.data());
        for (size_t i = 0; i < kCapabilities.size(); ++i)
            m_enabled[i] = glIsEnabled(kCapabilities[i]);
        // Only the two attributes that the painter feeds are saved; using a third would need
        // kAttributes raised.
        for (GLuint index = 0; index < kAttributes; ++index)
        {
            Attribute& saved = m_attributes[index];
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &saved.enabled);
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &saved.size);
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &saved.type);
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &saved.normalised);
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &saved.stride);
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &saved.buffer);
            glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &saved.pointer);
        }
    }

    // Puts everything back at the end of the scope, and needs the same context to be current as in
    // the constructor.
    ~SavedState()
    {
        for (GLuint index = 0; index < kAttributes; ++index)
        {
            const Attribute& saved = m_attributes[index];
            // glVertexAttribPointer also records the buffer bound at that moment, so each
            // attribute's own buffer is bound first. The general buffer binding is therefore
            // restored after this loop.
            glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(saved.buffer));
            glVertexAttribPointer(index, saved.size, static_cast<GLenum>(saved.type),
                                  static_cast<GLboolean>(saved.normalised), saved.stride, saved.pointer);
            if (saved.enabled)
                glEnableVertexAttribArray(index);
            else
                glDisableVertexAttribArray(index);
        }
        for (size_t i = 0; i < kCapabilities.size(); ++i)
            (m_enabled[i] ? glEnable : glDisable)(kCapabilities[i]);
        glColorMask(m_colourMask[0], m_colourMask[1], m_colourMask[2], m_colourMask[3]);
        glBlendEquationSeparate(static_cast<GLenum>(m_equation[0]), static_cast<GLenum>(m_equation[1]));
        glBlendFuncSeparate(static_cast<GLenum>(m_blend[0]), static_cast<GLenum>(m_blend[1]),
                            static_cast<GLenum>(m_blend[2]), static_cast<GLenum>(m_blend[3]));
        glPixelStorei(GL_UNPACK_ALIGNMENT, m_unpackAlignment);
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_framebuffer));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(m_arrayBuffer));
        // Unit 0 is still active here, so its texture goes back before the active unit does.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
        glActiveTexture(static_cast<GLenum>(m_activeTexture));
        glUseProgram(static_cast<GLuint>(m_program));
    }

    // A copy would restore the state a second time, at the end of its own life.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    // These are the switches that Begin changes; one added there must be added here too.
    static constexpr std::array<GLenum, 5> kCapabilities = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST,
                                                            GL_STENCIL_TEST};
    static constexpr GLuint kAttributes = 2;

    struct Attribute
    {
        GLint enabled = 0;
        GLint size = 4;
        GLint type = GL_FLOAT;
        GLint normalised = 0;
        GLint stride = 0;
        GLint buffer = 0;
        void* pointer = nullptr;
    };

    GLint m_program = 0;
    GLint m_activeTexture = GL_TEXTURE0;
    GLint m_texture = 0;
    GLint m_arrayBuffer = 0;
    GLint m_framebuffer = 0;
    std::array<GLint, 4> m_viewport{};
    GLint m_unpackAlignment = 4;
    std::array<GLint, 4> m_blend{};
    std::array<GLint, 2> m_equation{};
    std::array<GLboolean, 4> m_colourMask{};
    std::array<GLboolean, kCapabilities.size()> m_enabled{};
    std::array<Attribute, kAttributes> m_attributes{};
};

/// The program and the textures of the views, for one context.
class ViewPainter
{
public:
    // Keeps one painter and builds a new one when the current context is not the one it was made
    // in, since its program and textures would mean nothing there. A context must be current, as
    // the constructor creates GL objects.
    static ViewPainter& ForCurrentContext()
    {
        static std::unique_ptr<ViewPainter> painter;
        if (!painter || painter->m_context != CurrentGlContext())
        {
            // The objects of a context that has gone went with it.
            if (painter)
                painter->m_textures.clear();
            painter = std::make_unique<ViewPainter>();
        }
        return *painter;
    }

    ViewPainter() : m_context(CurrentGlContext())
    {
        m_program = glCreateProgram();
        const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(m_program, vertex);
        glAttachShader(m_program, fragment);
        // The locations take effect only at linking, so they are bound before it. They are the
        // indices that SavedState saves and Quad feeds.
        glBindAttribLocation(m_program, 0, "a_position");
        glBindAttribLocation(m_program, 1, "a_uv");
        glLinkProgram(m_program);
        // The shaders are only marked for deletion here and live on while attached to the program.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        m_colour = glGetUniformLocation(m_program, "u_colour");
        m_sampler = glGetUniformLocation(m_program, "u_picture");
        const std::array<uint8_t, kRgba> white = {255, 255, 255, 255};
        // A single white pixel, so that plain backgrounds go through the same shader as pictures.
        m_white = NewTexture(1, 1, white.data());
    }

    // Draws the subviews of a root but not the root itself, whose alpha, hidden flag and
    // background play no part. Call it between Begin and End; the window size is kept for Quad.
    void Draw(View& root, int windowWidth, int windowHeight)
    {
        m_windowWidth = static_cast<float>(windowWidth);
        m_windowHeight = static_cast<float>(windowHeight);
        for (View* subview : root.Subviews())
            DrawView(*subview, 1.0f);
    }

    // Sets all the state that Quad relies on, whatever was set before, and clears the used marks
    // that End looks at. It changes GL state freely, so a SavedState must already exist.
    void Begin(int windowWidth, int windowHeight, unsigned framebuffer)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, windowWidth, windowHeight);
        for (GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST})
            glDisable(capability);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // Alpha has its own source factor of one. Half alpha over an opaque pixel then gives 0.5 +
        // 0.5 = 1; with GL_SRC_ALPHA it would give 0.75 and leave the frame buffer partly
        // transparent.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Image rows are packed without gaps. With an alignment of 8 left behind, a row of 3
        // pixels would be read as 16 bytes instead of 12.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glUseProgram(m_program);
        glUniform1i(m_sampler, 0);
        // Quad passes pointers to client memory; with a buffer bound they would be taken as
        // offsets into it.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        for (auto& [id, texture] : m_textures)
            texture.used = false;
    }

    /// Forgets the textures of views that were not drawn.
    void End()
    {
        // Runs after both roots are drawn. A view that is hidden, removed or dead has no mark, so
        // its texture goes, and a hidden view's picture is uploaded again when it reappears.
        for (auto texture = m_textures.begin(); texture != m_textures.end();)
        {
            if (texture->second.used)
                ++texture;
            else
            {
                glDeleteTextures(1, &texture->second.name);
                // erase answers the next entry, so the loop does not advance by itself here.
                texture = m_textures.erase(texture);
            }
        }
    }

private:
    // What was last uploaded for a view; version and size decide whether it can be used again.
    struct Texture
    {
        GLuint name = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        bool used = false;
    };

    static GLuint NewTexture(int width, int height, const uint8_t* pixels)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // Linear filters without mipmaps and clamped edges are what OpenGL ES 2 asks of textures
        // whose sides are not powers of two; others would sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        return name;
    }

    // Draws the background, then the content, then the subviews in order, so later subviews cover
    // earlier ones. Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25. A hidden or
    // fully transparent view takes its whole subtree with it.
    void DrawView(View& view, float outerAlpha)
    {
        const float alpha = outerAlpha * std::clamp(view.alpha, 0.0f, 1.0f);
        if (view.hidden || alpha <= 0.0f)
            return;
        const View::Transform toWindow = view.ToWindow();
        if (view.backgroundColor.alpha != 0)
        {
            const Colour& c = view.backgroundColor;
            glBindTexture(GL_TEXTURE_2D, m_white);
            glUniform4f(m_colour, c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f * alpha);
            Quad(toWindow, {0.0f, 0.0f, view.Width(), view.Height()});
        }
        if (const Image* picture = view.Content(); picture && picture->width > 0 && picture->height > 0)
        {
            glBindTexture(GL_TEXTURE_2D, TextureOf(view, *picture));
            glUniform4f(m_colour, 1.0f, 1.0f, 1.0f, alpha);
            Quad(toWindow, view.ContentRect());
        }
        for (View* subview : view.Subviews())
            DrawView(*subview, alpha);
    }

    // Answers the view's texture by one of three ways: unchanged content is used again, new
    // content of the same size overwrites the old texels, and anything else gets a new texture.
    GLuint TextureOf(const View& view, const Image& picture)
    {
        // Makes an entry with name 0 for a view not seen before. The key is the id, not the
        // address, because a new view may get a dead one's address.
        Texture& texture = m_textures[view.Id()];
        texture.used = true;
        if (texture.name != 0 && texture.version == view.ContentVersion() && texture.width == picture.width &&
            texture.height == picture.height)
            return texture.name;
        if (texture.name != 0 && texture.width == picture.width && texture.height == picture.height)
        {
            glBindTexture(GL_TEXTURE_2D, texture.name);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            picture.pixels.data());
        }
        else
        {
            // For a new entry the name is 0, which glDeleteTextures ignores.
            glDeleteTextures(1, &texture.name);
            texture.name = NewTexture(picture.width, picture.height, picture.pixels.data());
        }
        texture.version = view.ContentVersion();
        texture.width = picture.width;
        texture.height = picture.height;
        return texture.name;
    }

    /// A rectangle of a view's own points, with the whole texture over it, its top row at the top.
    void Quad(const View::Transform& toWindow, const Rect& rect)
    {
        // In the order of a triangle strip: top left, top right, bottom left, bottom right. kUv
        // follows the same order.
        const Point corners[] = {{rect.x, rect.y},
                                 {rect.x + rect.width, rect.y},
                                 {rect.x, rect.y + rect.height},
                                 {rect.x + rect.width, rect.y + rect.height}};
        std::array<float, 8> positions{};
        for (size_t i = 0; i < 4; ++i)
        {
            const Point window = toWindow.Apply(corners[i]);
            // Window pixels have y going down and clip space has it going up. In a window of 1136
            // by 640 the pixel (284, 160) becomes (-0.5, 0.5).
            positions[2 * i] = 2.0f * window.x / m_windowWidth - 1.0f;
            positions[2 * i + 1] = 1.0f - 2.0f * window.y / m_windowHeight;
        }
        static constexpr std::array<float, 8> kUv = {0, 0, 1, 0, 0, 1, 1, 1};
        // GL keeps only the pointer and reads the corners in glDrawArrays, so positions must live
        // until that call.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions.data());
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kUv.data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    GlContext m_context = nullptr;
    GLuint m_program = 0;
    GLuint m_white = 0;
    GLint m_colour = -1;
    GLint m_sampler = -1;
    float m_windowWidth = 1.0f;
    float m_windowHeight = 1.0f;
    std::map<uint64_t, Texture> m_textures;
};

}  // namespace

// The text starts at the left edge and is centred vertically; what does not fit is cut off.
Image DrawLabelPicture(const std::string& text, float fontSize, Colour colour, float width, float height)
{
    Image image = BlankPicture(width, height);
    DrawText(&image, text, fontSize, false, colour, 0, static_cast<float>(image.height) / 2);
    return image;
}

Image DrawButtonPicture(const std::string& title, float fontSize, bool bold, float width, float height)
{
    Image image = BlankPicture(width, height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            // Measures at the middle of the pixel, hence the halves.
            const float inside = InsideRoundedRect(x + 0.5f, y + 0.5f, static_cast<float>(image.width),
                                                   static_cast<float>(image.height), kButtonCornerRadius);
            // The fill starts one pixel further in than the edge and so leaves an outline of one
            // pixel: at 0.5 inside the edge is full and the fill is zero, at 1.5 the fill covers
            // it. The clamps smooth the curved corners.
            BlendPixel(image, x, y, kButtonEdge, std::clamp(inside + 0.5f, 0.0f, 1.0f));
            BlendPixel(image, x, y, kButtonFill, std::clamp(inside - 0.5f, 0.0f, 1.0f));
        }
    // The first call only measures, the second draws centred: a title of 60 in a width of 100
    // starts at 20. A title that is too wide starts left of the image and is clipped on both
    // sides.
    const int titleWidth = DrawText(nullptr, title, fontSize, bold, kButtonTitle, 0, 0.0f);
    DrawText(&image, title, fontSize, bold, kButtonTitle, (image.width - titleWidth) / 2,
             static_cast<float>(image.height) / 2);
    return image;
}

void DrawViews(int windowWidth, int windowHeight, unsigned framebuffer)
{
    if (!HasViewsOnScreen() || !CurrentGlContext())
        return;
    // Comes before the drawing, because the views' transforms end in the roots' sizes set here.
    LayOutScreen(windowWidth, windowHeight);
    // Must stand before the painter, whose constructor already binds a texture.
    const SavedState saved;
    ViewPainter& painter = ViewPainter::ForCurrentContext();
    painter.Begin(windowWidth, windowHeight, framebuffer);
    // The presented views come first, so the key window lies on top, as ViewAtWindowPoint expects.
    // Both share one Begin and End, or the second would drop the textures of the first.
    painter.Draw(PresentedViews(), windowWidth, windowHeight);
    painter.Draw(KeyWindow(), windowWidth, windowHeight);
    painter.End();
}

}  // namespace host
