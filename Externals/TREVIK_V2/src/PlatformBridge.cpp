#include "trevik/PlatformBridge.h"

#include "trevik/TrackingManager.h"

#include <host/Log.h>

namespace trevik
{

void PlatformBridge::OnLaunched()
{
    host::Log(host::LogLevel::Debug, kLibraryName, "didFinishLaunchingNotificationReceived");
    TrackingManager::GetInstance();
}

void PlatformBridge::OnBackground()
{
    host::Log(host::LogLevel::Debug, kLibraryName, "enterBackgroundNotificationReceived");
    TrackingManager::GetInstance().OnPause();
}

void PlatformBridge::OnForeground()
{
    host::Log(host::LogLevel::Debug, kLibraryName, "enterForegroundNotificationReceived");
    TrackingManager::GetInstance().OnResume();
}

}  // namespace trevik
