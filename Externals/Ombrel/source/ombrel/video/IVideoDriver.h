#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/ThreadScoped.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/core/triangle3d.h"
#include "ombrel/io/IAttributeExchangingObject.h"
#include "ombrel/video/DriverFeatures.h"
#include "ombrel/video/IQuery.h"
#include "ombrel/video/ISync.h"
#include "ombrel/video/SColor.h"
#include "ombrel/video/SFrameStatistics.h"
#include "ombrel/video/SRenderState.h"
#include "ombrel/video/buffer/CDriverBinding.h"
#include "ombrel/video/buffer/CPrimitiveStream.h"
#include "ombrel/video/target/IFramebuffer.h"
#include "ombrel/video/target/IRenderBuffer.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace ombrel
{
class IDevice;
}

namespace ombrel::scene
{
class CAppendMeshBuffer;
class CMeshBuffer;
}  // namespace ombrel::scene

namespace ombrel::video
{

class C2DDriver;
class CGlobalMaterialParameterManager;
class CImage;
class CLight;
class CLookupTableTextureCollection;
class CMaterial;
class CMaterialRendererManager;
class CMaterialVertexAttributeMap;
class CTextureManager;
class CVertexStreams;
class IShaderManager;
class IMultipleRenderTarget;
class IShader;
struct SRenderPass;
struct STextureDesc;

enum E_TRANSFORMATION_STATE : uint8_t
{
    ETS_PROJECTION,
    ETS_VIEW,
    ETS_WORLD,
    ETS_COUNT
};

enum E_CLEAR_FLAG : uint32_t
{
    ECF_COLOR = 1,
    ECF_DEPTH = 2,
    ECF_STENCIL = 4,
    ECF_ALL = 7
};

enum E_FLUSH_FLAG : uint32_t
{
    EFF_BATCH = 1,    ///< Draws the open batch.
    EFF_PIPELINE = 2  ///< Sends the commands so far to the GPU.
};

/// Row order of pixels that are read back.
enum class E_READ_FLIP : uint8_t
{
    TopDown,  ///< As the picture is seen, whatever the target.
    Flip,
    Keep
};

/// Turn of pixels that are read back; from None on, one more than E_FRAMEBUFFER_ROTATION.
enum class E_READ_ROTATION : uint8_t
{
    Upright,  ///< Undoes the rotation of the screen.
    None,
    Quarter,
    Half,
    ThreeQuarters
};

/// The engine's way to the screen. This front end keeps transforms, materials, targets and the open batch; a derived
/// class turns them into calls of a graphics API. Used from the drawing thread unless a function says otherwise.
class IVideoDriver : public io::IAttributeExchangingObject
{
public:
    static constexpr uint16_t kNoParameter = 0xFFFF;
    static constexpr uint8_t kNoTechnique = 255;
    static constexpr uint32_t kFogSetCount = 4;
    static constexpr int kScreenCount = 2;

    using MaterialPtr = boost::intrusive_ptr<CMaterial>;
    using AttributeMapPtr = boost::intrusive_ptr<CMaterialVertexAttributeMap>;

    ~IVideoDriver() override;

    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;

    // The driver and its collaborators

    virtual uint32_t getDriverType() const = 0;
    virtual uint32_t getMaximalPrimitiveCount() const { return UINT32_MAX; }
    virtual uint32_t getMaxUserClipPlanes() const = 0;
    bool hasFeature(E_DRIVER_FEATURE feature) const { return m_features.has(feature); }
    const CDriverFeatures& getFeatures() const { return m_features; }
    const SDriverCapabilities& getCapabilities() const { return m_capabilities; }
    void setMaxTextureSize(const core::dimension2d<int>& size);
    const std::string& getName() const { return m_name; }
    const std::string& getRendererText() const { return m_rendererText; }

    /// Switches E_DRIVER_OPTION bits for every thread and returns the new shared options word. Only the drawing thread
    /// switches them; other threads, such as one that loads textures, may read them meanwhile.
    uint32_t setOption(uint32_t mask, bool enable);
    bool hasOption(uint32_t anyOf) const { return (getOptions() & anyOf) != 0; }
    /// The options as the calling thread sees them: the shared word under its own CScopedDriverOption scopes.
    uint32_t getOptions() const { return m_options.get(); }

    IDevice* getDevice() const { return m_device; }
    C2DDriver* get2DDriver() const;
    /// The device's count of frame steps.
    uint32_t getFrameCounter() const;
    IShaderManager* getShaderManager() const { return m_shaderManager.get(); }
    CTextureManager* getTextureManager() const { return m_managers.textures; }
    CMaterialRendererManager* getMaterialRendererManager() const { return m_managers.materialRenderers; }
    CGlobalMaterialParameterManager* getGlobalParameterManager() const { return m_managers.globalParameters; }
    CLookupTableTextureCollection* getLookupTableTextures() const { return m_managers.lookupTables; }

    /// Deselects the material and drops the renderers, shaders and lookup tables that nobody else holds.
    void releaseResources();

    // Frames

    /// Screen 0 is the device's own, 1 the external one.
    virtual bool beginScene(int screen = 0) = 0;
    virtual bool endScene() = 0;
    /// Between these two, coordinates are pixels of the viewport with the origin at its top left.
    virtual bool beginScene2D() = 0;
    virtual bool endScene2D() = 0;
    bool beginSceneForScreen(int screen);
    bool endSceneForScreen();

    /// Shows the frame, and queues a clear (E_CLEAR_FLAG bits) for the next one.
    int swapBuffers(uint32_t clearMask = 0);
    virtual void present(uint32_t clearMask);

    /// Queues a clear with the clear values, masks and scissor as they are now; it runs when the target is needed.
    void clearBuffers(uint32_t mask);
    void applyQueuedClears();
    bool isApplyingQueuedClears() const { return m_applyingClears; }

    /// `flags` are E_FLUSH_FLAG bits. Returns whether a batch was drawn.
    virtual bool flushImpl(uint32_t flags) = 0;
    /// Draws the open batch, if a scene is in progress.
    bool flushOpenBatch() { return m_inScene && flushImpl(EFF_BATCH); }
    /// While set, every pass's front face winds the other way: for geometry drawn through a mirroring transform.
    virtual void setMirroredWinding(bool mirrored) { (void)mirrored; }

    uint32_t getFrameRate(int screen = 0) const { return getStatistics(screen).framesPerSecond; }
    const SFrameStatistics& getStatistics(int screen = 0) const;
    /// The counts of the frame in progress.
    SFrameCounters& getFrameCounters() { return m_frameCounters; }

    /// Hooks for a profiler.
    void markDrawBegin(int) {}
    void markDrawEnd(int) {}
    void markNodeDrawBegin(const void*) {}
    void markCollectBegin(const void*) {}

    // State

    const detail::driver::SRenderState& getRenderState() const { return m_renderState; }
    /// Masks, clear values and scissor, for changing; an open batch is drawn first. Do not keep the reference.
    detail::driver::SRenderState& editRenderState();
    void setClearColor(SColor color);
    const detail::renderpass::SRenderState& getPassRenderState() const { return m_passState; }
    /// Overrides the selected material's pass state until a material is next selected.
    detail::renderpass::SRenderState& editPassRenderState();
    /// To be called after foreign code has used the graphics API; the next setMaterial sends all state again.
    void invalidateShadowState() { m_shadowStateLost = true; }
    virtual void restoreShadowState() = 0;

    void setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix, int worldSlot = 0);
    /// Never flushes; `box` is the world-space box of what is drawn next.
    void setTransformDirect(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix,
                            const core::aabbox3d<float>& box, int worldSlot = 0);
    const core::CMatrix4<float>& getTransform(E_TRANSFORMATION_STATE state) const { return m_transforms[state]; }

    /// Without an attribute map, each shader input is fed by the stream of its own attribute.
    void setMaterial(const MaterialPtr& material, const AttributeMapPtr& attributeMap);
    void setMaterial(const MaterialPtr& material);

    /// The map of the renderer manager that redirects every material's technique; -1 for none.
    int getTechniqueMapIndex() const { return m_techniqueMapIndex; }
    void setTechniqueMapIndex(int index) { m_techniqueMapIndex = index; }

    // Global shader parameters

    /// The global parameter that feeds a shader parameter, or kNoParameter. The material brings `lightCount` lights.
    uint16_t getGlobalParameterId(const IShader& shader, uint32_t stage, uint16_t index, uint32_t lightCount);
    uint16_t getSceneAmbientLightId() const { return m_ambientLightId; }
    uint16_t getFogColorId(uint32_t set = 0) const { return static_cast<uint16_t>(m_firstFogId + 3 * set); }
    uint16_t getFogDensityId(uint32_t set = 0) const { return getFogColorId(set) + 1; }
    uint16_t getFogStartEndId(uint32_t set = 0) const { return getFogColorId(set) + 2; }
    uint16_t getFirstDynamicLightId() const { return m_firstLightId; }
    void resetDynamicLights();
    /// Returns the number of lights set; one too many is ignored.
    uint16_t addDynamicLight(const boost::intrusive_ptr<CLight>& light);

    // Drawing

    /// The one entry for geometry. `binding` is the caller's draw cache, which the driver may replace.
    virtual void draw(const CVertexStreams& streams, const CPrimitiveStream& primitives,
                      CDriverBinding** binding = nullptr);
    virtual void drawMeshBuffer(const boost::intrusive_ptr<scene::CMeshBuffer>& buffer);
    /// Draws more primitives with the arrays, program and parameters of the last unbatched draw.
    virtual bool redrawImpl(const CPrimitiveStream& primitives, CDriverBinding** binding = nullptr) = 0;

    void drawLine3D(const core::vector3d<float>& start, const core::vector3d<float>& end, SColor startColor,
                    SColor endColor);
    void drawLines3D(const core::vector3d<float>* positions, const uint16_t* indices, const SColor* colors,
                     uint32_t vertexCount, uint32_t lineCount);
    void drawTriangle3D(const core::triangle3d<float>& triangle, SColor color, bool filled);
    void drawBox3D(const core::aabbox3d<float>& box, SColor color);
    virtual void drawLine2D(const core::vector2d<int>& start, const core::vector2d<int>& end, SColor color);
    void drawLines2D(const core::vector2d<int>* positions, const uint16_t* indices, const SColor* colors,
                     uint32_t vertexCount, uint32_t lineCount);
    /// The colours are bottom-left, top-left, bottom-right, top-right.
    void drawScreenQuad(const SColor cornerColors[4], bool identityTransforms);

    /// One quad with the selected material. The colours are top-left, bottom-left, bottom-right, top-right.
    virtual void draw2DRectangle(const core::rect<int>& destination, const core::rect<int>& source,
                                 const SColor colors[4], const core::rect<int>* clip) = 0;

    /// Clips a quad with its texture coordinates and, if given, its corner colours; false when it is outside.
    static bool clipRectangle2D(core::rect<int>& destination, core::rect<float>& texCoords, const core::rect<int>& clip,
                                SColor* colors);

    /// These choose their own material; see C2DDriver.
    void draw2DTexture(const TexturePtr& texture, const core::vector2d<int>& position);
    void draw2DImage(const TexturePtr& texture, const core::vector2d<int>& position, const core::rect<int>& source,
                     const core::rect<int>* clip, SColor color, bool useAlphaChannel);
    void draw2DImageRect(const TexturePtr& texture, const core::rect<int>& destination, const core::rect<int>& source,
                         const core::rect<int>* clip, const SColor* colors, bool useAlphaChannel);
    void draw2DRectangle(SColor color, const core::rect<int>& rectangle, const core::rect<int>* clip = nullptr);
    void draw2DRectangle(const core::rect<int>& rectangle, SColor topLeft, SColor bottomLeft, SColor topRight,
                         SColor bottomRight, const core::rect<int>* clip = nullptr);

    /// Invisible draws that make the GPU's driver do its lazy work now, not in the middle of a race. Any thread.
    void warmUpTexture(const TexturePtr& texture);
    void warmUpMaterial(const MaterialPtr& material);

    // Buffers

    virtual boost::intrusive_ptr<IBuffer> createBuffer(SBufferDesc desc) = 0;

    std::unique_ptr<CDriverBinding> createTemporaryVertexBinding();
    /// Gives the streams a lasting buffer in the caller's binding, which is created when absent.
    E_VERTEX_STORAGE_RESULT bindTemporaryVertexData(uint32_t vertexCount, uint32_t attributeMask,
                                                    CVertexStreams& streams, std::unique_ptr<CDriverBinding>& binding,
                                                    E_BUFFER_USAGE usage, uint8_t hostBufferCount, bool wantClientCopy);
    /// Points the streams of the mask at room for the vertices from `first` to `end`.
    E_VERTEX_STORAGE_RESULT allocateTemporaryVertexData(E_VERTEX_STORAGE mode, uint32_t first, uint32_t end,
                                                        uint32_t attributeMask, CVertexStreams& streams,
                                                        CDriverBinding* binding);
    void releaseTemporaryVertexData(E_VERTEX_STORAGE mode, CVertexStreams* streams, uint32_t attributeMask,
                                    CDriverBinding* binding);

    // Textures

    /// Null, with the reason logged, for a description that the driver cannot honour.
    TexturePtr createTexture(const char* name, const STextureDesc& desc);
    bool recreateTexture(ITexture& texture, const STextureDesc& desc);
    bool checkTextureDescription(const char* name, const STextureDesc& desc) const;

    // Render targets

    boost::intrusive_ptr<IMultipleRenderTarget> createRenderTarget(
        const TexturePtr& texture, uint8_t mipLevel = 0,
        E_ANTIALIASING_SETTING antialiasing = E_ANTIALIASING_SETTING::None);
    boost::intrusive_ptr<IMultipleRenderTarget> createMultipleRenderTarget(
        E_ANTIALIASING_SETTING antialiasing = E_ANTIALIASING_SETTING::None);
    E_ANTIALIASING_SETTING checkAntialiasing(E_ANTIALIASING_SETTING setting) const;
    virtual boost::intrusive_ptr<IRenderBuffer> createRenderBuffer(const core::dimension2d<int>& size,
                                                                   E_PIXEL_FORMAT format,
                                                                   bool countedApart = false) = 0;

    void pushRenderTarget(const boost::intrusive_ptr<IRenderTarget>& target);
    boost::intrusive_ptr<IRenderTarget> popRenderTarget();
    IRenderTarget* getRenderTarget() const;
    /// The framebuffer of the screen that the frame is for.
    IFramebuffer* getFramebuffer() const { return m_screens[m_currentScreen].framebuffer.get(); }
    bool isDrawingToScreen() const { return getRenderTarget() == getFramebuffer(); }
    const core::rect<int>& getViewport() const { return getRenderTarget()->getViewport(); }
    void setViewport(const core::rect<int>& viewport) { getRenderTarget()->setViewport(viewport); }
    virtual void setViewportImpl(const core::rect<int>& viewport) = 0;

    void onResize(const core::dimension2d<int>& size);
    /// Frames on the external screen are refused while its size is 0 by 0.
    void setExternalScreenSize(const core::dimension2d<int>& size);
    /// Turns a projection as the screen's framebuffer is turned, if that is the current target.
    void applyScreenRotation(core::CMatrix4<float>& projection) const;

    /// A pitch of 0 means packed rows. With `noSync`, pending draws and clears are left pending.
    bool readFramebuffer(const core::rect<int>& rect, E_PIXEL_FORMAT format, uint32_t pitch, void* data,
                         E_READ_FLIP flip = E_READ_FLIP::TopDown, E_READ_ROTATION rotation = E_READ_ROTATION::Upright,
                         bool noSync = false);
    /// R8G8B8A8 pixels of the current target; an empty rectangle means all of it.
    boost::intrusive_ptr<CImage> createScreenshot(const core::rect<int>& rect = {});
    virtual bool writeFramebufferImpl(const core::rect<int>& rect, E_PIXEL_FORMAT format, uint32_t pitch,
                                      E_READ_FLIP flip, const void* source) = 0;
    /// Would copy part of the current target into a texture; no driver can.
    bool captureFramebufferImpl(ITexture&, const core::vector2d<int>&, const core::rect<int>&) { return false; }

    // Queries and fences; each needs its feature

    virtual boost::intrusive_ptr<IQuery> createQueryImpl(E_QUERY_TYPE type) = 0;
    virtual void beginQueryImpl(IQuery& query) = 0;
    virtual void endQueryImpl(IQuery& query) = 0;
    virtual boost::intrusive_ptr<ISync> createSyncImpl(E_SYNC_TYPE type) = 0;
    virtual void pushSyncImpl(ISync& sync) = 0;

protected:
    /// With `shareWith`, that driver's managers and default light are used, and it must outlive this one.
    IVideoDriver(IDevice* device, std::unique_ptr<IShaderManager> shaderManager, IVideoDriver* shareWith = nullptr);

    void initialize(const boost::intrusive_ptr<IFramebuffer>& framebuffer, const SDriverCapabilities& capabilities);
    void createImmediateResources();
    /// Releases everything that calls back into the implementation; for the destructor of the most derived class.
    void shutdown();

    /// Draws the current batch record; false when it is empty.
    bool flushBatch();
    /// Replaces the ring of batch records.
    void setBatchRecords(std::vector<boost::intrusive_ptr<scene::CAppendMeshBuffer>> records);
    /// The current record, laid out for the material that was selected with batching on; null without one.
    scene::CAppendMeshBuffer* prepareBatchRecord();
    /// Adds a draw to that record in world space, flushing first when the record is full.
    bool appendToBatch(const CVertexStreams& streams, const CPrimitiveStream& primitives);
    /// What the open batch is drawn with; null until prepareBatchRecord.
    const MaterialPtr& getBatchMaterial() const;
    /// The material last selected, whether or not its draws are batched.
    const MaterialPtr& getSelectedMaterial() const;
    /// One textured quad as a triangle strip, with the colours in the order of draw2DRectangle.
    void drawQuad2D(const core::rect<float>& destination, const core::rect<float>& texCoords, const SColor colors[4]);

    virtual int setTransformImpl(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix,
                                 const core::aabbox3d<float>& box, int worldSlot) = 0;
    virtual bool drawImpl(const CVertexStreams& streams, const CPrimitiveStream& primitives,
                          CDriverBinding** binding) = 0;
    virtual void applyMaterialPass0() = 0;
    virtual void clearBuffersImpl(uint32_t mask) = 0;
    virtual TexturePtr createTextureImpl(const char* name, const STextureDesc& desc) = 0;
    virtual bool recreateTextureImpl(ITexture& texture, const STextureDesc& desc) = 0;
    /// A name of 0 means the application's own framebuffer.
    virtual boost::intrusive_ptr<IFramebuffer> createFramebuffer(const core::dimension2d<int>& size, uint32_t name) = 0;
    virtual boost::intrusive_ptr<IMultipleRenderTarget> createRenderTargetImpl(const TexturePtr& texture,
                                                                               uint8_t mipLevel,
                                                                               E_ANTIALIASING_SETTING antialiasing) = 0;
    virtual boost::intrusive_ptr<IMultipleRenderTarget> createMultipleRenderTargetImpl(
        E_ANTIALIASING_SETTING antialiasing) = 0;
    /// `rect` is in device coordinates.
    virtual bool readFramebufferImpl(const core::rect<int>& rect, E_PIXEL_FORMAT format, uint32_t pitch,
                                     E_READ_FLIP flip, E_READ_ROTATION rotation, void* destination) = 0;

    CDriverFeatures m_features{E_DRIVER_FEATURE::Texture2D, E_DRIVER_FEATURE::Blending,
                               E_DRIVER_FEATURE::FastAlphaTest};
    std::string m_name;
    std::string m_versionText;
    std::string m_rendererText;
    std::string m_vendorText;

    detail::driver::SRenderState m_renderState;
    detail::renderpass::SRenderState m_passState;
    bool m_renderStateChanged = true;  ///< Cleared by the implementation once it has applied the state.
    bool m_passStateChanged = true;
    bool m_forcePassStateReload = false;  ///< m_passState is not that of the applied material's first pass.
    bool m_forceMaterialCommit = false;   ///< Nor are the program and its parameters.
    core::aabbox3d<float> m_worldBox;

    MaterialPtr m_drawMaterial;
    AttributeMapPtr m_drawAttributeMap;
    uint8_t m_drawTechnique = kNoTechnique;

private:
    friend class CScopedDriverOption;

    struct SManagers
    {
        CMaterialRendererManager* materialRenderers = nullptr;
        CTextureManager* textures = nullptr;
        CLookupTableTextureCollection* lookupTables = nullptr;
        CGlobalMaterialParameterManager* globalParameters = nullptr;
    };

    struct SOwnedManagers;
    struct SBatchState;
    struct SImmediateResources;
    struct SWarmUpResources;

    /// One queued clear.
    struct SClearRenderStates
    {
        uint32_t mask = 0;
        detail::driver::SRenderState state;
    };

    struct STargetEntry
    {
        boost::intrusive_ptr<IRenderTarget> target;
        size_t firstClear = 0;  ///< The entry's queue runs from here to that of the next entry.
    };

    struct SScreen
    {
        boost::intrusive_ptr<IFramebuffer> framebuffer;
        core::dimension2d<int> size;  ///< Kept for the external screen only.
        SFrameStatistics statistics;
    };

    void declareGlobalParameters();
    void releaseGlobalParameters();
    void bindCurrentTarget();
    bool hasQueuedClears() const;

    void setPassMaterial(const MaterialPtr& material, uint8_t technique, const AttributeMapPtr& attributeMap);
    void applyPass(const MaterialPtr& material, uint8_t technique, const AttributeMapPtr& attributeMap);
    void loadPassState(const SRenderPass& pass);
    void selectBatchedMaterial(const MaterialPtr& material, uint8_t technique);
    void followBatchingOption();
    void applySnapshot();
    void dropBatchHandler();
    void dropSnapshot();
    void drawNow(const CVertexStreams& streams, const CPrimitiveStream& primitives, CDriverBinding** binding);
    void drawImmediate(CVertexStreams& streams, E_PRIMITIVE_TYPE type, const void* vertices, uint32_t vertexSize,
                       uint32_t vertexCount);
    void drawIndexed(E_PRIMITIVE_TYPE type, const core::vector3d<float>* positions, const SColor* colors,
                     uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount);
    bool canJoinBatch(const CVertexStreams& streams, const CPrimitiveStream& primitives) const;

    IDevice* m_device;
    std::unique_ptr<IShaderManager> m_shaderManager;
    std::unique_ptr<SOwnedManagers> m_ownedManagers;  ///< Null when the managers are another driver's.
    SManagers m_managers;
    SDriverCapabilities m_capabilities;
    core::CThreadScopedOptions m_options{0};
    int m_techniqueMapIndex = -1;
    bool m_inScene = false;
    bool m_applyingClears = false;
    bool m_drawing = false;
    bool m_shadowStateLost = false;

    std::array<core::CMatrix4<float>, ETS_COUNT> m_transforms;
    MaterialPtr m_appliedMaterial;  ///< Its pass state and parameters are the ones loaded.
    uint8_t m_appliedTechnique = kNoTechnique;
    std::unique_ptr<SBatchState> m_batch;
    std::unique_ptr<SImmediateResources> m_immediate;
    std::unique_ptr<SWarmUpResources> m_warmUp;
    std::vector<boost::intrusive_ptr<IBuffer>> m_temporaryBuffers;

    std::vector<STargetEntry> m_targets;
    std::vector<SClearRenderStates> m_clears;
    boost::intrusive_ptr<IRenderTarget> m_boundTarget;
    std::array<SScreen, kScreenCount> m_screens;
    int m_currentScreen = 0;
    int m_lastPresentedScreen = 0;
    SFrameCounters m_frameCounters;

    boost::intrusive_ptr<CLight> m_defaultLight;
    std::vector<uint16_t> m_declaredGlobals;
    uint16_t m_firstLightId = kNoParameter;
    uint16_t m_dynamicLightCount = 0;
    uint16_t m_ambientLightId = kNoParameter;
    uint16_t m_colorMatrixId = kNoParameter;
    uint16_t m_firstFogId = kNoParameter;
    uint16_t m_firstFramebufferId = kNoParameter;
};

/// Switches a driver option on or off for the length of a scope: one of kPerThreadDriverOptions for the calling thread
/// alone, any other for every thread.
class CScopedDriverOption
{
public:
    CScopedDriverOption(IVideoDriver& driver, E_DRIVER_OPTION option, bool enable)
        : m_driver(driver), m_sharedOption(option & ~kPerThreadDriverOptions),
          m_wasEnabled(driver.hasOption(m_sharedOption)),
          m_threadOption(driver.m_options.scope(option & kPerThreadDriverOptions, enable))
    {
        if (m_sharedOption)
            driver.setOption(m_sharedOption, enable);
    }

    ~CScopedDriverOption()
    {
        if (m_sharedOption)
            m_driver.setOption(m_sharedOption, m_wasEnabled);
    }

    CScopedDriverOption(const CScopedDriverOption&) = delete;
    CScopedDriverOption& operator=(const CScopedDriverOption&) = delete;

private:
    IVideoDriver& m_driver;
    uint32_t m_sharedOption;
    bool m_wasEnabled;
    core::CThreadScopedOptions::CScope m_threadOption;
};

}  // namespace ombrel::video
