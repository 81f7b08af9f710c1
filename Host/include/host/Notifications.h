#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host
{

/// Nested keys are joined with dots, as in "aps.alert.body".
using Payload = std::map<std::string, std::string, std::less<>>;

struct LocalNotification
{
    int64_t fireTime = 0;  ///< calendar seconds
    std::string body;
    std::string action;
    Payload userInfo;
    int badgeNumber = 0;
};

/// The delegate receives it when it falls due. A desktop cannot wake a program, so it lapses at exit.
void ScheduleLocalNotification(LocalNotification notification);
void CancelAllLocalNotifications();
std::vector<LocalNotification> ScheduledLocalNotifications();

/// Removes and answers those whose time has come; the run loop calls it.
std::vector<LocalNotification> TakeDueLocalNotifications();

/// A desktop has no push service: the delegate is told of the failure in the run loop's next turn.
void RegisterForRemoteNotifications();

}  // namespace host
