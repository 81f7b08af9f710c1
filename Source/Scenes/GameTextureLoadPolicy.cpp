#include "Scenes/GameTextureLoadPolicy.h"

#include "GameOptions/GameOptions.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <algorithm>

GameTextureLoadPolicy::GameTextureLoadPolicy(uint32_t budgetBytes, ombrel::video::CTextureManager& manager)
    : ITextureResidencyPolicy(budgetBytes, manager),
      m_levelsToSkip(static_cast<uint32_t>(std::max(GameOptions::GetIntValue("mip_count_to_skip", 0), 0)))
{
}

void GameTextureLoadPolicy::Install(ombrel::video::CTextureManager& manager)
{
    manager.setResidencyPolicyProvider(new ombrel::video::ITextureResidencyPolicyProvider(
        new GameTextureLoadPolicy(ombrel::video::CTextureManager::kDefaultBudgetBytes, manager)));
}
