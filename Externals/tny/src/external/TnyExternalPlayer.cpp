/*
 * Owns the process's one external player. A second creation returns null until the first player is
 * destroyed, which also invalidates the pointers handed out.
 */
#include "tny/TnyExternalPlayer.h"

#include "external/IPodPlayer.h"

#include <memory>

namespace tny
{
namespace
{

std::unique_ptr<TnyExternalPlayer> g_player;

}  // namespace

TnyExternalPlayer* TnyExternalPlayer::Create()
{
    if (g_player)
        return nullptr;
    g_player = std::make_unique<IPodPlayer>();
    return g_player.get();
}

void TnyExternalPlayer::Destroy()
{
    g_player.reset();
}

TnyExternalPlayer* TnyExternalPlayer::GetInstance()
{
    return g_player.get();
}

}  // namespace tny
