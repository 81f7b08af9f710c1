/*
 * Brings an OpenGL ES 2.0 context to the state in which the driver can draw. Contexts that are too
 * old are refused first; then the context's strings and limits are turned into an extension list,
 * capabilities, feature flags and a pixel format table, and last come the screen framebuffer and
 * the initial GL state. The steps feed each other through members: the extension list needs the
 * capped version, and the features and pixel formats need the filtered extension list. The context
 * must already be current, since the values are asked of it with glGet calls.
 */
#include "host/Window.h"
#include "ombrel/Log.h"
#include "ombrel/video/gles/CCommonGLDriver.h"

#include <algorithm>
#include <cstdlib>

namespace ombrel::video
{
namespace
{

using enum E_GL_EXTENSION;
using Feature = E_DRIVER_FEATURE;

// Versions are compared as whole numbers with two digits for the minor part: 2.0 is 200, shading
// language 1.00 is 100.
constexpr uint32_t kES2 = 200;
constexpr uint32_t kFirstShadingLanguage = 100;
constexpr uint16_t kMaxLights = 8;
constexpr int kMaxColorAttachments = 4;
constexpr int kFirstSoundMBXBuild = 49;

/// The driver has no path for these, or a better one.
constexpr E_GL_EXTENSION kIgnoredExtensions[] = {EXT_framebuffer_blit,
                                                 EXT_framebuffer_multisample,
                                                 OES_blend_equation_separate,
                                                 OES_blend_func_separate,
                                                 OES_blend_subtract,
                                                 OES_framebuffer_object,
                                                 OES_texture_3D,
                                                 ANGLE_framebuffer_blit,
                                                 ANGLE_framebuffer_multisample,
                                                 NV_draw_buffers,
                                                 EXT_multisampled_render_to_texture,
                                                 ARB_texture_storage,
                                                 ARB_occlusion_query,
                                                 ARB_draw_buffers,
                                                 ARB_map_buffer_range,
                                                 ARB_sync,
                                                 IMG_multisampled_render_to_texture,
                                                 OES_EGL_sync,
                                                 NV_fence,
                                                 APPLE_fence,
                                                 DrawBuffers};

// glGetString returns null on an error, and building a std::string from null is undefined, so null
// becomes an empty string.
std::string getText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// A failed glGetIntegerv leaves its output untouched, so an unknown name yields 0 and not a random
// number.
GLint getInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void logShaderBinaryFormats()
{
    std::vector<GLint> formats(static_cast<size_t>(getInteger(GL_NUM_SHADER_BINARY_FORMATS)));
    logf(ELL_INFORMATION, "    GLSL|ES number of binary shader format supported: %d", static_cast<int>(formats.size()));
    // GL writes as many values as the count it reported, so the vector is sized first and the call
    // is skipped when there is nothing to write.
    if (!formats.empty())
        glGetIntegerv(GL_SHADER_BINARY_FORMATS, formats.data());
    for (GLint format : formats)
        logf(ELL_INFORMATION, "     - Shader binary format: 0x%04x", format);
}

}  // namespace

// Returns false before anything has been loaded or created if the context is too old. The order of
// the calls matters, because hasExtension and hasFeature answer from members that earlier steps
// fill.
bool CCommonGLDriver::genericDriverInit(const core::dimension2d<int>& screenSize)
{
    if (!checkVersions())
        return false;
    m_functions.load();
    readExtensions();
    const SDriverCapabilities capabilities = readCapabilities();
    m_pixelFormats = makeGLPixelFormatTable(m_extensions);
    readDriverTexts();

    // Name 0 makes createFramebuffer take the application's own framebuffer, which need not be
    // GL's object 0.
    initialize(createFramebuffer(screenSize, 0), capabilities);
    // The GL default of 4 would pad rows to a multiple of four bytes; with 1, glReadPixels writes
    // rows without gaps.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    restoreShadowState();
    clearBuffers(ECF_COLOR);
    createImmediateResources();
    return true;
}

bool CCommonGLDriver::checkVersions()
{
    // A request for ES 2.0 may be answered with a later version, whose core functions are not the extension entry
    // points that this driver calls. So nothing is inferred from a version above 2.0.
    m_glVersion = std::min(parseGLVersion(getText(GL_VERSION)), kES2);
    // After the cap the version is at most 200, so a parsed 320 is accepted as 200, while 110
    // stays 110 and is refused.
    if (m_glVersion < kES2)
    {
        log("We need at least a OpenGL|ES 2.0 or a OpenGL2.0", ELL_ERROR);
        return false;
    }

    const std::string language = getText(GL_SHADING_LANGUAGE_VERSION);
    if (parseGLVersion(language) < kFirstShadingLanguage)
    {
        log("ShaderLanguageVersion < 100", ELL_ERROR);
        return false;
    }
    // Skips the words before the first digit, so "OpenGL ES GLSL ES 1.00" is logged as "1.00".
    logf(ELL_INFORMATION, "    GLSL|ES version: %s", language.c_str() + language.find_first_of("0123456789"));
    logShaderBinaryFormats();
    log("    OpenGL|ES driver version is 1.1 or better.");
    return true;
}

// The ignored extensions are switched off after parsing, since parsing is what switches them on.
// From then on hasExtension denies them, and so do the features and the pixel format table derived
// from the list.
void CCommonGLDriver::readExtensions()
{
    m_extensions.parse(getText(GL_EXTENSIONS), m_glVersion);
    for (E_GL_EXTENSION extension : kIgnoredExtensions)
        m_extensions.set(extension, false);
}

// Fills the limits that initialize receives and, on the way, sets m_features and m_maxAnisotropy.
// A limit that belongs to an extension is queried only if the extension is there; otherwise the
// field keeps its default.
SDriverCapabilities CCommonGLDriver::readCapabilities()
{
    SDriverCapabilities capabilities;
    capabilities.maxLights = capabilities.maxDynamicLights = kMaxLights;
    // GL answers for the framebuffer bound at this moment, not for render targets made later.
    capabilities.stencilBits = static_cast<uint8_t>(getInteger(GL_STENCIL_BITS));
    // Capped to the size of the binding cache, because setTexture checks a unit against this
    // number alone before it indexes the cache.
    capabilities.textureUnits =
        std::min<uint32_t>(getInteger(GL_MAX_TEXTURE_IMAGE_UNITS), SGLBindings::kMaxTextureUnits);
    capabilities.framebufferSamplerPairs = static_cast<uint8_t>(capabilities.textureUnits);
    capabilities.maxTextureWidth = capabilities.maxTextureHeight = getInteger(GL_MAX_TEXTURE_SIZE);
    // The clamp keeps the count between 1 and 4: a reported 8 becomes 4, and a failed query, which
    // yields 0, becomes 1.
    if (hasExtension(NV_fbo_color_attachments))
        capabilities.maxColorAttachments =
            static_cast<uint8_t>(std::clamp(getInteger(GL_MAX_COLOR_ATTACHMENTS_NV), 1, kMaxColorAttachments));
    if (hasExtension(APPLE_framebuffer_multisample))
        capabilities.maxSamples = static_cast<uint8_t>(getInteger(GL_MAX_SAMPLES_APPLE));
    if (hasExtension(EXT_texture_filter_anisotropic))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m_maxAnisotropy);

    m_features.set({Feature::RenderToTarget, Feature::HardwareTransforms, Feature::StencilBuffer, Feature::Shaders,
                    Feature::BlendEquation, Feature::BlendColor, Feature::MaterialWarmUp});
    m_features.set(Feature::Multitexture, capabilities.textureUnits > 1);
    // One sample per pixel is no multisampling, so the feature starts at two.
    m_features.set(Feature::MultisampledTargets, capabilities.maxSamples >= 2);
    deriveTextureFeatures();
    deriveObjectFeatures();
    return capabilities;
}

void CCommonGLDriver::deriveTextureFeatures()
{
    m_features.set({Feature::TextureCubeMap, Feature::NonSquareTextures, Feature::NonPowerOfTwoTextures,
                    Feature::MirroredRepeat, Feature::AutomaticMipmaps, Feature::TextureWarmUp});
    m_features.set(Feature::Texture3D, hasExtension(EXT_texture3D));
    m_features.set(Feature::TextureRectangle, m_extensions.hasAny(ARB_texture_rectangle, NV_texture_rectangle));
    m_features.set(Feature::NonPowerOfTwoMipmaps, m_extensions.hasAny(OES_texture_npot, IMG_texture_npot));
    // Reads back the flag set just before, so these two lines must keep their order.
    m_features.set(Feature::NonPowerOfTwoRepeat, hasFeature(Feature::NonPowerOfTwoMipmaps));
    m_features.set(Feature::AnisotropicFiltering, hasExtension(EXT_texture_filter_anisotropic));
    m_features.set(Feature::DepthTextures, m_extensions.hasAny(OES_depth_texture, ARB_depth_texture));
    m_features.set(Feature::DepthCubeMaps, m_extensions.hasAny(EXT_gpu_shader4, OES_depth_texture_cube_map));
    m_features.set(Feature::FloatTextures,
                   m_extensions.hasAny(OES_texture_float, OES_texture_half_float, ARB_texture_float));
}

// Derives the features for buffers, queries and fences. createQueryImpl and createSyncImpl return
// null unless the flags set here allow them.
void CCommonGLDriver::deriveObjectFeatures()
{
    m_features.set({Feature::VertexBuffers, Feature::FramebufferObjects});
    m_features.set(Feature::MapBuffer, hasExtension(OES_mapbuffer));
    // Has to follow the OES_mapbuffer line: if only EXT_map_buffer_range is present, that line
    // clears MapBuffer and this one sets it again. The other way round, mapping would be lost.
    if (hasExtension(EXT_map_buffer_range))
        m_features.set({Feature::MapBuffer, Feature::MapBufferForReading, Feature::MapBufferRange,
                        Feature::MapBufferUnsynchronized, Feature::FlushMappedRange});
    // The product is at least 1 only if both numbers are non-zero, so one coverage buffer with 0
    // samples leaves the feature off.
    if (hasExtension(NV_coverage_sample))
        m_features.set(Feature::CoverageSampling,
                       getInteger(GL_COVERAGE_BUFFERS_NV) * getInteger(GL_COVERAGE_SAMPLES_NV) >= 1);
    if (hasExtension(EXT_occlusion_query_boolean))
        m_features.set({Feature::OcclusionQueries, Feature::AnySamplesPassedQueries, Feature::ConservativeQueries});
    m_features.set(Feature::RenderToMipmap, hasExtension(OES_fbo_render_mipmap));
    m_features.set(Feature::SyncObjects, hasExtension(APPLE_sync));
}

void CCommonGLDriver::readDriverTexts()
{
    m_versionText = getText(GL_VERSION);
    m_rendererText = getText(GL_RENDERER);
    m_vendorText = getText(GL_VENDOR);
    // "OpenGL ES 2.0" already has the prefix and is kept; "2.1 Build" becomes "OpenGL 2.1 Build".
    m_name = m_versionText.find("OpenGL ") == std::string::npos ? "OpenGL " + m_versionText : m_versionText;

    log("Driver informations:");
    logf(ELL_INFORMATION, "    Driver : %s", m_name.c_str());
    if (!m_rendererText.empty())
        logf(ELL_INFORMATION, "    Renderer : %s", m_rendererText.c_str());
    if (!m_vendorText.empty())
        logf(ELL_INFORMATION, "    Vendor  %s", m_vendorText.c_str());

    // The build number is read right behind the first parenthesis of the version text. On a
    // PowerVR MBX, "(48" gives 48 and counts as old, while "(49" does not. Without a parenthesis
    // the renderer is never taken for an old one.
    const size_t build = m_versionText.find('(');
    m_oldMBX = m_rendererText.starts_with("PowerVR MBX") && build != std::string::npos &&
               std::atoi(m_versionText.c_str() + build + 1) < kFirstSoundMBXBuild;
    // Switched off for every renderer whose name contains "PowerVR", not only for the MBX checked
    // above.
    m_features.set(Feature::FastAlphaTest, m_rendererText.find("PowerVR") == std::string::npos);
    m_softwareRasteriser = host::IsSoftwareRenderer();
}

}  // namespace ombrel::video
