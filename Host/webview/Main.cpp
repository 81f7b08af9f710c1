// speedhall-webview: one browser view for the game, over the desktop's WebKitGTK. The game starts it with one end of
// a socket as its only argument and speaks the messages of WebViewMessages.h; GTK's main loop runs here, apart from
// the game's. It exits with 2 when GTK finds no display, and with 0 when the socket closes.

#include "WebViewMessages.h"

#include <cairo.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using host::webview::DecodeMessage;
using host::webview::EncodeMessage;

// All the state of the process, global because the GTK and WebKit callbacks reach it without user
// data. Everything runs on the main loop's thread, so there is no lock.
struct Helper
{
    int socket = -1;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    // The start of a line whose end has not arrived yet.
    std::string pending;
    std::map<long, WebKitPolicyDecision*> decisions;  ///< owned references, until decided
    long lastId = 0;
    // WebKit reports a load as finished even after it has failed; this keeps the game from hearing
    // both.
    bool failedThisLoad = false;
    /// A POST goes through a page of ours holding a form, whose own navigation and loading the game never sees.
    bool postPageLoading = false;
    bool hidden = true;
    /// The last load that the game asked for, sent again once a certificate has been let through.
    std::vector<std::string> lastLoad;
    /// A load that failed on a certificate that is now let through: its end is not told, the next load is.
    bool retrying = false;
};

Helper g_helper;

void Send(const std::vector<std::string>& fields)
{
    const std::string line = EncodeMessage(fields);
    size_t sent = 0;
    while (sent < line.size())
    {
        // Repeats until the whole line is out, as a write may take only part of it. A failed write
        // means that the game is gone, so the main loop is told to end.
        const ssize_t n = write(g_helper.socket, line.data() + sent, line.size() - sent);
        if (n <= 0)
        {
            gtk_main_quit();
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

std::vector<std::string> HistoryFields()
{
    // The order is back, then forward, as the last two fields of both "finished" and "failed".
    return {webkit_web_view_can_go_back(g_helper.view) ? "1" : "0",
            webkit_web_view_can_go_forward(g_helper.view) ? "1" : "0"};
}

// Enough for text inside double-quoted attributes, which is how PostPage uses it. The ampersand is
// replaced too, or text that already looks like an entity would be read as one.
std::string HtmlEscape(const std::string& text)
{
    std::string out;
    for (const char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

/// Form decoding that keeps "+" as it is, so that a body written without escapes arrives unchanged.
std::string DecodeFormPart(const std::string& part)
{
    std::string out;
    for (size_t i = 0; i < part.size(); ++i)
    {
        // Both digits are checked first, because std::stoi throws on text that is no number.
        // "%41+b" becomes "A+b", while a cut-off "%4" at the end stays as written.
        if (part[i] == '%' && i + 2 < part.size() && isxdigit(static_cast<unsigned char>(part[i + 1])) &&
            isxdigit(static_cast<unsigned char>(part[i + 2])))
        {
            out += static_cast<char>(std::stoi(part.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            out += part[i];
    }
    return out;
}

// Turns a form body into a page whose hidden fields send the same pairs when submitted. The
// browser escapes them again on sending, so they are decoded here; otherwise "%20" would go out as
// "%2520".
std::string PostPage(const std::string& url, const std::string& body)
{
    std::string page = "<!DOCTYPE html><html><body><form method=\"post\" enctype=\"application/x-www-form-urlencoded\" "
                       "action=\"" +
                       HtmlEscape(url) + "\">";
    size_t start = 0;
    // "a=1&b=2" gives the pairs at 0 to 2 and 4 to 6; after the last one `start` is the size plus
    // 1, which ends the loop. An empty body adds no field at all.
    while (start <= body.size() && !body.empty())
    {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        // Split before decoding, so an escaped "&" or "=" stays part of its name or value.
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        const std::string name = DecodeFormPart(pair.substr(0, equals));
        // A part without "=" is a name with an empty value.
        const std::string value = equals == std::string::npos ? "" : DecodeFormPart(pair.substr(equals + 1));
        page += "<input type=\"hidden\" name=\"" + HtmlEscape(name) + "\" value=\"" + HtmlEscape(value) + "\">";
        start = end + 1;
    }
    return page + "</form></body></html>";
}

void Load(const std::vector<std::string>& message)
{
    if (message.size() < 4)
        return;
    // On a retry `message` is lastLoad itself; the assignment then leaves it as it was, and the
    // references below stay good.
    g_helper.lastLoad = message;
    const std::string& url = message[1];
    const std::string& method = message[2];
    if (method == "POST")
    {
        // Set before the page is loaded, as the policy and load signals that follow depend on it.
        // The form itself is submitted in OnLoadChanged once the page has finished.
        g_helper.postPageLoading = true;
        webkit_web_view_load_html(g_helper.view, PostPage(url, message[3]).c_str(), "about:blank");
        return;
    }
    WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
    // Null for a request that is not HTTP, which has no headers to set.
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request))
        for (size_t i = 4; i + 1 < message.size(); i += 2)
            soup_message_headers_replace(headers, message[i].c_str(), message[i + 1].c_str());
    webkit_web_view_load_request(g_helper.view, request);
    g_object_unref(request);
}

void EvaluateDone(GObject* source, GAsyncResult* result, gpointer data)
{
    // The pointer holds the id itself, not an address, so there is nothing to free.
    const std::string id = std::to_string(reinterpret_cast<long>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    // The script threw or could not run: the game gets a 0 and an empty text, without the reason.
    if (!value)
    {
        g_clear_error(&error);
        Send({"evaluated", id, "0", ""});
        return;
    }
    char* text = jsc_value_to_string(value);
    // The result goes out as text, so a script without a result still succeeds, with "undefined".
    Send({"evaluated", id, "1", text ? text : ""});
    g_free(text);
    g_object_unref(value);
}

// Carries what SnapshotDone needs through the asynchronous call; made in Handle and deleted in
// SnapshotDone.
struct SnapshotRequest
{
    long id = 0;
    std::string path;
};

void SnapshotDone(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* request = static_cast<SnapshotRequest*>(data);
    GError* error = nullptr;
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
    bool written = false;
    if (surface)
    {
        // The file is complete before the answer is sent, so the game can open it as soon as it
        // hears of it.
        written = cairo_surface_write_to_png(surface, request->path.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
    }
    g_clear_error(&error);
    Send({"snapshot", std::to_string(request->id), written ? "1" : "0"});
    delete request;
}

void Decide(const std::vector<std::string>& message)
{
    if (message.size() < 3)
        return;
    // An id that is unknown or already decided is ignored.
    const auto found = g_helper.decisions.find(std::atol(message[1].c_str()));
    if (found == g_helper.decisions.end())
        return;
    if (message[2] == "1")
        webkit_policy_decision_use(found->second);
    else
        webkit_policy_decision_ignore(found->second);
    // Gives back the reference taken in OnDecidePolicy. The entry goes with it, so a second answer
    // cannot release it twice.
    g_object_unref(found->second);
    g_helper.decisions.erase(found);
}

void Handle(const std::vector<std::string>& message)
{
    // There is at least one field, even for an empty line. An unknown name, or a message with too
    // few fields, is passed over.
    const std::string& name = message[0];
    if (name == "load")
        Load(message);
    else if (name == "html" && message.size() >= 3)
        webkit_web_view_load_html(g_helper.view, message[1].c_str(), message[2].empty() ? nullptr : message[2].c_str());
    else if (name == "stop")
        webkit_web_view_stop_loading(g_helper.view);
    else if (name == "reload")
        webkit_web_view_reload(g_helper.view);
    else if (name == "back")
        webkit_web_view_go_back(g_helper.view);
    else if (name == "forward")
        webkit_web_view_go_forward(g_helper.view);
    else if (name == "decide")
        Decide(message);
    else if (name == "frame" && message.size() >= 5)
    {
        // GTK takes no window size below 1, so a frame of width 0 becomes 1 pixel wide.
        const int width = std::max(1, std::atoi(message[3].c_str()));
        const int height = std::max(1, std::atoi(message[4].c_str()));
        gtk_window_move(GTK_WINDOW(g_helper.window), std::atoi(message[1].c_str()), std::atoi(message[2].c_str()));
        gtk_window_resize(GTK_WINDOW(g_helper.window), width, height);
        // The view asks for the same size as its window, so that the page is laid out to fill it.
        gtk_widget_set_size_request(GTK_WIDGET(g_helper.view), width, height);
    }
    else if (name == "hidden" && message.size() >= 2)
    {
        g_helper.hidden = message[1] == "1";
        if (g_helper.hidden)
            gtk_widget_hide(g_helper.window);
        else
            gtk_widget_show_all(g_helper.window);
    }
    else if (name == "eval" && message.size() >= 3)
        webkit_web_view_evaluate_javascript(g_helper.view, message[2].c_str(), -1, nullptr, nullptr, nullptr,
                                            EvaluateDone, reinterpret_cast<gpointer>(std::atol(message[1].c_str())));
    else if (name == "snapshot" && message.size() >= 3)
        webkit_web_view_get_snapshot(g_helper.view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                     nullptr, SnapshotDone,
                                     new SnapshotRequest{std::atol(message[1].c_str()), message[2]});
}

// Called by the main loop when the socket has data or has closed.
gboolean OnSocket(GIOChannel*, GIOCondition condition, gpointer)
{
    char buffer[65536];
    // Data is read even when the close is reported with it. A close without data counts as a read
    // of 0, which ends the main loop.
    const ssize_t n = (condition & G_IO_IN) ? read(g_helper.socket, buffer, sizeof buffer) : 0;
    if (n <= 0)
    {
        gtk_main_quit();
        // FALSE removes the watch; the TRUE below keeps it for the next data.
        return FALSE;
    }
    g_helper.pending.append(buffer, static_cast<size_t>(n));
    for (const std::string& line : host::webview::TakeLines(g_helper.pending))
        Handle(DecodeMessage(line));
    return TRUE;
}

// Puts a navigation to the game and returns before the answer is known; Decide completes it when
// "decide" arrives with the same id.
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    // Whether to show a response is left to WebKit; the game is asked about navigations alone.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const std::string url = webkit_uri_request_get_uri(request);
    // The page that holds the form is ours, so it goes ahead unasked. The form's own submission
    // comes after the flag is cleared and is put to the game with the real URL.
    if (g_helper.postPageLoading && url.starts_with("about:"))
    {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    const bool tapped = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
    const long id = ++g_helper.lastId;
    // WebKit would drop the decision after this handler returns; the added reference keeps it
    // until the answer, or until main clears up.
    g_helper.decisions[id] = WEBKIT_POLICY_DECISION(g_object_ref(decision));
    Send({"navigate", std::to_string(id), url, tapped ? "1" : "0"});
    // TRUE tells WebKit that the decision will be made by us, later.
    return TRUE;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer)
{
    // The load that hit the certificate still runs to its end. Its events are swallowed, and the
    // new load starts only when it has finished, so the two do not overlap.
    if (g_helper.retrying)
    {
        if (event == WEBKIT_LOAD_FINISHED)
        {
            g_helper.retrying = false;
            // With no load from the game to repeat, the current page is reloaded. A POST goes
            // through Load as well and so builds its form page anew.
            if (g_helper.lastLoad.empty())
                webkit_web_view_reload(view);
            else
                Load(g_helper.lastLoad);
        }
        return;
    }
    if (g_helper.postPageLoading)
    {
        if (event == WEBKIT_LOAD_FINISHED)
        {
            // Cleared before the submit, so the game hears the start and end of the real request
            // as those of one ordinary load.
            g_helper.postPageLoading = false;
            webkit_web_view_evaluate_javascript(view, "document.forms[0].submit()", -1, nullptr, nullptr, nullptr,
                                                nullptr, nullptr);
        }
        return;
    }
    if (event == WEBKIT_LOAD_STARTED)
    {
        // A new load starts without the failure of the one before.
        g_helper.failedThisLoad = false;
        Send({"started"});
    }
    else if (event == WEBKIT_LOAD_FINISHED && !g_helper.failedThisLoad)
    {
        std::vector<std::string> message{"finished"};
        for (const std::string& field : HistoryFields())
            message.push_back(field);
        Send(message);
    }
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer)
{
    // A form page that failed gets no submit; with the flag left set, the next load would be
    // swallowed as if it were that page.
    g_helper.postPageLoading = false;
    g_helper.failedThisLoad = true;
    // A load ended by a policy decision or by a cancel, such as "stop", is marked so that the game
    // can tell it from a real error.
    const bool interrupted =
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
        g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
    std::vector<std::string> message{"failed", g_quark_to_string(error->domain), std::to_string(error->code),
                                     error->message ? error->message : "", interrupted ? "1" : "0"};
    for (const std::string& field : HistoryFields())
        message.push_back(field);
    Send(message);
    // TRUE keeps WebKit from putting its own error page in the view.
    return TRUE;
}

/// A server's certificate that the CA file of `SPEEDHALL_CA_FILE` vouches for, for that host, is let through and the
/// load is made again; any other failure of a certificate fails the load. Checks are never switched off.
gboolean OnTlsErrors(WebKitWebView* view, gchar* failingUri, GTlsCertificate* certificate, GTlsCertificateFlags,
                     gpointer)
{
    const char* caFile = std::getenv("SPEEDHALL_CA_FILE");
    // FALSE makes WebKit emit "load-failed", so the game is told through OnLoadFailed.
    if (caFile == nullptr || *caFile == '\0')
        return FALSE;
    GError* error = nullptr;
    // Null when the file cannot be read, which skips the check below and ends as an ordinary
    // failure.
    GTlsDatabase* anchors = g_tls_file_database_new(caFile, &error);
    GUri* uri = g_uri_parse(failingUri, G_URI_FLAGS_NONE, nullptr);
    bool trusted = false;
    if (anchors != nullptr && uri != nullptr && g_uri_get_host(uri) != nullptr)
    {
        // A URL that names no port gives -1, and HTTPS then means 443.
        const int port = g_uri_get_port(uri) > 0 ? g_uri_get_port(uri) : 443;
        GSocketConnectable* identity = g_network_address_new(g_uri_get_host(uri), static_cast<guint16>(port));
        // Checks the chain up to the CA file and, through `identity`, that the certificate was
        // issued for this host.
        const GTlsCertificateFlags problems =
            g_tls_database_verify_chain(anchors, certificate, G_TLS_DATABASE_PURPOSE_AUTHENTICATE_SERVER, identity,
                                        nullptr, G_TLS_DATABASE_VERIFY_NONE, nullptr, &error);
        // Both must hold: no problem was found, and the check itself did not break off.
        trusted = problems == 0 && error == nullptr;
        if (trusted)
            webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(view), certificate,
                                                              g_uri_get_host(uri));
        g_object_unref(identity);
    }
    g_clear_error(&error);
    if (uri != nullptr)
        g_uri_unref(uri);
    if (anchors != nullptr)
        g_object_unref(anchors);
    // WebKit ends the load whatever is returned here, and OnLoadChanged uses that end to load
    // again.
    if (trusted)
        g_helper.retrying = true;
    return trusted ? TRUE : FALSE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: speedhall-webview SOCKET-FD\n");
        return 1;
    }
    // The number that the game gave the descriptor when it started this process.
    g_helper.socket = std::atoi(argv[1]);
    if (!gtk_init_check(nullptr, nullptr))
    {
        std::fprintf(stderr, "speedhall-webview: no display to show pages on\n");
        return 2;
    }

    // A popup window is not managed by the window manager, so it has no frame and stays where
    // "frame" puts it.
    g_helper.window = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_default_size(GTK_WINDOW(g_helper.window), 320, 240);
    // Nothing of a page is kept on disk: each view starts clean, and views of several games never share a store.
    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    g_helper.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    // The view holds its own reference to the context.
    g_object_unref(context);
    gtk_container_add(GTK_CONTAINER(g_helper.window), GTK_WIDGET(g_helper.view));
    g_signal_connect(g_helper.view, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
    g_signal_connect(g_helper.view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    g_signal_connect(g_helper.view, "load-failed", G_CALLBACK(OnLoadFailed), nullptr);
    g_signal_connect(g_helper.view, "load-failed-with-tls-errors", G_CALLBACK(OnTlsErrors), nullptr);
    // Creates the native window without showing it; the view appears with "hidden 0".
    gtk_widget_realize(g_helper.window);

    GIOChannel* channel = g_io_channel_unix_new(g_helper.socket);
    // A hang-up and an error are watched as well as data, so the helper ends with the game even
    // when nothing more is sent.
    g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnSocket, nullptr);
    // Sent once the view and its signals are in place; messages that arrived earlier wait in the
    // socket until the main loop runs.
    Send({"ready"});
    gtk_main();
    // Navigations the game never answered are refused and their references given back.
    for (auto& [id, decision] : g_helper.decisions)
    {
        webkit_policy_decision_ignore(decision);
        g_object_unref(decision);
    }
    g_io_channel_unref(channel);
    return 0;
}
