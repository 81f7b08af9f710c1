/*
 * Makes the latest message manager findable, restarts its refresh period and retry count, and
 * passes message texts to the menu's pop-up, with a flag set until that closes.
 */
#include "Online/CMessageManager.h"

#include "Profile/ProfileHooks.h"

// With no messaging service the inbox stays empty: the periodic read has nothing to ask.

namespace
{

CMessageManager* g_messageManager = nullptr;

}  // namespace

CMessageManager::CMessageManager()
{
    g_messageManager = this;
}

CMessageManager::~CMessageManager()
{
    // A newer instance may have taken the pointer over, and must stay findable.
    if (g_messageManager == this)
        g_messageManager = nullptr;
}

CMessageManager* CMessageManager::FindInstance()
{
    return g_messageManager;
}

void CMessageManager::update(int32_t dtMs)
{
    m_elapsed += dtMs;
    if (m_elapsed >= m_refreshPeriod)
    {
        m_elapsed = 0;
        m_retryCount = 0;
    }
}

void CMessageManager::retrieveMessagesOnce()
{
    ++m_retryCount;
}

void CMessageManager::showMessagePopup(const std::string& message)
{
    m_returnToStart = true;
    ProfileMenuHooks::Get().ShowMessagePopup(message);
}

void CMessageManager::onPopupClosed()
{
    m_returnToStart = false;
}
