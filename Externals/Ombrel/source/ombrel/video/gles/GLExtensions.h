#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>

namespace ombrel::video
{

/// The extensions that the driver asks about; each value is the place of the name in the engine's extension list.
enum class E_GL_EXTENSION : uint16_t
{
    ARB_depth_texture = 14,
    ARB_occlusion_query = 21,
    ARB_draw_buffers = 29,
    ARB_texture_rectangle = 30,
    ARB_half_float_pixel = 32,
    ARB_texture_float = 33,
    ARB_map_buffer_range = 42,
    ARB_sync = 56,
    ARB_texture_storage = 103,
    EXT_texture3D = 132,
    EXT_texture_filter_anisotropic = 242,
    EXT_texture_compression_s3tc = 253,
    NV_fence = 269,
    NV_packed_depth_stencil = 273,
    NV_texture_rectangle = 276,
    APPLE_fence = 306,
    NV_half_float = 316,
    EXT_texture_compression_dxt1 = 334,
    EXT_packed_depth_stencil = 337,
    EXT_framebuffer_blit = 340,
    EXT_framebuffer_multisample = 341,
    EXT_gpu_shader4 = 350,
    OES_blend_equation_separate = 440,
    OES_blend_func_separate = 441,
    OES_blend_subtract = 442,
    OES_compressed_ETC1_RGB8_texture = 444,
    OES_framebuffer_object = 449,
    OES_depth24 = 462,
    OES_depth32 = 463,
    OES_fbo_render_mipmap = 465,
    OES_mapbuffer = 467,
    OES_rgb8_rgba8 = 468,
    OES_stencil1 = 469,
    OES_stencil4 = 470,
    OES_stencil8 = 471,
    OES_texture_3D = 472,
    OES_texture_float = 475,
    OES_texture_half_float = 476,
    OES_texture_npot = 477,
    AMD_compressed_3DC_texture = 479,
    AMD_compressed_ATC_texture = 480,
    EXT_texture_type_2_10_10_10_REV = 481,
    OES_depth_texture = 482,
    OES_packed_depth_stencil = 483,
    EXT_texture_format_BGRA8888 = 488,
    IMG_texture_compression_pvrtc = 490,
    APPLE_texture_2D_limited_npot = 495,
    EXT_discard_framebuffer = 499,
    NV_coverage_sample = 505,
    NV_depth_nonlinear = 506,
    IMG_multisampled_render_to_texture = 507,
    OES_EGL_sync = 508,
    APPLE_framebuffer_multisample = 510,
    APPLE_texture_format_BGRA8888 = 511,
    APPLE_texture_max_level = 512,
    ARM_rgba8 = 514,
    ANGLE_framebuffer_blit = 515,
    ANGLE_framebuffer_multisample = 516,
    NV_draw_buffers = 523,
    NV_fbo_color_attachments = 524,
    EXT_occlusion_query_boolean = 532,
    EXT_shadow_samplers = 533,
    EXT_multisampled_render_to_texture = 536,
    EXT_texture_storage = 538,
    EXT_map_buffer_range = 550,
    APPLE_sync = 553,
    OES_depth_texture_cube_map = 564,
    IMG_texture_format_BGRA8888 = 565,
    IMG_texture_npot = 566,

    DrawBuffers = 567,    ///< Derived from the version and several extensions.
    TextureStorage = 568  ///< Likewise.
};

class CGLExtensions
{
public:
    /// Logs every name of a GL_EXTENSIONS string and records those that the engine knows.
    void parse(std::string_view names, uint32_t glVersion);

    bool has(E_GL_EXTENSION extension) const { return m_bits[static_cast<size_t>(extension)]; }
    void set(E_GL_EXTENSION extension, bool present) { m_bits[static_cast<size_t>(extension)] = present; }

    template <typename... Extensions>
    bool hasAny(Extensions... extensions) const
    {
        return (has(extensions) || ...);
    }

private:
    std::bitset<576> m_bits;
};

/// The first "major.minor" of a version text as major * 100 + minor; 0 when it has no digit.
uint32_t parseGLVersion(std::string_view text);

}  // namespace ombrel::video
