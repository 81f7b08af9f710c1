#pragma once

#include "App/Core/OwnedSingleton.h"

#include <cstdint>

/// Follows the links of advertisements and offers into the game: a link may leave a command for the menus.
class CAdLinkHandler : public OwnedSingleton<CAdLinkHandler>
{
public:
    /// The command that the last link left, or 0; it is taken only once.
    int32_t takePendingCommand();

private:
    int32_t m_pendingCommand = 0;
};
