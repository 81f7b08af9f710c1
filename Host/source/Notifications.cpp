/*
 * Keeps the scheduled local notifications in memory, in the order they were added, behind one
 * mutex. The run loop takes the due ones on each turn and hands them to the delegate.
 */
#include "host/Notifications.h"

#include "host/Clock.h"
#include "host/RunLoop.h"

#include <algorithm>
#include <mutex>

namespace host
{
namespace
{

constinit std::mutex g_mutex;
constinit std::vector<LocalNotification> g_scheduled;

}  // namespace

void ScheduleLocalNotification(LocalNotification notification)
{
    const std::scoped_lock lock(g_mutex);
    g_scheduled.push_back(std::move(notification));
}

void CancelAllLocalNotifications()
{
    const std::scoped_lock lock(g_mutex);
    g_scheduled.clear();
}

std::vector<LocalNotification> ScheduledLocalNotifications()
{
    const std::scoped_lock lock(g_mutex);
    return g_scheduled;
}

std::vector<LocalNotification> TakeDueLocalNotifications()
{
    // The time is read once, so that copying and erasing agree. Otherwise an entry falling due
    // between them would be erased without being returned.
    const auto isDue = [now = CalendarSeconds()](const LocalNotification& entry) { return entry.fireTime <= now; };
    const std::scoped_lock lock(g_mutex);
    std::vector<LocalNotification> due;
    std::ranges::copy_if(g_scheduled, std::back_inserter(due), isDue);
    std::erase_if(g_scheduled, isDue);
    return due;
}

void RegisterForRemoteNotifications()
{
    // The failure is posted, so the delegate hears of it in a run loop turn and not inside this
    // call.
    RunLoop::Main().PostToDelegate([](ApplicationDelegate& delegate) {
        delegate.applicationDidFailToRegisterForRemoteNotifications("this machine has no push service");
    });
}

}  // namespace host
