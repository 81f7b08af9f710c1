#pragma once

#include <cstdint>

/// Rendering layers that the game's scene manager gives a meaning of its own. The engine draws its solid list from
/// the higher layer down; the circuits put their buildings on layer 1 and their trees on layer -1.
namespace GameRenderLayer
{
/// Solid nodes on this layer or above stand in front of the road and the scenery, and hide what lies behind them:
/// the scene manager draws them before the road, so that the depth test throws the hidden pixels away unshaded.
inline constexpr int32_t InFront = 2;
}  // namespace GameRenderLayer
