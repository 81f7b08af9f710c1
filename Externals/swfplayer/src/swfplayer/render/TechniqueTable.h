#pragma once

#include "ombrel/video/material/CMaterial.h"
#include "swfplayer/core/memory/RefCounted.h"

#include <array>

namespace swfplayer
{

/// The numbers up to 14 are those of the blend modes.
enum class TechniqueSlot : uint8_t
{
    Default = 0,
    Normal = 1,
    Multiply = 3,
    Screen = 4,
    Overlay = 13,
    Premultiply = 15,  ///< normal blending into an off-screen target
    Demultiply = 16,   ///< puts an off-screen result back
    BlurHorizontal = 17,
    BlurVertical = 18,
    ColorMatrix = 19,
    Displacement = 20,
    AlphaMask = 21,
    DemultiplyPost = 22,  ///< copies an off-screen result into a bitmap
    Mask = 23,
    Debug = 24,
    Video = 25,
    VideoMultiply = 26,
    VideoScreen = 27,
    VideoOverlay = 28
};

/// A material with the ids of its parameters. Setting one that the effect lacks does nothing.
struct TechniqueEntry
{
    Ptr<ombrel::video::CMaterial> material;
    uint8_t technique = 0;
    uint8_t splitTechnique = 0;  ///< for a texture whose alpha is stored apart
    uint8_t solidTechnique = 0;  ///< for the white texture: the same colour without reading a texel

    uint16_t texture = ombrel::core::kInvalidId;
    uint16_t textureCb = ombrel::core::kInvalidId;
    uint16_t textureCr = ombrel::core::kInvalidId;
    uint16_t textureMap = ombrel::core::kInvalidId;
    uint16_t diffuseColor = ombrel::core::kInvalidId;
    uint16_t additiveColor = ombrel::core::kInvalidId;
    uint16_t blurSize = ombrel::core::kInvalidId;
    uint16_t colorMatrix = ombrel::core::kInvalidId;
    uint16_t colorOffsets = ombrel::core::kInvalidId;
    uint16_t component = ombrel::core::kInvalidId;
    uint16_t scale = ombrel::core::kInvalidId;
    uint16_t mapPoint = ombrel::core::kInvalidId;
    uint16_t mapScale = ombrel::core::kInvalidId;
    uint16_t uvMatrix = ombrel::core::kInvalidId;
};

/// The materials that the player draws with.
class TechniqueTable
{
public:
    /// Loads the effect file.
    explicit TechniqueTable(ombrel::video::IVideoDriver& driver);

    /// A slot without a technique of its own stands for the default one.
    const TechniqueEntry& operator[](TechniqueSlot slot) const;

    void clearTextures();

private:
    void registerTechnique(TechniqueSlot slot, const Ptr<ombrel::video::CMaterialRenderer>& effect, const char* name);

    std::array<TechniqueEntry, size_t(TechniqueSlot::VideoOverlay) + 1> m_entries;
};

}  // namespace swfplayer
