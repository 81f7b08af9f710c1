#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host
{

struct Alert
{
    std::string title;
    std::string message;
    std::vector<std::string> buttons;         ///< dismissing the alert counts as the first
    std::function<void(int index)> onButton;  ///< called on the run loop's thread
};

/// Shown as a message box in the run loop's next turn. Without a visible window it waits for `AnswerAlert`.
/// Safe on any thread.
void ShowAlert(Alert alert);

/// The unanswered alerts, oldest first.
std::vector<Alert> PendingAlerts();

/// Presses a button of the oldest; false when there is none.
bool AnswerAlert(int buttonIndex);

/// Opens an http, https or mailto address in the user's own program; false for anything else.
/// Without a visible window it is only logged.
bool OpenUrl(const std::string& url);

/// Replaces what `OpenUrl` does with an address that it accepts, so that tests see what would open; an empty function
/// puts the desktop's browser back.
void SetUrlOpener(std::function<bool(const std::string& url)> opener);

}  // namespace host
