/*
 * Queues alerts and answers them oldest first, and passes web and mail addresses to the desktop or
 * to an installed opener. Each `ShowAlert` posts one `PresentOldest`, which asks the player in a
 * message box and gives the button to `AnswerAlert`; that removes the alert and runs its callback.
 * Without a visible display an alert waits in the queue until `AnswerAlert` is called.
 */
#include "host/Alerts.h"

#include "host/Log.h"
#include "host/RunLoop.h"
#include "host/Window.h"

#include <SDL.h>
#include <algorithm>
#include <mutex>

namespace host
{
namespace
{

constinit std::mutex g_mutex;
constinit std::vector<Alert> g_pending;
std::function<bool(const std::string&)> g_urlOpener;  // guarded by g_mutex

int AskUser(const Alert& alert)
{
    std::vector<SDL_MessageBoxButtonData> buttons;
    // A button's id is its index in `alert.buttons`, which is the number that `onButton` later
    // receives.
    for (const std::string& text : alert.buttons)
        buttons.push_back({0, static_cast<int>(buttons.size()), text.c_str()});

    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = alert.title.c_str();
    box.message = alert.message.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();

    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0)
        Log(LogLevel::Warning, "host", alert.message);
    // A box closed without a button reports -1, which becomes 0, so it counts as the first button.
    // A box that could not be shown also gives 0.
    return std::max(pressed, 0);
}

void PresentOldest()
{
    const std::vector<Alert> pending = PendingAlerts();
    if (!pending.empty() && HasVisibleDisplay())
        AnswerAlert(AskUser(pending.front()));
}

}  // namespace

void ShowAlert(Alert alert)
{
    Log(LogLevel::Info, "host", "alert: " + alert.message);
    const std::scoped_lock lock(g_mutex);
    g_pending.push_back(std::move(alert));
    RunLoop::Main().Post(&PresentOldest);
}

std::vector<Alert> PendingAlerts()
{
    const std::scoped_lock lock(g_mutex);
    return g_pending;
}

bool AnswerAlert(int buttonIndex)
{
    std::unique_lock lock(g_mutex);
    if (g_pending.empty())
        return false;
    const Alert alert = std::move(g_pending.front());
    g_pending.erase(g_pending.begin());
    // The mutex is not recursive, so it is released first: the callback may itself call
    // `ShowAlert` or `PendingAlerts`.
    lock.unlock();

    if (alert.onButton)
        alert.onButton(buttonIndex);
    return true;
}

bool OpenUrl(const std::string& url)
{
    // Addresses come from servers too, and other schemes can start local programs.
    if (!url.starts_with("https://") && !url.starts_with("http://") && !url.starts_with("mailto:"))
        return false;
    Log(LogLevel::Info, "host", "opening " + url);
    // The opener is copied out so that it runs without the lock and may call back into these
    // functions.
    std::function<bool(const std::string&)> opener;
    {
        const std::scoped_lock lock(g_mutex);
        opener = g_urlOpener;
    }
    if (opener)
        return opener(url);
    return !HasVisibleDisplay() || SDL_OpenURL(url.c_str()) == 0;
}

void SetUrlOpener(std::function<bool(const std::string& url)> opener)
{
    const std::scoped_lock lock(g_mutex);
    g_urlOpener = std::move(opener);
}

}  // namespace host
