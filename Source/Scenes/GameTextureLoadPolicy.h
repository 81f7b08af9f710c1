#pragma once

#include "ombrel/video/texture/ITextureResidencyPolicy.h"

namespace ombrel::video
{
class CTextureManager;
}

/// How the game loads its textures: without the top mip levels that the device profile skips, and always on the
/// calling thread, so that a loading step has its textures when it ends. Everything else is the engine's.
class GameTextureLoadPolicy : public ombrel::video::ITextureResidencyPolicy
{
public:
    /// Reads "mip_count_to_skip" once.
    GameTextureLoadPolicy(uint32_t budgetBytes, ombrel::video::CTextureManager& manager);

    /// Replaces the manager's policy with the game's; once, at the game's first frame.
    static void Install(ombrel::video::CTextureManager& manager);

    uint32_t levelsToSkip(const ombrel::video::ITexture&) const override { return m_levelsToSkip; }
    bool allowsPlaceholder(const ombrel::video::ITexture&) const override { return false; }

private:
    uint32_t m_levelsToSkip = 0;
};
