/*
 * Implements a driver whose resources are ordinary counted objects with no device storage behind
 * them. The local classes fill in the hooks of the buffer, texture, framebuffer and shader bases
 * with empty or failing answers, and the driver's create functions hand them out. Shaders take
 * another path: the shader manager makes one for a name it does not know and registers it.
 * Construction runs in a fixed order, from the features through initialize and the options to the
 * immediate resources, and the destructor ends it with shutdown.
 */
#include "ombrel/video/null/CNullDriver.h"

#include "dravo/app/App.h"
#include "ombrel/Log.h"
#include "ombrel/video/DriverFactory.h"
#include "ombrel/video/batching/CShaderBatchingPolicy.h"
#include "ombrel/video/shader/IShaderManager.h"
#include "ombrel/video/target/IMultipleRenderTarget.h"

namespace ombrel::video
{
namespace
{

class CNullBuffer final : public IBuffer
{
public:
    CNullBuffer(IVideoDriver* driver, SBufferDesc desc) : IBuffer(driver, std::move(desc)) {}

    void flushMappedRangeImpl(uint32_t, uint32_t) override {}
    void subDataImpl(uint32_t, uint32_t, void*, uint32_t, uint32_t) override {}
    void updateRangesImpl(const CDirtyRangeSet&, uint32_t, uint32_t) override {}

private:
    void bindImpl(uint32_t, uint32_t) override {}
    void unbindImpl() override {}
    // A mapping yields no memory here, so code that maps a buffer of this driver has to cope with
    // null.
    void* mapImpl(E_BUFFER_MAP_ACCESS, uint32_t, uint32_t, uint32_t) override { return nullptr; }
    void unmapImpl() override {}

    boost::intrusive_ptr<IBuffer> cloneImpl(SBufferDesc desc) override
    {
        // Only the description is handed on; this hook copies no contents.
        return makeCounted<CNullBuffer>(getDriver(), std::move(desc));
    }
};

class CNullTexture final : public ITexture
{
public:
    CNullTexture(const char* name, IVideoDriver& driver, const STextureDesc& desc)
        : ITexture(name ? name : "", driver, desc, desc.format, desc.layout)
    {
    }

private:
    bool bindImpl(uint32_t, uint32_t) override
    {
        // There is nowhere to upload to, so the data is marked clean without a transfer, and the
        // result is still false.
        markDataClean();
        return false;
    }

    bool unbindImpl(uint32_t, uint32_t) override { return false; }
};

class CNullFramebuffer final : public IFramebuffer
{
public:
    CNullFramebuffer(IVideoDriver* driver, const core::dimension2d<int>& size) : IFramebuffer(driver, size) {}

    void bind() override {}
    void unbind() override {}
};

class CNullShader final : public IShader
{
public:
    CNullShader(std::string_view name, IVideoDriver* driver) : IShader(core::kInvalidId, std::string(name), driver)
    {
        // The position is the one vertex attribute that this shader declares.
        m_vertexAttributeMask = attributeMask(EVA_POSITION);
    }
};

class CNullShaderManager final : public IShaderManager
{
public:
    boost::intrusive_ptr<IShader> getShader(std::string_view name) override { return getNullShader(name); }

private:
    boost::intrusive_ptr<IShader> getNullShader(std::string_view name)
    {
        // The qualified name is essential: an unqualified call would go to the override above,
        // which calls this method again, and the recursion would not end.
        boost::intrusive_ptr<IShader> shader = IShaderManager::getShader(name);
        if (!shader)
        {
            // An unknown name does not fail. The new shader starts with an invalid id and is added
            // to the manager, so that later requests for the name can share it.
            shader = makeCounted<CNullShader>(name, getDriver());
            addShader(shader);
        }
        return shader;
    }

    boost::intrusive_ptr<CShaderBatchingPolicy> createBinding(IShader&) override { return nullptr; }
};

}  // namespace

boost::intrusive_ptr<IVideoDriver> createNullDriver(IDevice* device)
{
    return makeCounted<CNullDriver>(device);
}

CNullDriver::CNullDriver(IDevice* device, IVideoDriver* shareWith)
    : IVideoDriver(device, std::make_unique<CNullShaderManager>(), shareWith)
{
    m_name = "NullDriver";
    m_vendorText = "Not available on this driver.";
    // Every driver starts as this one, and names its own renderer once it knows it: at the information level only
    // that name is told.
    log("    Driver : Null", ELL_DEBUG);
    log("    Renderer : NullDriver", ELL_DEBUG);
    if (shareWith)
        m_features = shareWith->getFeatures();

    // The application instance must exist before a driver is made, because its settings are read
    // here. They give the framebuffer its size: a width of 1280 and a height of 720 make it 1280
    // by 720.
    const dravo::CreationSettings& settings = dravo::App::GetInstance()->GetCreationSettings();
    initialize(makeCounted<CNullFramebuffer>(this, core::dimension2d<int>(settings.width, settings.height)),
               shareWith ? shareWith->getCapabilities() : SDriverCapabilities());
    setOption(EDO_TEXTURE_WARM_UP | EDO_MATERIAL_WARM_UP, false);
    createImmediateResources();
}

CNullDriver::~CNullDriver()
{
    // While this destructor runs, virtual calls reach this class's versions at most; a derived
    // driver must release what depends on its own overrides earlier.
    shutdown();
}

bool CNullDriver::endScene()
{
    // The open batch goes first, so that its pending draws still belong to the scene that is about
    // to end.
    flushOpenBatch();
    return endSceneForScreen();
}

boost::intrusive_ptr<IBuffer> CNullDriver::createBuffer(SBufferDesc desc)
{
    return makeCounted<CNullBuffer>(this, std::move(desc));
}

TexturePtr CNullDriver::createTextureImpl(const char* name, const STextureDesc& desc)
{
    return makeCounted<CNullTexture>(name, *this, desc);
}

bool CNullDriver::recreateTextureImpl(ITexture& texture, const STextureDesc& desc)
{
    // The texture object stays the same and only takes a new description, so pointers to it remain
    // valid. Format and layout are used exactly as requested.
    texture.resetDescription(desc, desc.format, desc.layout);
    return true;
}

boost::intrusive_ptr<IFramebuffer> CNullDriver::createFramebuffer(const core::dimension2d<int>& size, uint32_t)
{
    return makeCounted<CNullFramebuffer>(this, size);
}

// Render targets are not available: both create hooks return null, whatever the arguments.
boost::intrusive_ptr<IMultipleRenderTarget> CNullDriver::createRenderTargetImpl(const TexturePtr&, uint8_t,
                                                                                E_ANTIALIASING_SETTING)
{
    return nullptr;
}

boost::intrusive_ptr<IMultipleRenderTarget> CNullDriver::createMultipleRenderTargetImpl(E_ANTIALIASING_SETTING)
{
    return nullptr;
}

}  // namespace ombrel::video
