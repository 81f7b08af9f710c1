#pragma once

#include "Profile/MenuListener.h"

/// Decides where advertisements and offers appear, screen by screen. The application creates the one instance; it
/// starts once the online services have an offer address.
class CAdPointCutManager
{
public:
    CAdPointCutManager();
    virtual ~CAdPointCutManager();
    CAdPointCutManager(const CAdPointCutManager&) = delete;
    CAdPointCutManager& operator=(const CAdPointCutManager&) = delete;

    /// Null while there is none.
    static CAdPointCutManager* FindInstance();

    void start();
    bool isStarted() const { return m_started; }
    void refresh();
    void update();
    /// Banner and interstitial decisions for a change of screen.
    void onMenuChanged(int oldMenu, int newMenu);
    void hideBanner();
    void pause() {}
    void onInterstitialOpened();
    void onInterstitialClosed();
    /// The currency bar's listener, told about credited ad rewards.
    void setRewardListener(MenuListener listener) { m_rewardListener = std::move(listener); }

private:
    bool m_started = false;
    bool m_bannerShown = false;
    MenuListener m_rewardListener;
};
