#pragma once

#include "ombrel/core/SIDedCollection.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/EMaterialType.h"
#include "ombrel/video/material/STechniqueMaps.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>

namespace ombrel::video
{
/// Builds renderers from the effects of a scene file; implemented by the scene-file loader.
class IEffectLoader
{
public:
    virtual ~IEffectLoader() = default;

    /// Opens the file once and returns one registered renderer for each name, or null where it has none to give.
    virtual std::vector<boost::intrusive_ptr<CMaterialRenderer>> loadEffects(IVideoDriver& driver, const char* fileName,
                                                                             std::span<const char* const> names) = 0;
};

namespace detail::materialrenderermanager
{
struct SProperties
{
    boost::intrusive_ptr<CMaterial> defaultMaterial;
    boost::intrusive_ptr<CMaterial> scratchMaterial;
};
}  // namespace detail::materialrenderermanager

/// The driver's registry of material renderers, and the place where they are built.
class CMaterialRendererManager
{
public:
    struct SCreationState;

    /// The renderer that stands in for effects that cannot be built.
    static constexpr const char* kPinkWireframeName = "Material PinkWireFrame";

    explicit CMaterialRendererManager(IVideoDriver& driver);
    ~CMaterialRendererManager();

    uint16_t getId(std::string_view name) const { return m_renderers.getId(name); }
    /// Null for an id or name that is not registered.
    const boost::intrusive_ptr<CMaterialRenderer>& getRenderer(uint16_t id) const { return m_renderers.get(id); }
    const boost::intrusive_ptr<CMaterialRenderer>& findRenderer(std::string_view name) const
    {
        return m_renderers.find(name);
    }
    size_t getRendererCount() const { return m_renderers.size(); }
    /// Without `force`, only renderers that nobody else holds go.
    bool remove(uint16_t id, bool force = false);
    unsigned removeAll(bool force = false);

    /// Opens `context` (see SCreationState.h) and answers `core::kInvalidId`. When the name is taken, `exactName`
    /// answers that renderer's id without a context; otherwise letters are appended to the name.
    uint16_t beginMaterialRenderer(std::unique_ptr<SCreationState>& context, const char* name, bool exactName = true);
    /// Builds and registers the renderer, consumes the context and returns the id.
    /// With a technique still open it answers `core::kInvalidId` and leaves the context to the caller.
    uint16_t endMaterialRenderer(std::unique_ptr<SCreationState>& context);
    /// A renderer with the first pass of one technique of `source`, and just the parameters that it uses.
    uint16_t createRendererFromTechnique(const boost::intrusive_ptr<CMaterialRenderer>& source, uint8_t technique,
                                         const std::string& name);
    /// A registered copy of all of `source` under `name`, with its passes' render states as `edit` leaves them.
    /// The renderer of that name when there is one already; null for a null source.
    boost::intrusive_ptr<CMaterialRenderer> createRendererCopy(
        const boost::intrusive_ptr<CMaterialRenderer>& source, const std::string& name,
        const std::function<void(uint8_t technique, detail::renderpass::SRenderState&)>& edit);
    /// `base`, an underscore and ten random letters and digits that no renderer is called yet.
    std::string createUniqueRendererName(std::string_view base) const;
    boost::intrusive_ptr<CMaterialRenderer> getPinkWireframeRenderer(const char* name = kPinkWireframeName);

    /// Says who reads "./DefaultEffects.bdae". A built-in effect that cannot be loaded is drawn as pink wireframe.
    void setEffectLoader(std::unique_ptr<IEffectLoader> loader) { m_effectLoader = std::move(loader); }
    /// Loads all missing built-in renderers when the one asked for is missing.
    uint16_t getBuiltInRendererID(E_MATERIAL_TYPE type);
    boost::intrusive_ptr<CMaterial> createBuiltInMaterial(E_MATERIAL_TYPE type, const char* name = nullptr);

    /// A material of the renderer that all callers share; `reset` puts it back to the defaults.
    boost::intrusive_ptr<CMaterial> getDefaultMaterial(uint16_t id, bool reset = false);
    /// A copy of `material` that lasts until the next call for a material of the same renderer.
    boost::intrusive_ptr<CMaterial> getScratchMaterial(const boost::intrusive_ptr<CMaterial>& material);
    void releaseUnusedScratchMaterials();
    void releaseUnusedDefaultMaterials();

    const STechniqueMaps& getTechniqueMaps() const { return m_techniqueMaps; }
    /// Applies to the renderers registered so far and to those that follow.
    void setTechniqueMaps(STechniqueMaps maps);

private:
    uint16_t registerRenderer(const boost::intrusive_ptr<CMaterialRenderer>& renderer);
    void applyTechniqueMaps(CMaterialRenderer& renderer) const;
    void loadBuiltInRenderers();

    IVideoDriver& m_driver;
    core::detail::SIDedCollection<boost::intrusive_ptr<CMaterialRenderer>, detail::materialrenderermanager::SProperties>
        m_renderers;
    std::mutex m_registrationMutex;  ///< makes "unless the name is taken, insert" one step
    std::array<std::atomic<uint16_t>, EMT_COUNT> m_builtInIds;
    std::unique_ptr<IEffectLoader> m_effectLoader;
    STechniqueMaps m_techniqueMaps;
};

/// The length of the random endings that make the names of copied renderers and batches unique.
constexpr int kUniqueSuffixLength = 10;
}  // namespace ombrel::video
