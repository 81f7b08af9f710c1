#include "Online/CAdLinkHandler.h"

#include <utility>

// With no network no advertisement is shown, so no link leaves a command.

int32_t CAdLinkHandler::takePendingCommand()
{
    return std::exchange(m_pendingCommand, 0);
}
