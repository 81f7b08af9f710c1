#pragma once

#include "dravo/app/App.h"
#include "dravo/app/ImplAppBase.h"
#include "dravo/iphone/UIDeviceHardware.h"

namespace dravo
{

/// The application's platform part: answers from the host, and forwards the rest to the `AppDelegate`.
class App::Impl final : public ImplAppBase
{
public:
    /// Records the start-up properties.
    explicit Impl(App& app);

    /// Opens the window, completes the settings and copies the screen's facts into the application.
    void ApplyCreationSettings(CreationSettings& settings);

    void Present(int screen) override;

    bool ShowBanner(int position) override;
    bool HideBanner() override;
    bool ShowFreeCash(int language) override;
    bool PlayMovie(const std::string& file) override;
    bool QZXLaunch(int language, const std::string& version) override;
    bool OpenURL(const std::string& url) override;
    void PushToMyself(const std::string& title, const std::string& message, const std::string& action,
                      int delaySeconds) override;
    void WelcomeScreenLaunch(int language) override;
    void WelcomeScreenClose() override;
    bool WSSetup() override;

    void SetKeyboardText(int textId, const std::string& text) override;
    std::string GetKeyboardText() const override;

    std::string GetPlatformString() const override { return m_hardware.platformString(); }
    std::string GetManufacturer() const override { return "Apple"; }
    std::string GetSystemVersion() const override;
    int GetCoreCount() const override { return m_hardware.coreNumber(); }
    float GetFreeDiskSpace() const override;
    float GetCpuFrequency() const override;
    float GetTotalMemory() const override;
    float GetFreeMemory() const override;

private:
    UIDeviceHardware m_hardware;
    bool m_bannerShown = false;
};

}  // namespace dravo
