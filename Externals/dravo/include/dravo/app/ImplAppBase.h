#pragma once

#include "dravo/app/SessionStatistics.h"
#include "dravo/event/Macro.h"
#include "dravo/thread/Thread.h"

#include <memory>
#include <string>

namespace dravo
{

class App;
class ImplAppBase;

/// A file server over the home folder. Nothing in the game starts it.
class FtpThread : public Thread
{
public:
    FtpThread(ImplAppBase& owner, std::string root) : Thread("ftp"), m_owner(owner), m_root(std::move(root)) {}

    bool IsRunning() const { return m_running; }
    const std::string& GetRoot() const { return m_root; }

private:
    [[maybe_unused]] ImplAppBase& m_owner;  ///< the platform part that made it
    bool m_running = false;
    std::string m_root;
};

/// The platform's services to the application, with the answers of a platform that offers none.
class ImplAppBase
{
public:
    explicit ImplAppBase(App& app);
    virtual ~ImplAppBase();

    /// Keeps the statistics, and drops a macro that has played its last line.
    void Update();
    /// Replaces the macro being played.
    void PlayMacro(const std::string& fileName, unsigned location);
    Macro* GetMacro() const { return m_macro.get(); }

    virtual void Present(int /*screen*/) {}
    virtual bool OnOrientationChanged(int /*orientation*/) { return true; }

    virtual bool ShowBanner(int /*position*/) { return true; }
    virtual bool HideBanner() { return true; }
    virtual bool ShowFreeCash(int /*language*/) { return true; }
    virtual bool PlayMovie(const std::string& /*file*/) { return true; }
    virtual bool QZXLaunch(int /*language*/, const std::string& /*version*/) { return true; }
    virtual bool OpenURL(const std::string& /*url*/) { return true; }
    virtual void PushToMyself(const std::string& /*title*/, const std::string& /*message*/,
                              const std::string& /*action*/, int /*delaySeconds*/)
    {
    }
    virtual void WelcomeScreenLaunch(int /*language*/) {}
    virtual void WelcomeScreenClose() {}
    virtual bool WSSetup() { return false; }

    virtual void SetKeyboardText(int /*textId*/, const std::string& /*text*/) {}
    virtual std::string GetKeyboardText() const { return {}; }

    virtual std::string GetPlatformString() const { return "null"; }
    virtual std::string GetManufacturer() const { return "UnimplementedMan"; }
    virtual std::string GetSystemVersion() const { return "UnimplementedFw"; }
    virtual int GetCoreCount() const { return 0; }
    virtual float GetFreeDiskSpace() const { return -1.0f; }  ///< KiB
    virtual float GetCpuFrequency() const { return -1.0f; }   ///< MHz
    virtual float GetTotalMemory() const { return -1.0f; }    ///< MiB
    virtual float GetFreeMemory() const { return -1.0f; }     ///< MiB

protected:
    App& m_app;

private:
    SessionStatistics m_statistics;
    std::unique_ptr<Macro> m_macro;
    FtpThread m_ftpThread;
};

}  // namespace dravo
