#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host
{

/// A rectangle of the main window, in pixels from its top left as the player sees it.
struct WebViewFrame
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// What a view is asked to load. A body goes with "POST" only, and must be form-encoded (`key=value&...`).
struct WebRequest
{
    std::string url;
    std::string method = "GET";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

/// A request that the page, the player or a `Load` is about to make.
struct WebNavigation
{
    std::string url;
    bool tapped = false;  ///< the player followed a link
};

struct WebLoadError
{
    std::string domain;  ///< the engine's name for the kind of error
    int code = 0;
    std::string description;
    bool interrupted = false;  ///< the load was cut short by another navigation or a refused one, not a failure
};

/// What a view tells its owner, always on the run loop's thread and never from inside a call of the view.
struct WebViewEvents
{
    /// The navigation filter: decides each request, the view's own loads included; true lets it load.
    /// A view without one loads everything.
    std::function<bool(const WebNavigation&)> shouldLoad;
    std::function<void()> loadStarted;
    /// The main frame has loaded; once a page, however many frames it has.
    std::function<void()> loadFinished;
    std::function<void(const WebLoadError&)> loadFailed;
};

/// A browser engine's view over the main window. It is created hidden; destroying it closes it.
/// Every call returns at once; what it causes arrives as events.
class WebView
{
public:
    virtual ~WebView() = default;

    virtual void Load(const WebRequest& request) = 0;
    /// Shows the given page; its relative links resolve against `baseUrl`.
    virtual void LoadHtml(const std::string& html, const std::string& baseUrl) = 0;
    virtual void Stop() = 0;
    virtual void Reload() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    /// The history as the last finished or failed load left it.
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;

    virtual void SetFrame(const WebViewFrame& frame) = 0;
    virtual void SetHidden(bool hidden) = 0;

    /// Runs a script in the page; `done` gets its value as text, or nothing when it failed.
    virtual void Evaluate(const std::string& script, std::function<void(std::optional<std::string>)> done) = 0;
    /// Writes what the view shows as a PNG file; `done` tells whether it could.
    virtual void Snapshot(const std::string& pngPath, std::function<void(bool)> done) = 0;
};

/// A view with the desktop's browser engine, or with the one that tests set. Where the engine cannot run (no display,
/// no helper program) the view still answers, and every load fails.
std::unique_ptr<WebView> CreateWebView(WebViewEvents events);

using WebViewFactory = std::function<std::unique_ptr<WebView>(WebViewEvents events)>;
/// Replaces the desktop's engine for the views created after it; an empty factory puts it back.
void SetWebViewFactory(WebViewFactory factory);

}  // namespace host
