/*
 * Turns the driver's extension string and version text into a bit set and a comparable number.
 */
#include "ombrel/video/gles/GLExtensions.h"

#include "ombrel/Log.h"
#include "ombrel/video/EnumNames.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace ombrel::video
{

void CGLExtensions::parse(std::string_view names, uint32_t glVersion)
{
    log("Available OpenGL extensions:");
    const char* const* known = getOpenGLExtensionNames();
    while (!names.empty())
    {
        const std::string name(names.substr(0, names.find(' ')));
        // The min covers the last name, which has no space after it to remove.
        names.remove_prefix(std::min(names.size(), name.size() + 1));
        if (name.empty())
            continue;
        logf(ELL_INFORMATION, "\t%s", name.c_str());

        // The place in the null-terminated list is also the E_GL_EXTENSION value, so the two must
        // stay in the same order.
        size_t index = 0;
        while (known[index] && strcasecmp(known[index], name.c_str()) != 0)
            ++index;
        if (known[index])
            m_bits.set(index);
    }

    using enum E_GL_EXTENSION;
    // Written in the form parseGLVersion() returns.
    constexpr uint32_t kES3 = 300;
    set(DrawBuffers, glVersion >= kES3 || hasAny(ARB_draw_buffers, NV_draw_buffers));
    set(TextureStorage, glVersion >= kES3 || hasAny(ARB_texture_storage, EXT_texture_storage));
}

uint32_t parseGLVersion(std::string_view text)
{
    const size_t start = text.find_first_of("0123456789");
    if (start == std::string_view::npos)
        return 0;

    const char* end = text.data() + text.size();
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    const char* rest = std::from_chars(text.data() + start, end, majorVersion).ptr;
    if (rest != end && *rest == '.')
        std::from_chars(rest + 1, end, minorVersion);
    // "OpenGL ES 2.0" gives 200 and "3.1" gives 301; a missing minor number counts as 0.
    return majorVersion * 100 + minorVersion;
}

}  // namespace ombrel::video
