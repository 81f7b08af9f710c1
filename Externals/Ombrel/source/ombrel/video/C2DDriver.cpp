#include "ombrel/video/C2DDriver.h"

#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "ombrel/video/texture/ITexture.h"

namespace ombrel::video
{
namespace
{

constexpr uint8_t kPlainTechnique = 0;
constexpr uint8_t kSplitAlphaTechnique = 1;

}  // namespace

C2DDriver::C2DDriver(boost::intrusive_ptr<IVideoDriver> driver) : m_driver(std::move(driver)) {}

C2DDriver::~C2DDriver() = default;

void C2DDriver::initialize()
{
    CMaterialRendererManager& manager = *m_driver->getMaterialRendererManager();
    const auto createTextured = [&](E_MATERIAL_TYPE type) -> STexturedMaterial {
        const auto material = manager.createBuiltInMaterial(type);
        return {material, material ? material->getRenderer()->getParameterIDByType(ESPT_TEXTURE) : core::kInvalidId};
    };
    m_untextured = manager.createBuiltInMaterial(EMT_UNLIT_NON_TEXTURED_BLEND_NO_DEPTH);
    m_withAlpha = createTextured(EMT_UNLIT_TEXTURED_BLEND_TEXTURE_ALPHA_NO_CULLING_NO_DEPTH);
    m_plain = createTextured(EMT_UNLIT_TEXTURED_BLEND_NO_DEPTH);
    m_initialized = true;
}

boost::intrusive_ptr<CMaterial> C2DDriver::getMaterialForTexture(const TexturePtr& texture, bool useAlphaChannel)
{
    if (!m_initialized)
        initialize();
    if (!texture)
        return m_untextured;
    const STexturedMaterial& textured = useAlphaChannel ? m_withAlpha : m_plain;
    if (textured.material)
        textured.material->setParameter(textured.textureId, texture);
    return textured.material;
}

boost::intrusive_ptr<CMaterial> C2DDriver::prepareMaterial(const TexturePtr& texture, bool useAlphaChannel)
{
    const auto material = getMaterialForTexture(texture, useAlphaChannel);
    if (material)
        material->setTechnique(texture && texture->getLinkedTexture() ? kSplitAlphaTechnique : kPlainTechnique);
    m_driver->setMaterial(material);
    return material;
}

void C2DDriver::draw2DImage(const TexturePtr& texture, const core::vector2d<int>& position,
                            const core::rect<int>& source, const core::rect<int>* clip, SColor color,
                            bool useAlphaChannel)
{
    const core::dimension2d<int> size(std::abs(source.getWidth()), std::abs(source.getHeight()));
    const SColor colors[] = {color, color, color, color};
    draw2DImageRect(texture, {position, size}, source, clip, colors, useAlphaChannel);
}

void C2DDriver::draw2DImageRect(const TexturePtr& texture, const core::rect<int>& destination,
                                const core::rect<int>& source, const core::rect<int>* clip, const SColor* colors,
                                bool useAlphaChannel)
{
    static constexpr SColor kUntinted[] = {kWhite, kWhite, kWhite, kWhite};
    prepareMaterial(texture, useAlphaChannel);
    drawPrepared(destination, source, colors ? colors : kUntinted, clip);
}

void C2DDriver::draw2DRectangle(SColor color, const core::rect<int>& rectangle, const core::rect<int>* clip)
{
    draw2DRectangle(rectangle, color, color, color, color, clip);
}

void C2DDriver::draw2DRectangle(const core::rect<int>& rectangle, SColor topLeft, SColor bottomLeft, SColor topRight,
                                SColor bottomRight, const core::rect<int>* clip)
{
    const SColor colors[] = {topLeft, bottomLeft, bottomRight, topRight};
    draw2DImageRect(nullptr, rectangle, {}, clip, colors);
}

void C2DDriver::drawPrepared(const core::rect<int>& destination, const core::rect<int>& source, const SColor colors[4],
                             const core::rect<int>* clip)
{
    m_driver->draw2DRectangle(destination, source, colors, clip);
}

void C2DDriver::flush()
{
    m_driver->flushOpenBatch();
    for (const STexturedMaterial* textured : {&m_withAlpha, &m_plain})
    {
        if (!textured->material)
            continue;
        textured->material->setParameter(textured->textureId, nullptr);
        textured->material->setTechnique(kPlainTechnique);
    }
}

}  // namespace ombrel::video
