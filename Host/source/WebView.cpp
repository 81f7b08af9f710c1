/*
 * Runs a browser view in a helper process of its own and talks to it over a socket pair, one
 * escaped line a message. Calls on the view send a message under the channel's lock; a reader
 * thread posts the replies to the run loop, where events and callbacks run. The channel is held by
 * shared pointers, so a call still queued when the view dies finds it intact and `alive` false.
 * When the helper ends or cannot start, loads, scripts and snapshots fail instead of waiting. A
 * factory, if one is set, makes the view in place of all this.
 */
#include "host/WebView.h"

#include "WebViewMessages.h"
#include "host/Log.h"
#include "host/RunLoop.h"
#include "host/Window.h"

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace host
{
namespace
{

constexpr const char* kLogTag = "webview";
constexpr const char* kHelperName = "speedhall-webview";

// Held while the factory runs, too, so a factory must not itself call CreateWebView or
// SetWebViewFactory.
std::mutex g_factoryMutex;
WebViewFactory g_factory;

std::filesystem::path HelperProgram()
{
    // A variable that is set but empty counts as unset.
    if (const char* path = std::getenv("SPEEDHALL_WEBVIEW_HELPER"); path && *path)
        return path;
    std::error_code error;
    // The helper is looked for beside the running executable: /opt/game/bin/game gives
    // /opt/game/bin/speedhall-webview. If the link cannot be read, the bare name remains, which
    // posix_spawn takes from the current directory, as it does not search PATH.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(kHelperName) : self.parent_path() / kHelperName;
}

/// Where the main window's top left lies on the screen; (0, 0) without one.
std::pair<int, int> MainWindowOrigin()
{
    if (!HasVisibleDisplay())
        return {0, 0};
    // Takes the window with the lowest id from 1 to 15, so the main window has to be the first one
    // opened.
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id))
        {
            int x = 0;
            int y = 0;
            SDL_GetWindowPosition(window, &x, &y);
            return {x, y};
        }
    return {0, 0};
}

/// What the reader thread and posted calls share with the view; the view's death sets `alive` false.
struct Channel
{
    // Not recursive: callbacks are copied or moved out and called after it is released, so that
    // they may call the view again.
    std::mutex mutex;
    bool alive = true;
    bool helperGone = false;
    bool loadOutstanding = false;  ///< a load was sent and has neither finished nor failed
    bool canGoBack = false;
    bool canGoForward = false;
    // Counts scripts and snapshots together, so an id is not shared between the two maps.
    long lastRequestId = 0;
    std::map<long, std::function<void(std::optional<std::string>)>> evaluations;
    std::map<long, std::function<void(bool)>> snapshots;
    WebViewEvents events;
    // Set before the reader thread starts and closed after it has been joined, which lets the
    // reader use it without the lock.
    int socket = -1;

    // The caller holds `mutex`; otherwise the parts of two messages could mix on the stream.
    void Send(const std::vector<std::string>& fields)
    {
        const std::string line = webview::EncodeMessage(fields);
        size_t sent = 0;
        while (sent < line.size())
        {
            // One call may take only part of the line, so the loop goes on from there.
            // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end
            // the game. The error is dropped here: the reader sees the closed socket and reports
            // it.
            const ssize_t n = send(socket, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }
};

// Posts the failure, so that a caller of Load hears of it from the run loop and not from inside
// its own call.
void FailLoad(const std::shared_ptr<Channel>& channel, const std::string& reason)
{
    RunLoop::Main().Post([channel, reason] {
        std::function<void(const WebLoadError&)> failed;
        {
            const std::scoped_lock lock(channel->mutex);
            if (!channel->alive)
                return;
            channel->loadOutstanding = false;
            failed = channel->events.loadFailed;
        }
        if (failed)
            failed({"host", 1, reason, false});
    });
}

/// Runs one message of the helper on the run loop's thread.
void Dispatch(const std::shared_ptr<Channel>& channel, const std::vector<std::string>& message)
{
    // `message` has at least one field, since DecodeMessage returns one even for an empty line. A
    // name that matches no branch, or a message with too few fields, does nothing.
    std::unique_lock lock(channel->mutex);
    if (!channel->alive)
        return;
    const std::string& name = message[0];
    if (name == "navigate" && message.size() >= 4)
    {
        // The filter is copied and called unlocked, as it may load something else or even destroy
        // the view. That is why `alive` is read again before the answer goes out. Without a filter
        // the request is let through.
        const auto filter = channel->events.shouldLoad;
        lock.unlock();
        const bool load = !filter || filter({message[2], message[3] == "1"});
        lock.lock();
        if (channel->alive)
            channel->Send({"decide", message[1], load ? "1" : "0"});
    }
    else if (name == "started")
    {
        const auto started = channel->events.loadStarted;
        lock.unlock();
        if (started)
            started();
    }
    else if (name == "finished" && message.size() >= 3)
    {
        // Cleared before the event, so a load that the callback starts is counted afresh.
        channel->loadOutstanding = false;
        channel->canGoBack = message[1] == "1";
        channel->canGoForward = message[2] == "1";
        const auto finished = channel->events.loadFinished;
        lock.unlock();
        if (finished)
            finished();
    }
    else if (name == "failed" && message.size() >= 7)
    {
        // The fields are domain, code, text, interrupted, back and forward, at 1 to 6.
        channel->loadOutstanding = false;
        channel->canGoBack = message[5] == "1";
        channel->canGoForward = message[6] == "1";
        const auto failed = channel->events.loadFailed;
        lock.unlock();
        if (failed)
            failed({message[1], std::atoi(message[2].c_str()), message[3], message[4] == "1"});
    }
    else if (name == "evaluated" && message.size() >= 4)
    {
        // An id that is not in the map has been answered already, and the message is dropped.
        const auto found = channel->evaluations.find(std::atol(message[1].c_str()));
        if (found == channel->evaluations.end())
            return;
        // Taken out of the map before the call, so the callback runs once and may start another
        // script.
        const auto done = std::move(found->second);
        channel->evaluations.erase(found);
        lock.unlock();
        done(message[2] == "1" ? std::optional<std::string>(message[3]) : std::nullopt);
    }
    else if (name == "snapshot" && message.size() >= 3)
    {
        const auto found = channel->snapshots.find(std::atol(message[1].c_str()));
        if (found == channel->snapshots.end())
            return;
        const auto done = std::move(found->second);
        channel->snapshots.erase(found);
        lock.unlock();
        done(message[2] == "1");
    }
}

/// The helper has ended: what waits for it fails.
void HelperGone(const std::shared_ptr<Channel>& channel)
{
    // The callbacks are gathered under the lock and called after it, for they may call the view
    // again and find `helperGone` set.
    std::vector<std::function<void(std::optional<std::string>)>> evaluations;
    std::vector<std::function<void(bool)>> snapshots;
    bool loadOutstanding = false;
    {
        const std::scoped_lock lock(channel->mutex);
        if (!channel->alive)
            return;
        channel->helperGone = true;
        loadOutstanding = channel->loadOutstanding;
        for (auto& [id, done] : channel->evaluations)
            evaluations.push_back(std::move(done));
        for (auto& [id, done] : channel->snapshots)
            snapshots.push_back(std::move(done));
        channel->evaluations.clear();
        channel->snapshots.clear();
    }
    for (const auto& done : evaluations)
        done(std::nullopt);
    for (const auto& done : snapshots)
        done(false);
    // FailLoad clears the flag itself, in the posted call.
    if (loadOutstanding)
        FailLoad(channel, "the browser engine has ended");
}

/// A view shown by the helper program, one process a view.
class HelperWebView final : public WebView
{
public:
    explicit HelperWebView(WebViewEvents events) : m_channel(std::make_shared<Channel>())
    {
        m_channel->events = std::move(events);
        Start();
    }

    // The order matters: `alive` goes first so that queued calls do nothing, the shutdown wakes
    // the reader from recv, and the socket is closed only after the join, so its number cannot be
    // reused under a running recv. Scripts and snapshots still waiting are dropped without a call.
    ~HelperWebView() override
    {
        {
            const std::scoped_lock lock(m_channel->mutex);
            m_channel->alive = false;
        }
        if (m_channel->socket >= 0)
            shutdown(m_channel->socket, SHUT_RDWR);
        if (m_reader.joinable())
            m_reader.join();
        if (m_channel->socket >= 0)
            close(m_channel->socket);
        if (m_helper > 0)
        {
            // The helper ends when its socket closes; a hung one is not waited for long.
            for (int i = 0; i < 100 && waitpid(m_helper, nullptr, WNOHANG) == 0; ++i)
                usleep(10000);
            // The loop above waits up to 100 times 10 ms, about a second. If it has already reaped
            // the helper, this call returns -1 and not 0, so no signal goes to a process id that
            // is no longer ours.
            if (waitpid(m_helper, nullptr, WNOHANG) == 0)
            {
                kill(m_helper, SIGKILL);
                waitpid(m_helper, nullptr, 0);
            }
        }
    }

    void Load(const WebRequest& request) override
    {
        std::vector<std::string> message{"load", request.url, request.method, request.body};
        // Headers follow the body as pairs, so one header gives six fields in all.
        for (const auto& [name, value] : request.headers)
        {
            message.push_back(name);
            message.push_back(value);
        }
        SendLoad(message);
    }

    void LoadHtml(const std::string& html, const std::string& baseUrl) override { SendLoad({"html", html, baseUrl}); }
    void Stop() override { Send({"stop"}); }
    void Reload() override { SendLoad({"reload"}); }
    void GoBack() override { Send({"back"}); }
    void GoForward() override { Send({"forward"}); }

    bool CanGoBack() const override
    {
        const std::scoped_lock lock(m_channel->mutex);
        return m_channel->canGoBack;
    }

    bool CanGoForward() const override
    {
        const std::scoped_lock lock(m_channel->mutex);
        return m_channel->canGoForward;
    }

    void SetFrame(const WebViewFrame& frame) override
    {
        // The helper's window lies on the screen, not in the game's window: with the main window
        // at (100, 50), a frame at (10, 20) is sent as (110, 70). The origin is read at this call
        // alone, so a moved window needs another SetFrame.
        const auto [x, y] = MainWindowOrigin();
        Send({"frame", std::to_string(x + frame.x), std::to_string(y + frame.y), std::to_string(frame.width),
              std::to_string(frame.height)});
    }

    void SetHidden(bool hidden) override { Send({"hidden", hidden ? "1" : "0"}); }

    void Evaluate(const std::string& script, std::function<void(std::optional<std::string>)> done) override
    {
        std::unique_lock lock(m_channel->mutex);
        if (m_channel->helperGone)
        {
            // Unlocked and posted, so `done` does not run inside Evaluate.
            lock.unlock();
            RunLoop::Main().Post([done = std::move(done)] { done(std::nullopt); });
            return;
        }
        const long id = ++m_channel->lastRequestId;
        // Stored under the same lock as the send, so the answer cannot be handled before its
        // callback is there.
        m_channel->evaluations[id] = std::move(done);
        m_channel->Send({"eval", std::to_string(id), script});
    }

    void Snapshot(const std::string& pngPath, std::function<void(bool)> done) override
    {
        std::unique_lock lock(m_channel->mutex);
        if (m_channel->helperGone)
        {
            lock.unlock();
            RunLoop::Main().Post([done = std::move(done)] { done(false); });
            return;
        }
        // Works as in Evaluate; the helper writes the file, and `done` hears whether it could.
        const long id = ++m_channel->lastRequestId;
        m_channel->snapshots[id] = std::move(done);
        m_channel->Send({"snapshot", std::to_string(id), pngPath});
    }

private:
    void Start()
    {
        int sockets[2] = {-1, -1};
        // Close-on-exec keeps both ends out of other programs the game starts. An inherited copy
        // would hold the connection open after the view has closed its end.
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        {
            Log(LogLevel::Warning, kLogTag, "no socket for the browser engine");
            m_channel->helperGone = true;
            return;
        }
        // The child's end is moved to a number of its own, which clears its close-on-exec flag there.
        const int childFd = sockets[1] == 3 ? 4 : 3;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Duplicating a descriptor onto itself would leave the flag set, hence the other number:
        // an end at 5 becomes 3, an end at 3 becomes 4.
        posix_spawn_file_actions_adddup2(&actions, sockets[1], childFd);
        const std::string program = HelperProgram().string();
        const std::string fdText = std::to_string(childFd);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(fdText.c_str()), nullptr};
        const int spawned = posix_spawn(&m_helper, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The game must not keep the helper's end, or recv would not report the end when the
        // helper exits.
        close(sockets[1]);
        m_channel->socket = sockets[0];
        if (spawned != 0)
        {
            Log(LogLevel::Warning, kLogTag, "cannot start " + program + ": pages will not load");
            m_helper = 0;
            // No reader runs in this case; later loads, scripts and snapshots fail at once through
            // this flag.
            m_channel->helperGone = true;
            return;
        }
        // The thread holds the channel and not the view.
        m_reader = std::thread([channel = m_channel] { Read(channel); });
    }

    static void Read(const std::shared_ptr<Channel>& channel)
    {
        std::string pending;
        char buffer[65536];
        while (true)
        {
            // Zero means that the helper has exited or the destructor has shut the socket down;
            // the two are told apart later by `alive`.
            const ssize_t n = recv(channel->socket, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            // A message may arrive in pieces or several at once; an unfinished line waits here for
            // the next read.
            pending.append(buffer, static_cast<size_t>(n));
            for (const std::string& line : webview::TakeLines(pending))
                RunLoop::Main().Post([channel, message = webview::DecodeMessage(line)] { Dispatch(channel, message); });
        }
        Log(LogLevel::Info, kLogTag, "the browser engine has ended");
        RunLoop::Main().Post([channel] { HelperGone(channel); });
    }

    void Send(const std::vector<std::string>& message)
    {
        const std::scoped_lock lock(m_channel->mutex);
        if (!m_channel->helperGone)
            m_channel->Send(message);
    }

    void SendLoad(const std::vector<std::string>& message)
    {
        std::unique_lock lock(m_channel->mutex);
        if (m_channel->helperGone)
        {
            lock.unlock();
            FailLoad(m_channel, "no browser engine runs here");
            return;
        }
        // Set before sending, so that a helper which dies over this load still leads to a failure.
        m_channel->loadOutstanding = true;
        m_channel->Send(message);
    }

    std::shared_ptr<Channel> m_channel;
    pid_t m_helper = 0;
    std::thread m_reader;
};

}  // namespace

std::unique_ptr<WebView> CreateWebView(WebViewEvents events)
{
    {
        const std::scoped_lock lock(g_factoryMutex);
        // A factory is called under the lock and its result is returned as it is.
        if (g_factory)
            return g_factory(std::move(events));
    }
    return std::make_unique<HelperWebView>(std::move(events));
}

void SetWebViewFactory(WebViewFactory factory)
{
    const std::scoped_lock lock(g_factoryMutex);
    g_factory = std::move(factory);
}

}  // namespace host
