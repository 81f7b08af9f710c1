#include "ombrel/video/IVideoDriver.h"

#include "ombrel/IDevice.h"
#include "ombrel/Log.h"
#include "ombrel/core/ProcessBuffer.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/IVideoDriverState.h"
#include "ombrel/video/material/CLight.h"
#include "ombrel/video/shader/IShaderManager.h"

#include <utility>

namespace ombrel::video
{
namespace
{

constexpr std::string_view kGlobalPrefix = "global_";
constexpr SColor kDefaultFogColor = SColor::fromPacked(0xFF8000FF);

/// Fills the dynamic-light slots that no light node has taken.
boost::intrusive_ptr<CLight> createDarkLight()
{
    const auto light = CLight::create();
    light->type = ELT_AMBIENT;
    light->ambientColor = light->diffuseColor = light->specularColor = SColorf(0, 0, 0, 0);
    light->radius = light->innerConeAngle = light->outerConeAngle = light->falloff = 0.0f;
    light->castShadows = false;
    return light;
}

void writeRenderState(io::IAttributes& out, const detail::driver::SRenderState& state)
{
    out.addBool("RedMask", state.redMask);
    out.addBool("GreenMask", state.greenMask);
    out.addBool("BlueMask", state.blueMask);
    out.addBool("AlphaMask", state.alphaMask);
    out.addColor("ClearColor", state.clearColor);
    out.addFloat("DepthRangeNear", state.depthRangeNear);
    out.addFloat("DepthRangeFar", state.depthRangeFar);
    out.addFloat("ClearDepth", state.clearDepth);
    out.addBool("DitherEnable", state.dither);
    out.addBool("ScissorEnable", state.scissorTest);
    out.addRect("Scissor", state.scissor);
    out.addInt("StencilMask", state.stencilWriteMask);
    out.addInt("ClearStencil", state.clearStencil);
}

}  // namespace

IVideoDriver::IVideoDriver(IDevice* device, std::unique_ptr<IShaderManager> shaderManager, IVideoDriver* shareWith)
    : m_device(device), m_shaderManager(std::move(shaderManager)), m_batch(std::make_unique<SBatchState>()),
      m_defaultLight(shareWith ? shareWith->m_defaultLight : createDarkLight())
{
    if (shareWith)
    {
        m_managers = shareWith->m_managers;
    }
    else
    {
        m_ownedManagers = std::make_unique<SOwnedManagers>(*this);
        m_managers = {&m_ownedManagers->materialRenderers, &m_ownedManagers->textures, &m_ownedManagers->lookupTables,
                      &m_ownedManagers->globalParameters};
    }
    m_shaderManager->init(this, true);
}

IVideoDriver::~IVideoDriver() = default;

void IVideoDriver::initialize(const boost::intrusive_ptr<IFramebuffer>& framebuffer,
                              const SDriverCapabilities& capabilities)
{
    m_capabilities = capabilities;
    setOption(EDO_TEXTURE_WARM_UP, hasFeature(E_DRIVER_FEATURE::TextureWarmUp));
    setOption(EDO_MATERIAL_WARM_UP, hasFeature(E_DRIVER_FEATURE::MaterialWarmUp));
    declareGlobalParameters();
    m_screens[0].framebuffer = framebuffer;
    pushRenderTarget(framebuffer);
}

void IVideoDriver::shutdown()
{
    // What is still in the batch is dropped, not drawn.
    m_inScene = false;
    dropBatchHandler();
    m_batch = std::make_unique<SBatchState>();
    setPassMaterial(nullptr, kNoTechnique, nullptr);

    m_targets.clear();
    m_boundTarget = nullptr;
    m_screens = {};
    m_warmUp = nullptr;
    m_immediate = nullptr;
    m_temporaryBuffers.clear();
    releaseGlobalParameters();
    if (m_ownedManagers)
        m_managers.textures->unbindAll();
    m_shaderManager->onDriverShutdown();

    // Shaders and textures call the implementation while they die.
    m_shaderManager->releaseUnusedBindings();
    m_defaultLight = nullptr;
    m_ownedManagers = nullptr;
    m_shaderManager = nullptr;
    m_managers = {};
}

void IVideoDriver::releaseResources()
{
    setMaterial(nullptr);
    if (C2DDriver* driver2D = get2DDriver())
        driver2D->flush();
    m_shaderManager->releaseUnusedBindings();
    m_managers.materialRenderers->releaseUnusedScratchMaterials();
    m_managers.materialRenderers->releaseUnusedDefaultMaterials();
    m_managers.materialRenderers->removeAll();
    m_shaderManager->removeUnused();
    m_managers.lookupTables->removeAll();
}

C2DDriver* IVideoDriver::get2DDriver() const
{
    return m_device->get2DDriver();
}

uint32_t IVideoDriver::getFrameCounter() const
{
    return m_device->getFrameCounter();
}

void IVideoDriver::setMaxTextureSize(const core::dimension2d<int>& size)
{
    m_capabilities.maxTextureWidth = static_cast<uint32_t>(size.Width);
    m_capabilities.maxTextureHeight = static_cast<uint32_t>(size.Height);
}

uint32_t IVideoDriver::setOption(uint32_t mask, bool enable)
{
    if (!enable && hasOption(mask & EDO_BATCHING))
        flushOpenBatch();
    return m_options.setShared(mask, enable);
}

void IVideoDriver::declareGlobalParameters()
{
    CGlobalMaterialParameterManager& globals = *m_managers.globalParameters;
    const auto declare = [&](uint16_t& firstId, const std::string& name, E_SHADER_PARAMETER_TYPE type,
                             E_SHADER_PARAMETER_VALUE_TYPE valueType, uint8_t light = SShaderParameterDef::kNoUnit) {
        const auto [id, created] = globals.addParameter(name, type, valueType, 1, light);
        globals.addUse(id);
        m_declaredGlobals.push_back(id);
        firstId = std::min(firstId, id);
        return created ? id : kNoParameter;  // a default goes only to a parameter that is new
    };

    for (uint8_t i = 0; i < m_capabilities.maxDynamicLights; ++i)
        globals.setParameter(declare(m_firstLightId, "DynamicLight" + std::to_string(i), ESPT_LIGHT, ESPVT_LIGHT, i),
                             m_defaultLight);
    declare(m_ambientLightId, "SceneAmbientLight", ESPT_SCENE_AMBIENT_LIGHT, ESPVT_COLORF);
    declare(m_colorMatrixId, "ColorMatrix", ESPT_COLOR_MATRIX, ESPVT_FLOAT4X4);
    for (uint32_t i = 0; i < kFogSetCount; ++i)
    {
        const std::string set = std::to_string(i);
        globals.setParameter(declare(m_firstFogId, "FogColor" + set, ESPT_FOG_COLOR, ESPVT_COLOR), kDefaultFogColor);
        globals.setParameter(declare(m_firstFogId, "FogDensity" + set, ESPT_FOG_DENSITY, ESPVT_FLOAT), 1.0f);
        globals.setParameter(declare(m_firstFogId, "FogStartEnd" + set, ESPT_FOG_START_END, ESPVT_FLOAT3),
                             core::vector3d<float>(0, 1, 1));
    }
    for (uint32_t i = 0; i < m_capabilities.framebufferSamplerPairs; ++i)
    {
        const std::string pair = std::to_string(i);
        declare(m_firstFramebufferId, "FramebufferColor" + pair, ESPT_FRAMEBUFFER_COLOR, ESPVT_SAMPLER_2D);
        declare(m_firstFramebufferId, "FramebufferDepth" + pair, ESPT_FRAMEBUFFER_DEPTH, ESPVT_SAMPLER_2D);
    }
}

void IVideoDriver::releaseGlobalParameters()
{
    for (uint16_t id : std::exchange(m_declaredGlobals, {}))
        m_managers.globalParameters->removeUse(id);
    if (m_ownedManagers)
        m_managers.globalParameters->dropUnusedParameters();
}

uint16_t IVideoDriver::getGlobalParameterId(const IShader& shader, uint32_t stage, uint16_t index, uint32_t lightCount)
{
    const SShaderParameterDef& def = shader.getParameters(static_cast<E_SHADER_STAGE>(stage))[index];
    const uint32_t element = def.unit == SShaderParameterDef::kNoUnit ? 0 : def.unit;
    const auto member = [](uint16_t firstId, uint32_t number, uint32_t count, uint32_t stride, int offset) {
        return number < count ? static_cast<uint16_t>(firstId + number * stride + offset) : kNoParameter;
    };

    if (isLightOrLightPart(def.type))
    {
        const uint32_t number = static_cast<uint8_t>(def.unit - shader.getFirstLightNumber());
        if (number >= lightCount)
            return member(m_firstLightId, number - lightCount, m_capabilities.maxDynamicLights, 1, 0);
        logWithHint(def.name.c_str(),
                    "binding dynamic light with ID value less than IDs of lights in material instance", ELL_WARNING);
        return m_firstLightId;
    }
    if (def.type == ESPT_SCENE_AMBIENT_LIGHT)
        return m_ambientLightId;
    if (def.type == ESPT_COLOR_MATRIX)
        return m_colorMatrixId;
    if (def.type >= ESPT_FOG_COLOR && def.type <= ESPT_FOG_START_END)
        return member(m_firstFogId, element, kFogSetCount, 3, def.type - ESPT_FOG_COLOR);
    if (def.type == ESPT_FRAMEBUFFER_COLOR || def.type == ESPT_FRAMEBUFFER_DEPTH)
        return member(m_firstFramebufferId, element, m_capabilities.framebufferSamplerPairs, 2,
                      def.type - ESPT_FRAMEBUFFER_COLOR);

    const std::string_view name = def.name.c_str();
    if (!name.starts_with(kGlobalPrefix))
        return kNoParameter;
    return m_managers.globalParameters
        ->addParameter(name.substr(kGlobalPrefix.size()), def.type, def.valueType, def.arraySize, def.unit)
        .id;
}

void IVideoDriver::resetDynamicLights()
{
    flushOpenBatch();
    for (uint16_t i = 0; i < m_dynamicLightCount; ++i)
        m_managers.globalParameters->setParameter(m_firstLightId + i, m_defaultLight);
    m_dynamicLightCount = 0;
}

uint16_t IVideoDriver::addDynamicLight(const boost::intrusive_ptr<CLight>& light)
{
    if (m_dynamicLightCount < m_capabilities.maxDynamicLights)
        m_managers.globalParameters->setParameter(m_firstLightId + m_dynamicLightCount++, light);
    return m_dynamicLightCount;
}

void IVideoDriver::warmUpTexture(const TexturePtr& texture)
{
    static constexpr const char* kParameters[] = {"texture1d", "texture2d", "texture3d", "textureCube", "textureRect"};
    const auto type = static_cast<uint8_t>(texture->getType());
    if (type >= std::size(kParameters))
        return;
    // The options are the drawing thread's, which switches them while it draws, so only it reads them.
    if (!isDrawingThread())
        return postGraphicsTask([texture] { texture->getDriver().warmUpTexture(texture); });
    // A texture that a draw binds is about to be used anyway.
    if (!hasOption(EDO_TEXTURE_WARM_UP) || m_drawing || m_applyingClears)
        return;

    const MaterialPtr material = m_managers.materialRenderers->createBuiltInMaterial(EMT_FORCE_COMMIT_TEXTURE);
    if (!material || !material->setTechnique(type) || !material->setParameter(kParameters[type], texture))
        return;
    if (!m_warmUp)
    {
        constexpr uint32_t kSize = sizeof(core::vector3d<float>);
        m_warmUp = std::make_unique<SWarmUpResources>(SWarmUpResources{CVertexStreams::allocate(0)});
        m_warmUp->point->setStreams(createBuffer({.size = kSize, .ownedData = memory::allocateBlock(kSize)}));
        m_warmUp->point->setVertexCount(1);
    }

    const MaterialPtr previous = m_drawMaterial;
    const AttributeMapPtr previousMap = m_drawAttributeMap;
    const uint8_t previousTechnique = m_drawTechnique;
    const detail::renderpass::SRenderState previousState = m_passState;
    const bool stateWasEdited = m_forcePassStateReload;

    applyPass(material, type, nullptr);
    drawNow(*m_warmUp->point, CPrimitiveStream::ofVertices(EPT_POINTS, 0, 1), nullptr);

    if (previous)
        applyPass(previous, previousTechnique, previousMap);
    else
        setPassMaterial(nullptr, kNoTechnique, nullptr);
    m_passState = previousState;
    m_passStateChanged = true;
    m_forcePassStateReload = stateWasEdited;
}

void IVideoDriver::warmUpMaterial(const MaterialPtr& material)
{
    if (!material || !hasFeature(E_DRIVER_FEATURE::MaterialWarmUp) || getDriverType() == EDT_NULL)
        return;
    if (!isDrawingThread())
    {
        // The loader goes on setting the material up, so the drawing thread works through the techniques of a copy.
        return postGraphicsTask([copy = material->clone()] {
            if (IVideoDriver* driver = copy->getRenderer()->getDriver())
                driver->warmUpMaterial(copy);
        });
    }
    if (!hasOption(EDO_MATERIAL_WARM_UP))
        return;

    const CScopedDriverOption noBatching(*this, EDO_BATCHING, false);
    const uint8_t technique = material->getRequestedTechnique();
    const int techniqueMapIndex = std::exchange(m_techniqueMapIndex, -1);
    for (uint8_t t = 0; t < material->getRenderer()->getTechniqueCount(); ++t)
    {
        material->setTechnique(t);
        setMaterial(material);
        drawTriangle3D({}, SColor(), true);
    }
    setMaterial(nullptr);
    material->setTechnique(technique);
    m_techniqueMapIndex = techniqueMapIndex;
}

std::unique_ptr<CDriverBinding> IVideoDriver::createTemporaryVertexBinding()
{
    return std::make_unique<CDriverBinding>(this);
}

E_VERTEX_STORAGE_RESULT IVideoDriver::bindTemporaryVertexData(uint32_t vertexCount, uint32_t attributeMask,
                                                              CVertexStreams& streams,
                                                              std::unique_ptr<CDriverBinding>& binding,
                                                              E_BUFFER_USAGE usage, uint8_t hostBufferCount,
                                                              bool wantClientCopy)
{
    if (!binding)
        binding = createTemporaryVertexBinding();
    return binding->allocate(vertexCount, attributeMask, streams, usage, hostBufferCount, wantClientCopy);
}

E_VERTEX_STORAGE_RESULT IVideoDriver::allocateTemporaryVertexData(E_VERTEX_STORAGE mode, uint32_t first, uint32_t end,
                                                                  uint32_t attributeMask, CVertexStreams& streams,
                                                                  CDriverBinding* binding)
{
    IBindingSource* source = binding ? binding->getSource() : nullptr;
    if (mode == E_VERTEX_STORAGE::Binding)
    {
        if (!source)
            return binding ? binding->reuse(end - first, attributeMask, streams) : E_VERTEX_STORAGE_RESULT::NoStorage;
        binding->reset();
        const IBindingSource::SLocation place = source->locateSegment(binding->getSegmentId());
        const uint32_t stride = place.streams->getStream(EVA_POSITION).stride;
        streams.setStreamsFrom(*place.streams, attributeMask,
                               static_cast<int32_t>((place.firstVertex - first) * stride));
        return E_VERTEX_STORAGE_RESULT::ReadyInPlace;
    }

    if (source)
        return E_VERTEX_STORAGE_RESULT::NoStorage;
    const uint16_t stride = end > first ? computeStreamLayout(streams, attributeMask) : 0;
    const uint32_t size = (end - first) * stride;
    void* block = size != 0 ? core::allocProcessBuffer(size) : nullptr;
    if (!block)
        return E_VERTEX_STORAGE_RESULT::Failed;

    if (m_temporaryBuffers.empty())
        m_temporaryBuffers.push_back(createBuffer({.usage = E_BUFFER_USAGE::None}));
    m_temporaryBuffers.back()->reset(size, block);
    assignStreamBuffer(streams, attributeMask, m_temporaryBuffers.back(), stride);
    m_temporaryBuffers.pop_back();
    return E_VERTEX_STORAGE_RESULT::Ready;
}

void IVideoDriver::releaseTemporaryVertexData(E_VERTEX_STORAGE mode, CVertexStreams* streams, uint32_t attributeMask,
                                              CDriverBinding* binding)
{
    if (mode == E_VERTEX_STORAGE::Binding)
    {
        if (binding)
            binding->release(streams, attributeMask);
    }
    else if (auto buffer = streams ? takeStreamBuffer(*streams, attributeMask) : nullptr)
    {
        core::releaseProcessBuffer(buffer->getClientData());
        buffer->reset(0, nullptr);
        m_temporaryBuffers.push_back(std::move(buffer));
    }
}

void IVideoDriver::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    std::vector<const char*> mapNames;
    for (const std::string& name : m_managers.materialRenderers->getTechniqueMaps().mapNames)
        mapNames.push_back(name.c_str());
    const int selectedMap = m_techniqueMapIndex >= 0 ? m_techniqueMapIndex : static_cast<int>(mapNames.size());
    mapNames.insert(mapNames.end(), {"(none)", nullptr});
    out->addEnum("Material Technique Map", selectedMap, mapNames.data());

    out->pushContext("Global parameters");
    const bool valuesOnly = options && (options->mode & io::SAttributeExchangeOptions::kWithRenderAttributes);
    m_managers.globalParameters->writeAttributes(*out, valuesOnly);
    out->popContext();

    out->pushContext("Render states");
    writeRenderState(*out, m_renderState);
    out->popContext();

    out->pushContext("Matrices");
    out->addMatrix("Projection", m_transforms[ETS_PROJECTION]);
    out->addMatrix("View", m_transforms[ETS_VIEW]);
    out->addMatrix("World 0", m_transforms[ETS_WORLD]);
    out->popContext();
}

}  // namespace ombrel::video
