/*
 * Plays the part of the platform's web view in tests by posting a page's form over HTTP and
 * handing the redirect to the view's owner. `Load` just queues an address; nothing happens until
 * the test calls `PumpAll`, which runs the queued loads of the live views. The list of views, the
 * player's choices and the loaded addresses are static, so views share them. Creating `Installed`
 * resets the choices and addresses and installs the factory, so it comes before the code that
 * opens a view.
 */
#include "Online/Social/BrowserWebView.h"

#include "sociallib/Utils.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlEncoding.h"
#include "cvwebtools/UrlResponse.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace test
{

namespace
{

// Pointers to the live views, not owned: the constructor adds and the destructor removes.
// `PumpAll` also looks here to learn whether a view still exists.
std::vector<BrowserWebView*> s_views;

std::map<std::string, std::string> QueryOf(const std::string& url)
{
    const size_t question = url.find('?');
    return question == std::string::npos ? std::map<std::string, std::string>()
                                         : sociallib::Utils::decodeQueryPairs(url.substr(question + 1));
}

/// Posts a form without following the redirect; answers the redirect's address, empty when there is none.
std::string PostForm(const std::string& url, const std::map<std::string, std::string>& fields)
{
    // The map yields names in sorted order, so {user: Ann, choice: allow} becomes
    // "choice=allow&user=Ann". Names and values are encoded so that "&" or "=" inside them cannot
    // split a field.
    std::string body;
    for (const auto& [name, value] : fields)
    {
        std::string escapedName;
        std::string escapedValue;
        cvwebtools::UrlEncode(name, escapedName);
        cvwebtools::UrlEncode(value, escapedValue);
        body += (body.empty() ? "" : "&") + escapedName + "=" + escapedValue;
    }
    cvwebtools::CvWebTools tools;
    tools.Initialize();
    cvwebtools::UrlConnectionSettings settings;
    // The redirect's address is the result, so following it would lose what the caller needs.
    settings.m_followRedirects = false;
    cvwebtools::UrlConnection connection = tools.CreateUrlConnection(settings);
    cvwebtools::UrlRequest request = tools.CreateUrlRequest();
    request.SetMethod(cvwebtools::UrlRequest::Post);
    // The query is cut off because its fields travel in the body. Without a "?" `find` gives npos
    // and the whole address is kept.
    request.SetUrl(url.substr(0, url.find('?')));
    request.AddHeader("Content-Type", "application/x-www-form-urlencoded");
    request.SetData(body);
    connection.StartRequest(request);
    while (connection.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const char* location = connection.GetUrlResponse().GetHeaderField("Location");
    // The header is null when there is no redirect. It is copied before the connection is
    // released, so the result does not depend on the response's memory.
    std::string moved = location ? location : "";
    request.Release();
    connection.Release();
    tools.Terminate(500);
    return moved;
}

host::WebViewFactory s_previous;

}  // namespace

BrowserWebView::Installed::Installed()
{
    // Choices and addresses left by an earlier test would otherwise carry over into this one.
    player() = {};
    loaded().clear();
    host::SetWebViewFactory([](host::WebViewEvents events) { return std::make_unique<BrowserWebView>(events); });
}

BrowserWebView::Installed::~Installed()
{
    host::SetWebViewFactory({});
}

BrowserWebView::Player& BrowserWebView::player()
{
    static Player player;
    return player;
}

std::vector<std::string>& BrowserWebView::loaded()
{
    static std::vector<std::string> urls;
    return urls;
}

BrowserWebView::BrowserWebView(host::WebViewEvents events) : m_events(std::move(events))
{
    s_views.push_back(this);
}

BrowserWebView::~BrowserWebView()
{
    s_views.erase(std::find(s_views.begin(), s_views.end(), this));
}

void BrowserWebView::Load(const host::WebRequest& request)
{
    // Queued instead of run, so the owner gets no event from inside its own call to `Load`.
    m_pending.push_back(request.url);
}

int BrowserWebView::PumpAll()
{
    int ran = 0;
    // Walks a copy because events can create or close views, which changes `s_views`. A view
    // created meanwhile waits for the next call.
    for (BrowserWebView* view : std::vector<BrowserWebView*>(s_views))
    {
        std::vector<std::string> pending;
        // Emptying the queue first means that a load requested during `Run` goes into the next
        // turn instead of extending this one.
        pending.swap(view->m_pending);
        for (const std::string& url : pending)
        {
            view->Run(url);
            ++ran;
            if (std::find(s_views.begin(), s_views.end(), view) == s_views.end())
                break;  // the owner closed it from inside an event
        }
    }
    return ran;
}

void BrowserWebView::Run(const std::string& url)
{
    // Recorded before the filter is asked, so an address the owner refuses still appears in the
    // list.
    loaded().push_back(url);
    if (m_events.shouldLoad && !m_events.shouldLoad({url, false}))
        return;
    // The page's own query parameters go back with the form, as hidden fields would; the player's
    // answers are added to them.
    std::map<std::string, std::string> fields = QueryOf(url);
    const bool login =
        url.find("/dialog/oauth") != std::string::npos || url.find("/oauth/authorize") != std::string::npos;
    if (login)
    {
        fields["user"] = player().user;
        fields["choice"] = player().loginChoice;
    }
    else
        fields["choice"] = player().dialogChoice;
    const std::string moved = PostForm(url, fields);
    // A page that answers without a redirect is reported to the owner as a failed load.
    if (moved.empty())
    {
        if (m_events.loadFailed)
            m_events.loadFailed({"test", 1, "the page answered no redirect", false});
        return;
    }
    // The redirect is recorded and offered to the filter but not fetched, so the filter's answer
    // to it changes nothing.
    loaded().push_back(moved);
    if (m_events.shouldLoad)
        m_events.shouldLoad({moved, false});
}

}  // namespace test
