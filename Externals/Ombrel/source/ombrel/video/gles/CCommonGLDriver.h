#pragma once

#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/gles/CGLStateCache.h"
#include "ombrel/video/gles/GLExtensions.h"
#include "ombrel/video/gles/GLPixelFormats.h"
#include "ombrel/video/texture/TextureEnums.h"

#include <atomic>

namespace ombrel::video
{

/// Bytes of GPU memory in use. Changed from any thread that has a context.
struct SGLMemoryCounters
{
    struct SRenderBuffers
    {
        std::atomic<int64_t> stored{0};
        std::atomic<int64_t> requested{0};  ///< What the formats asked for would take.
        std::atomic<int64_t> countedApart{0};
    };

    std::atomic<int64_t> textures{0};
    std::atomic<int64_t> texturesAsRequested{0};  ///< What the formats asked for would take.
    std::atomic<int64_t> renderTargetTextures{0};
    std::atomic<int64_t> buffers{0};
    std::atomic<int64_t> buffersCountedApart{0};
    SRenderBuffers renderBuffers;
    SRenderBuffers multisampledRenderBuffers;
};

/// What OpenGL has bound, so that binding it again can be skipped. For the drawing thread only.
struct SGLBindings
{
    static constexpr uint32_t kMaxTextureUnits = 8;

    /// By texture type, then by unit.
    std::array<std::array<const ITexture*, kMaxTextureUnits>, kTextureTypeCount> textures{};
    uint32_t activeTextureUnit = 0;
    GLint unpackAlignment = 4;
    std::array<GLuint, 2> buffers{};  ///< Vertex and index.
};

/// The part of the OpenGL ES driver that needs no shaders: capabilities, objects, targets, clears and 2D mode.
class CCommonGLDriver : public IVideoDriver
{
public:
    bool beginScene(int screen = 0) override;
    bool endScene() override;
    bool beginScene2D() override;
    bool endScene2D() override;
    bool flushImpl(uint32_t flags) override;
    void setViewportImpl(const core::rect<int>& viewport) override;

    using IVideoDriver::draw2DRectangle;
    void draw2DRectangle(const core::rect<int>& destination, const core::rect<int>& source, const SColor colors[4],
                         const core::rect<int>* clip) override;

    boost::intrusive_ptr<IBuffer> createBuffer(SBufferDesc desc) override;
    boost::intrusive_ptr<IRenderBuffer> createRenderBuffer(const core::dimension2d<int>& size, E_PIXEL_FORMAT format,
                                                           bool countedApart = false) override;
    bool writeFramebufferImpl(const core::rect<int>& rect, E_PIXEL_FORMAT format, uint32_t pitch, E_READ_FLIP flip,
                              const void* source) override;

    boost::intrusive_ptr<IQuery> createQueryImpl(E_QUERY_TYPE type) override;
    void beginQueryImpl(IQuery& query) override;
    void endQueryImpl(IQuery& query) override;
    boost::intrusive_ptr<ISync> createSyncImpl(E_SYNC_TYPE type) override;
    void pushSyncImpl(ISync& sync) override;

    /// Binds a texture, or none, to a unit and brings it up to date. False for a unit that the driver lacks.
    bool setTexture(uint32_t unit, ITexture* texture, E_TEXTURE_TYPE type);

    /// Adjusts a description to what this OpenGL can hold; false, with the reason logged, when it cannot.
    bool updateTextureDescription(STextureDesc& result, const char* name, const STextureDesc& requested) const;

    /// Calls glActiveTexture unless the unit is the active one.
    void activateTextureUnit(uint32_t unit);
    /// The unit that uploads borrow.
    uint32_t getLastTextureUnit() const { return getCapabilities().textureUnits - 1; }

    /// Off-screen targets are drawn upside down, so that their first row is the top one, as in any other texture.
    void setUpsideDown(bool upsideDown);
    void setMirroredWinding(bool mirrored) override;

    /// Negates y for an upside-down target and applies the rotation of the screen.
    void adjustProjectionForTarget(core::CMatrix4<float>& projection) const;

    /// Converts a rectangle of the current target; one that is inside out becomes empty.
    SGLWindowRect toGLWindowRect(const core::rect<int>& rect) const;

    bool hasExtension(E_GL_EXTENSION extension) const { return m_extensions.has(extension); }
    const SGLPixelFormat& getGLPixelFormat(E_PIXEL_FORMAT format) const;
    const SGLFunctions& getGLFunctions() const { return m_functions; }
    SGLBindings& getBindings() { return *m_bindings; }
    const std::shared_ptr<SGLBindings>& getSharedBindings() const { return m_bindings; }
    /// Shared, so that a deletion that waits for the drawing thread need not keep the driver alive.
    const std::shared_ptr<SGLMemoryCounters>& getMemoryCounters() const { return m_memory; }
    float getMaxAnisotropy() const { return m_maxAnisotropy; }
    /// Early PowerVR MBX drivers cannot replace part of a compressed texture.
    bool isOldMBX() const { return m_oldMBX; }

protected:
    CCommonGLDriver(IDevice* device, std::unique_ptr<IShaderManager> shaderManager);

    /// Reads what the current context offers and sets the driver up for a screen of that size.
    bool genericDriverInit(const core::dimension2d<int>& screenSize);

    /// Sends the driver's and the pass's render state, as far as they or the target changed.
    void applyRenderStates();
    /// Sends all fixed-function state and forgets the cached texture bindings.
    void restoreRenderState();
    void countDraw(const CPrimitiveStream& primitives);
    /// Counts the primitives of a draw. A software rasteriser sorts triangles into tiles on the thread that draws, and
    /// fills the tiles on threads of its own only once it is flushed; flushed every so many triangles, it fills the
    /// first ones while the rest are still being sent, instead of leaving the whole frame to the end.
    void flushSoftwareRasteriser(uint32_t primitives);

    void clearBuffersImpl(uint32_t mask) override;
    TexturePtr createTextureImpl(const char* name, const STextureDesc& desc) override;
    bool recreateTextureImpl(ITexture& texture, const STextureDesc& desc) override;
    boost::intrusive_ptr<IFramebuffer> createFramebuffer(const core::dimension2d<int>& size, uint32_t name) override;
    boost::intrusive_ptr<IMultipleRenderTarget> createRenderTargetImpl(const TexturePtr& texture, uint8_t mipLevel,
                                                                       E_ANTIALIASING_SETTING antialiasing) override;
    boost::intrusive_ptr<IMultipleRenderTarget> createMultipleRenderTargetImpl(
        E_ANTIALIASING_SETTING antialiasing) override;
    bool readFramebufferImpl(const core::rect<int>& rect, E_PIXEL_FORMAT format, uint32_t pitch, E_READ_FLIP flip,
                             E_READ_ROTATION rotation, void* destination) override;

    CGLStateCache m_stateCache;

private:
    bool checkVersions();
    void readExtensions();
    SDriverCapabilities readCapabilities();
    void deriveTextureFeatures();
    void deriveObjectFeatures();
    void readDriverTexts();
    void applyDriverState();
    void setup2DProjection();
    const ITexture* findSelectedTexture() const;

    CGLExtensions m_extensions;
    SGLFunctions m_functions;
    GLPixelFormatTable m_pixelFormats;
    std::shared_ptr<SGLBindings> m_bindings = std::make_shared<SGLBindings>();
    std::shared_ptr<SGLMemoryCounters> m_memory = std::make_shared<SGLMemoryCounters>();
    uint32_t m_glVersion = 0;  ///< major * 100 + minor
    float m_maxAnisotropy = 1.0f;
    bool m_oldMBX = false;
    bool m_softwareRasteriser = false;
    uint32_t m_primitivesSinceFlush = 0;  ///< on a software rasteriser

    bool m_upsideDown = false;
    bool m_mirroredWinding = false;
    bool m_in2DMode = false;
    bool m_batchingWasOnBefore2D = false;
    std::array<core::CMatrix4<float>, ETS_COUNT> m_transformsBefore2D;
    core::dimension2d<int> m_size2D;  ///< The viewport size that the 2D projection was made for.
};

}  // namespace ombrel::video
