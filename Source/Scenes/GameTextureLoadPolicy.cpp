/*
 * Sets how many top mip levels the game's textures leave out: the constructor stores the profile's
 * number, and levelsToSkip gives it back for every texture alike.
 */
#include "Scenes/GameTextureLoadPolicy.h"

#include "Data/CCustomColladaFactory.h"
#include "GameOptions/GameOptions.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <algorithm>

GameTextureLoadPolicy::GameTextureLoadPolicy(uint32_t budgetBytes, ombrel::video::CTextureManager& manager)
    : ITextureResidencyPolicy(budgetBytes, manager)
{
    g_textureMipSkip.setShared(GameOptions::GetIntValue("mip_count_to_skip", 0));
}

uint32_t GameTextureLoadPolicy::levelsToSkip(const ombrel::video::ITexture&) const
{
    // A negative setting counts as 0: converted without the clamp, -1 would become 4294967295
    // levels.
    return static_cast<uint32_t>(std::max(g_textureMipSkip.get(), 0));
}

void GameTextureLoadPolicy::Install(ombrel::video::CTextureManager& manager)
{
    manager.setResidencyPolicyProvider(new ombrel::video::ITextureResidencyPolicyProvider(
        new GameTextureLoadPolicy(ombrel::video::CTextureManager::kDefaultBudgetBytes, manager)));
}
