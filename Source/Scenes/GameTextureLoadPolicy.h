#pragma once

#include "ombrel/video/texture/ITextureResidencyPolicy.h"

namespace ombrel::video
{
class CTextureManager;
}

/// How the game loads its textures: without the top mip levels that `g_textureMipSkip` names, and always on the
/// calling thread, so that a loading step has its textures when it ends. Everything else is the engine's.
class GameTextureLoadPolicy : public ombrel::video::ITextureResidencyPolicy
{
public:
    /// Sets `g_textureMipSkip` from the device profile's "mip_count_to_skip".
    GameTextureLoadPolicy(uint32_t budgetBytes, ombrel::video::CTextureManager& manager);

    /// Replaces the manager's policy with the game's; once, at the game's first frame.
    static void Install(ombrel::video::CTextureManager& manager);

    uint32_t levelsToSkip(const ombrel::video::ITexture&) const override;
    bool allowsPlaceholder(const ombrel::video::ITexture&) const override { return false; }
};
