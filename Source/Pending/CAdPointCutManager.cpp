#include "Online/CAdPointCutManager.h"

// With no network no offer address arrives, so the manager never starts and no advertisement is shown.

namespace
{

CAdPointCutManager* g_adManager = nullptr;

}  // namespace

CAdPointCutManager::CAdPointCutManager()
{
    g_adManager = this;
}

CAdPointCutManager::~CAdPointCutManager()
{
    if (g_adManager == this)
        g_adManager = nullptr;
}

CAdPointCutManager* CAdPointCutManager::FindInstance()
{
    return g_adManager;
}

void CAdPointCutManager::start()
{
    m_started = true;
}

void CAdPointCutManager::refresh() {}

void CAdPointCutManager::update() {}

void CAdPointCutManager::onMenuChanged(int, int) {}

void CAdPointCutManager::hideBanner()
{
    m_bannerShown = false;
}

void CAdPointCutManager::onInterstitialOpened() {}

void CAdPointCutManager::onInterstitialClosed() {}
