#pragma once

#include "host/WebView.h"

#include <string>
#include <vector>

namespace test
{

/// A web view that plays the player at the network's pages: it answers the log-in page with a user name and a
/// choice, and the dialog pages with a choice, by posting their forms over HTTP as a browser would, and offers each
/// redirect to the view's navigation filter. What a page asks happens in `PumpAll`, the test's run-loop turn.
class BrowserWebView : public host::WebView
{
public:
    struct Player
    {
        std::string user = "Ann Lee";
        std::string loginChoice = "allow";  ///< or "cancel"
        std::string dialogChoice = "send";  ///< or "cancel"
    };

    /// Installs the factory of these views; the destructor of the returned guard removes it.
    struct Installed
    {
        Installed();
        ~Installed();
    };

    static Player& player();
    /// Runs what the views were asked to load; returns how many loads ran.
    static int PumpAll();
    /// Every address loaded so far, in order.
    static std::vector<std::string>& loaded();

    explicit BrowserWebView(host::WebViewEvents events);
    ~BrowserWebView() override;

    void Load(const host::WebRequest& request) override;
    void LoadHtml(const std::string&, const std::string&) override {}
    void Stop() override { m_pending.clear(); }
    void Reload() override {}
    void GoBack() override {}
    void GoForward() override {}
    bool CanGoBack() const override { return false; }
    bool CanGoForward() const override { return false; }
    void SetFrame(const host::WebViewFrame&) override {}
    void SetHidden(bool hidden) override { m_hidden = hidden; }
    void Evaluate(const std::string&, std::function<void(std::optional<std::string>)> done) override
    {
        done(std::nullopt);
    }
    void Snapshot(const std::string&, std::function<void(bool)> done) override { done(false); }

private:
    void Run(const std::string& url);

    host::WebViewEvents m_events;
    std::vector<std::string> m_pending;
    bool m_hidden = true;
};

}  // namespace test
