/*
 * Answers the driver interface without producing any picture. Drawing, clearing and reading back
 * are empty or report false, while scene begin and end and batch flushing still go through the
 * code of the base class. Buffers, textures and framebuffers are created as objects, but render
 * buffers, queries, syncs and render targets come back as null. Code that runs on this driver must
 * therefore accept null resources and failed draws as normal results.
 */
#pragma once

#include "ombrel/video/IVideoDriver.h"

namespace ombrel::video
{

/// The driver without output. Resources are plain descriptions with client data; draws and clears do nothing.
class CNullDriver : public IVideoDriver
{
public:
    /// With `shareWith`, that driver's managers, features and limits are used, so that materials look the same to both.
    explicit CNullDriver(IDevice* device, IVideoDriver* shareWith = nullptr);
    ~CNullDriver() override;

    uint32_t getDriverType() const override { return EDT_NULL; }
    uint32_t getMaxUserClipPlanes() const override { return 0; }

    // Takes the same base path as a driver with output; endScene is the counterpart that closes
    // the scene.
    bool beginScene(int screen = 0) override { return beginSceneForScreen(screen); }
    bool endScene() override;
    // Both 2D calls report success without changing any state, so callers carry on with their 2D
    // work.
    bool beginScene2D() override { return true; }
    bool endScene2D() override { return true; }
    void present(uint32_t) override {}
    // Only the batch flag has an effect. Without it the test stops early: flushBatch is not called
    // and the answer is false.
    bool flushImpl(uint32_t flags) override { return (flags & EFF_BATCH) && flushBatch(); }
    void restoreShadowState() override {}
    void setViewportImpl(const core::rect<int>&) override {}

    using IVideoDriver::draw2DRectangle;
    // An override hides the base overloads of the same name, so the using-declaration above is
    // needed to keep them callable through this class.
    void draw2DRectangle(const core::rect<int>&, const core::rect<int>&, const SColor*, const core::rect<int>*) override
    {
    }
    void drawLine2D(const core::vector2d<int>&, const core::vector2d<int>&, SColor) override {}
    bool redrawImpl(const CPrimitiveStream&, CDriverBinding**) override { return false; }
    bool writeFramebufferImpl(const core::rect<int>&, E_PIXEL_FORMAT, uint32_t, E_READ_FLIP, const void*) override
    {
        return false;
    }

    boost::intrusive_ptr<IBuffer> createBuffer(SBufferDesc desc) override;
    boost::intrusive_ptr<IRenderBuffer> createRenderBuffer(const core::dimension2d<int>&, E_PIXEL_FORMAT, bool) override
    {
        return nullptr;
    }
    boost::intrusive_ptr<IQuery> createQueryImpl(E_QUERY_TYPE) override { return nullptr; }
    void beginQueryImpl(IQuery&) override {}
    void endQueryImpl(IQuery&) override {}
    boost::intrusive_ptr<ISync> createSyncImpl(E_SYNC_TYPE) override { return nullptr; }
    void pushSyncImpl(ISync&) override {}

protected:
    int setTransformImpl(E_TRANSFORMATION_STATE, const core::CMatrix4<float>&, const core::aabbox3d<float>&,
                         int) override
    {
        return 0;
    }
    // False means that nothing was drawn, as in redrawImpl; it is the regular answer here.
    bool drawImpl(const CVertexStreams&, const CPrimitiveStream&, CDriverBinding**) override { return false; }
    void applyMaterialPass0() override {}
    void clearBuffersImpl(uint32_t) override {}
    bool readFramebufferImpl(const core::rect<int>&, E_PIXEL_FORMAT, uint32_t, E_READ_FLIP, E_READ_ROTATION,
                             void*) override
    {
        return false;
    }

    TexturePtr createTextureImpl(const char* name, const STextureDesc& desc) override;
    bool recreateTextureImpl(ITexture& texture, const STextureDesc& desc) override;
    boost::intrusive_ptr<IFramebuffer> createFramebuffer(const core::dimension2d<int>& size, uint32_t name) override;
    boost::intrusive_ptr<IMultipleRenderTarget> createRenderTargetImpl(const TexturePtr&, uint8_t,
                                                                       E_ANTIALIASING_SETTING) override;
    boost::intrusive_ptr<IMultipleRenderTarget> createMultipleRenderTargetImpl(E_ANTIALIASING_SETTING) override;
};

}  // namespace ombrel::video
