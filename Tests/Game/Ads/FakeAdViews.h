/*
 * Replaces the web engine and the ad server's HTTP with fakes that do nothing by themselves. The
 * web view fake installs itself as the factory, so code that opens a view gets a recording one,
 * and a test reaches it through the list of open views. The test then plays the engine by
 * navigating, finishing or failing. Requests queue up in the HTTP fake until the test answers or
 * fails them, oldest first.
 */
#pragma once

#include "Online/Ads/Platform/AdHttp.h"
#include "host/RunLoop.h"
#include "host/WebView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Web views that a test drives: every view made while it lives is one of these. A test plays the engine: it offers
/// navigations to the view's filter, finishes or fails loads and answers scripts.
class FakeWebViews
{
public:
    class View final : public host::WebView
    {
    public:
        // The view keeps a reference to its owner, so it has to be destroyed before the
        // FakeWebViews that made it.
        View(FakeWebViews& owner, host::WebViewEvents handlers) : events(std::move(handlers)), m_owner(owner) {}
        // Takes the view off the list, so the owner never offers a pointer to a destroyed view.
        ~View() override { m_owner.forget(this); }

        // Only records the request. The load neither ends nor fails until the test calls finish or
        // fail.
        void Load(const host::WebRequest& request) override { loads.push_back(request); }
        // Keeps the latest page only and drops the second argument.
        void LoadHtml(const std::string& page, const std::string&) override { html = page; }
        void Stop() override { ++stops; }
        void Reload() override {}
        void GoBack() override {}
        void GoForward() override {}
        bool CanGoBack() const override { return false; }
        bool CanGoForward() const override { return false; }
        void SetFrame(const host::WebViewFrame& value) override { frame = value; }
        void SetHidden(bool value) override { hidden = value; }
        void Evaluate(const std::string& script, std::function<void(std::optional<std::string>)> done) override
        {
            scripts.push_back(script);
            // The answer is looked up now but delivered by the run loop, so the caller sees it
            // after a turn. The posted task holds copies and not the view, so it can run after the
            // view is gone.
            host::RunLoop::Main().Post([done, answer = m_owner.scriptAnswer(script)] { done(answer); });
        }
        // Reports failure before it returns, without the run loop.
        void Snapshot(const std::string&, std::function<void(bool)> done) override { done(false); }

        /// What the engine does with a request: asks the filter; true when it would load.
        bool navigate(const std::string& url, bool tapped = false)
        {
            // Without a filter the answer is true. An accepted address is not added to loads,
            // which holds only what the code asked for itself.
            return !events.shouldLoad || events.shouldLoad({url, tapped});
        }
        void finish()
        {
            // A handler that isn't set is skipped, as views may register only some of the events.
            if (events.loadFinished)
                events.loadFinished();
        }
        void fail(bool interrupted = false)
        {
            if (events.loadFailed)
                events.loadFailed({"test", 1, "failed", interrupted});
        }

        host::WebViewEvents events;
        std::vector<host::WebRequest> loads;
        std::vector<std::string> scripts;
        std::string html;
        host::WebViewFrame frame;
        // A new view counts as hidden until the code shows it, so a forgotten SetHidden(false) is
        // noticed.
        bool hidden = true;
        int stops = 0;

    private:
        FakeWebViews& m_owner;
    };

    FakeWebViews()
    {
        // The factory is global and holds this object's address, so only one FakeWebViews should
        // live at a time and it must not be moved.
        host::SetWebViewFactory([this](host::WebViewEvents events) {
            auto view = std::make_unique<View>(*this, std::move(events));
            // The list keeps a plain pointer while the caller becomes the owner, and the view's
            // destructor removes the entry.
            m_views.push_back(view.get());
            return view;
        });
    }
    ~FakeWebViews() { host::SetWebViewFactory({}); }

    /// The views that are open, oldest first.
    const std::vector<View*>& views() const { return m_views; }
    // The newest view that is still open, or null. When that view closes, the next older one takes
    // its place.
    View* last() const { return m_views.empty() ? nullptr : m_views.back(); }

    std::map<std::string, std::string> scriptAnswers;

    std::optional<std::string> scriptAnswer(const std::string& script) const
    {
        const auto found = scriptAnswers.find(script);
        // A script without an entry gives no value, which differs from an entry with an empty
        // string.
        return found != scriptAnswers.end() ? std::optional<std::string>(found->second) : std::nullopt;
    }

private:
    void forget(View* view) { std::erase(m_views, view); }

    std::vector<View*> m_views;
};

/// Takes the ad views' requests; a test answers them.
class FakeAdHttp final : public AdHttp
{
public:
    // Entries stay after they are answered or cancelled, so the list is the full history and the
    // two flags tell which ones still wait.
    struct Sent
    {
        AdHttpRequest request;
        Done done;
        RequestId id = 0;
        bool cancelled = false;
        bool answered = false;
    };

    RequestId get(const AdHttpRequest& request, Done done) override
    {
        // Numbers start at 1, so a request never gets the id 0.
        sent.push_back({request, std::move(done), ++m_lastId});
        return m_lastId;
    }
    // Marks the request and doesn't call its callback. An unknown id changes nothing.
    void cancel(RequestId id) override
    {
        for (Sent& each : sent)
            if (each.id == id)
                each.cancelled = true;
    }

    /// Answers the oldest request that waits.
    bool answer(int status, const std::string& body, const std::string& etag = {})
    {
        for (Sent& each : sent)
            if (!each.cancelled && !each.answered)
            {
                // Marked before the callback runs, so a callback that looks at waiting() no longer
                // counts this request.
                each.answered = true;
                each.done({true, status, etag, body, {}});
                return true;
            }
        return false;
    }
    bool failNext()
    {
        for (Sent& each : sent)
            if (!each.cancelled && !each.answered)
            {
                each.answered = true;
                // A failure of the connection rather than of the server: no success, status 0 and
                // an error text. An HTTP error goes through answer() with its status instead.
                each.done({false, 0, {}, {}, "refused"});
                return true;
            }
        return false;
    }
    size_t waiting() const
    {
        return static_cast<size_t>(std::count_if(sent.begin(), sent.end(),
                                                 [](const Sent& each) { return !each.cancelled && !each.answered; }));
    }

    std::vector<Sent> sent;

private:
    RequestId m_lastId = 0;
};
