/*
 * Builds a table, indexed by slot, that gives the renderer a material, its technique numbers and
 * its parameter ids. The constructor walks the static lists below: it constructs each effect from
 * one effect file and registers the named techniques in their slots. Names are resolved to numbers
 * there once, so drawing code can work with ids. Lookups fall back to the first entry, which
 * therefore has to hold a usable material.
 */
#include "swfplayer/render/TechniqueTable.h"

#include "ombrel/collada/CColladaDatabase.h"
#include "swfplayer/core/io/Log.h"

#include <string>

namespace swfplayer
{

using namespace ombrel::video;

namespace
{

constexpr const char* kEffectFile = "swfplayer_effects.bdae";

struct NamedTechnique
{
    TechniqueSlot slot;
    const char* name;
};

// Several slots may share a technique name; each still gets a material of its own, so parameters
// set for one do not show up in another.
constexpr NamedTechnique kShapeTechniques[] = {
    {TechniqueSlot::Default, "default"}, {TechniqueSlot::Normal, "default"},  {TechniqueSlot::Multiply, "multiply"},
    {TechniqueSlot::Screen, "screen"},   {TechniqueSlot::Overlay, "overlay"}, {TechniqueSlot::Mask, "default"},
    {TechniqueSlot::Debug, "default"},
};

constexpr NamedTechnique kVideoTechniques[] = {
    {TechniqueSlot::Video, "default"},
    {TechniqueSlot::VideoMultiply, "multiply"},
    {TechniqueSlot::VideoScreen, "screen"},
    {TechniqueSlot::VideoOverlay, "overlay"},
};

constexpr NamedTechnique kPostTechniques[] = {
    {TechniqueSlot::Premultiply, "default_premultiply"},
    {TechniqueSlot::Demultiply, "demultiply"},
    {TechniqueSlot::BlurHorizontal, "blurh"},
    {TechniqueSlot::BlurVertical, "blurv"},
    {TechniqueSlot::ColorMatrix, "color"},
    {TechniqueSlot::Displacement, "displacement"},
    {TechniqueSlot::AlphaMask, "alphamask"},
    {TechniqueSlot::DemultiplyPost, "demultiplypost"},
};

constexpr std::pair<const char*, std::span<const NamedTechnique>> kEffects[] = {
    {"swfplayer-fx", kShapeTechniques},
    {"swfplayer-video-fx", kVideoTechniques},
    {"swfplayer-post-fx", kPostTechniques},
};

// Pairs an id field with the effect's parameter name. A new parameter needs both a field in
// TechniqueEntry and a row here, or its id stays invalid.
constexpr std::pair<uint16_t TechniqueEntry::*, const char*> kNamedParameters[] = {
    {&TechniqueEntry::textureCb, "texture-cb"},
    {&TechniqueEntry::textureCr, "texture-cr"},
    {&TechniqueEntry::textureMap, "texture-map"},
    {&TechniqueEntry::additiveColor, "additive-color"},
    {&TechniqueEntry::blurSize, "blur-size"},
    {&TechniqueEntry::colorMatrix, "color-matrix"},
    {&TechniqueEntry::colorOffsets, "color-matrix2"},
    {&TechniqueEntry::component, "component"},
    {&TechniqueEntry::scale, "scale"},
    {&TechniqueEntry::mapPoint, "map-point"},
    {&TechniqueEntry::mapScale, "map-scale"},
    {&TechniqueEntry::uvMatrix, "uv-matrix"},
};

/// The technique named like `technique` with `suffix` appended, or `technique` itself when the effect has none.
uint8_t findVariant(const CMaterialRenderer& effect, uint8_t technique, const char* suffix)
{
    const uint8_t variant = effect.getTechniqueID(std::string(effect.getTechnique(technique).name.c_str()) + suffix);
    return variant == kInvalidTechnique ? technique : variant;
}

}  // namespace

TechniqueTable::TechniqueTable(IVideoDriver& driver)
{
    ombrel::collada::CColladaDatabase database(kEffectFile);
    for (const auto& [effectName, techniques] : kEffects)
    {
        const Ptr<CMaterialRenderer> effect = database.constructEffect(driver, effectName);
        for (const auto& [slot, name] : techniques)
            registerTechnique(slot, effect, name);
    }
}

void TechniqueTable::registerTechnique(TechniqueSlot slot, const Ptr<CMaterialRenderer>& effect, const char* name)
{
    TechniqueEntry& entry = m_entries[size_t(slot)];
    entry.material = CMaterial::allocate(effect);
    // An unknown technique name is logged, but the entry stays in use with whatever technique the
    // material reports below. Without a material the slot is left empty and lookups give the
    // default entry.
    if (!entry.material || !entry.material->setTechnique(name))
        logMessage("unsupported blend mode technique: %s\n", name);
    if (!entry.material)
        return;

    entry.technique = entry.material->getRequestedTechnique();
    // An effect without the variant yields the plain technique again, so callers can use these
    // numbers without checking.
    entry.splitTechnique = findVariant(*effect, entry.technique, "-split");
    entry.solidTechnique = findVariant(*effect, entry.technique, "-solid");

    entry.texture = effect->getParameterIDByType(ESPT_TEXTURE);
    entry.diffuseColor = effect->getParameterIDByType(ESPT_DIFFUSE_COLOR);
    for (const auto& [id, parameterName] : kNamedParameters)
        entry.*id = effect->getParameterID(parameterName);
}

const TechniqueEntry& TechniqueTable::operator[](TechniqueSlot slot) const
{
    const auto index = static_cast<size_t>(slot);
    // Covers both a number past the end of the table and a gap in it, such as 2, for which no
    // technique is listed.
    return index < m_entries.size() && m_entries[index].material ? m_entries[index] : m_entries.front();
}

void TechniqueTable::clearTextures()
{
    for (const TechniqueEntry& entry : m_entries)
    {
        if (!entry.material)
            continue;
        // The technique may have been switched to a variant since registration, so it is put back
        // before the texture parameters are emptied.
        entry.material->setTechnique(entry.technique);
        for (const uint16_t id : {entry.texture, entry.textureCb, entry.textureCr, entry.textureMap})
            entry.material->setParameter(id, nullptr);
    }
}

}  // namespace swfplayer
