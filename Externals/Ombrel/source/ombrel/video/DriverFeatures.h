#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace ombrel::video
{

/// What a driver can do; settled once while it initialises. Values from 32 on form the second feature word.
enum class E_DRIVER_FEATURE : uint8_t
{
    RenderToTarget = 0,
    HardwareTransforms = 1,
    Multitexture = 2,
    Texture1D = 3,  ///< This and the next seven follow the order of E_TEXTURE_TYPE.
    Texture2D,
    Texture3D,
    TextureCubeMap,
    TextureRectangle,
    TextureShadow2D,
    TextureShadowCube,
    TextureProjection,
    NonSquareTextures = 11,
    NonPowerOfTwoTextures = 12,
    NonPowerOfTwoMipmaps = 13,
    TextureStorageFirst = 14,  ///< A texture is best created before its file is read.
    UniformPitchTextures = 15,
    AnisotropicFiltering = 18,
    NonPowerOfTwoRepeat = 19,
    MirroredRepeat = 20,
    DepthTextures = 21,
    DepthCubeMaps = 22,
    FloatTextures = 23,
    AutomaticMipmaps = 24,
    AutomaticCompressedMipmaps = 25,
    StencilBuffer = 26,
    Blending = 27,
    Shaders = 28,
    FastAlphaTest = 29,  ///< Absent on tile-based renderers.
    BlendEquation = 30,
    BlendColor = 31,

    VertexBuffers = 32 + 1,
    TextureWarmUp = 32 + 4,
    MaterialWarmUp = 32 + 5,
    MapBuffer = 32 + 6,
    MapBufferForReading = 32 + 7,
    MapBufferRange = 32 + 8,
    MapBufferUnsynchronized = 32 + 9,
    FlushMappedRange = 32 + 10,
    CoverageSampling = 32 + 11,
    FramebufferObjects = 32 + 12,
    MultisampledTargets = 32 + 13,
    MultisampledDepthStencilOutput = 32 + 14,
    RenderToMipmap = 32 + 15,
    OcclusionQueries = 32 + 16,
    AnySamplesPassedQueries = 32 + 18,
    ConservativeQueries = 32 + 19,
    PrimitivesGeneratedQueries = 32 + 20,
    PrimitivesWrittenQueries = 32 + 21,
    TimeElapsedQueries = 32 + 22,
    SyncObjects = 32 + 23,
    Tessellation = 32 + 24
};

class CDriverFeatures
{
public:
    CDriverFeatures(std::initializer_list<E_DRIVER_FEATURE> features = {}) { set(features); }

    bool has(E_DRIVER_FEATURE feature) const { return m_bits[static_cast<size_t>(feature)]; }
    void set(E_DRIVER_FEATURE feature, bool present = true) { m_bits[static_cast<size_t>(feature)] = present; }

    void set(std::initializer_list<E_DRIVER_FEATURE> features)
    {
        for (E_DRIVER_FEATURE feature : features)
            set(feature);
    }

private:
    std::bitset<57> m_bits;
};

/// Bits of the options word; see IVideoDriver::setOption.
enum E_DRIVER_OPTION : uint32_t
{
    EDO_CREATE_MIPMAPS = 0x001,
    EDO_BATCHING = 0x002,
    EDO_KEEP_BATCH_OPEN = 0x004,  ///< A draw that cannot join the batch overtakes it.
    EDO_SHADER_HIGHP = 0x008,
    EDO_SHADER_BIAS = 0x010,
    EDO_SHADER_FORCE_BIAS = 0x020,
    EDO_TEXTURE_WARM_UP = 0x040,
    EDO_MATERIAL_WARM_UP = 0x080,
    EDO_DISABLE_MULTISAMPLING = 0x100
};

/// The options that choose what a texture gets as it is made. Textures load on several threads, so a
/// CScopedDriverOption switches these for the calling thread alone; the others belong to the drawing thread.
inline constexpr uint32_t kPerThreadDriverOptions = EDO_CREATE_MIPMAPS;

/// Values of IVideoDriver::getDriverType.
enum E_DRIVER_TYPE : uint32_t
{
    EDT_NULL = 0,
    EDT_OGLES2 = 8
};

/// The bits of a driver type that mark its family.
inline constexpr uint32_t kFixedFunctionDriverTypes = 0x07;
inline constexpr uint32_t kGLES2DriverTypes = 0x18;

/// The limits of a driver.
struct SDriverCapabilities
{
    uint16_t maxLights = 1;
    uint16_t maxDynamicLights = 1;
    uint8_t stencilBits = 0;
    uint8_t maxColorAttachments = 1;
    uint8_t maxSamples = 0;
    uint8_t framebufferSamplerPairs = 0;
    uint32_t textureUnits = 8;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
};

}  // namespace ombrel::video
