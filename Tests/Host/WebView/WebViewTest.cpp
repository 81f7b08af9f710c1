/*
 * Runs web views against a small HTTP server on the loopback interface and checks loading,
 * scripts, snapshots, link filtering, form posts and failures. The server answers on a thread of
 * its own and keeps each request under a lock, while the view reports through callbacks that a
 * Recorder turns into lists. Loading is asynchronous, so a test starts something, turns the run
 * loop until a condition holds, and then looks at the lists. The fixture supplies a virtual
 * display; the last test takes the display away on purpose.
 */
#include "host/WebView.h"
#include "Support/TestFiles.h"
#include "Support/VirtualDisplay.h"
#include "host/RunLoop.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <png.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using host::WebView;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

struct Received
{
    std::string method;
    std::string target;
    std::string body;
};

/// Answers every request on a loopback port with one page, and keeps what was asked.
class PageServer
{
public:
    // Binds to port 0, so the system picks a free port, and getsockname then tells which. The
    // thread starts last, when the socket is listening and the port is known; connections made
    // before its first accept wait in the queue.
    explicit PageServer(std::string page) : m_page(std::move(page))
    {
        m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_socket, 8);
        socklen_t length = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    // The thread usually sits in accept. The shutdown makes that call fail, which ends Serve;
    // without it the join could wait forever.
    ~PageServer()
    {
        shutdown(m_socket, SHUT_RDWR);
        close(m_socket);
        m_thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    // Returns a copy made under the lock, since the server thread may append at any moment.
    std::vector<Received> Requests()
    {
        const std::scoped_lock lock(m_mutex);
        return m_requests;
    }

private:
    // Handles one connection after another: reads a whole request, records it, sends the page and
    // closes. It ends when accept fails, which the destructor brings about.
    void Serve()
    {
        while (true)
        {
            const int client = accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            size_t headerEnd = std::string::npos;
            size_t contentLength = 0;
            // TCP may deliver a request in pieces, so reading goes on until the header and the
            // announced body are complete. With the header ending at byte 100 and a length of 20,
            // that takes 100 + 4 + 20 = 124 bytes.
            while (true)
            {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
                // Searches everything received so far, which finds the blank line even when it is
                // split between two reads.
                if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos)
                {
                    const size_t at = request.find("Content-Length: ");
                    // A match behind the header would belong to the body and is ignored. The name
                    // with its colon and space is 16 characters long, and stoul stops at the line
                    // end.
                    if (at != std::string::npos && at < headerEnd)
                        contentLength = std::stoul(request.substr(at + 16));
                }
                if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + contentLength)
                    break;
            }
            if (headerEnd != std::string::npos)
            {
                // In "GET /next HTTP/1.1" the spaces are at 3 and 9, so the method is the first 3
                // characters and the target the 9 - 3 - 1 = 5 from index 4.
                const size_t space = request.find(' ');
                const size_t space2 = request.find(' ', space + 1);
                const std::scoped_lock lock(m_mutex);
                // Recorded before the reply goes out, so a request is in the list by the time its
                // view can report a finished load.
                m_requests.push_back({request.substr(0, space), request.substr(space + 1, space2 - space - 1),
                                      request.substr(headerEnd + 4, contentLength)});
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                                      "Content-Length: " +
                                      std::to_string(m_page.size()) + "\r\n\r\n" + m_page;
            // MSG_NOSIGNAL turns a connection that the browser has already dropped into an error
            // result; otherwise SIGPIPE would end the test process.
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    std::string m_page;
    int m_socket = -1;
    int m_port = 0;
    // Guards m_requests, the one member that both threads touch while the server runs.
    std::mutex m_mutex;
    std::vector<Received> m_requests;
    std::thread m_thread;
};

/// A view that records what it tells, with a filter that refuses what the test says.
struct Recorder
{
    std::vector<std::string> log;
    std::vector<host::WebNavigation> navigations;
    // Consulted at every navigation, so a test can change it between two clicks.
    std::vector<std::string> refusedPrefixes;

    // The callbacks hold a pointer to this recorder, so it has to outlive the view. The tests
    // declare it before the view for that reason.
    host::WebViewEvents Events()
    {
        host::WebViewEvents events;
        events.shouldLoad = [this](const host::WebNavigation& navigation) {
            // Noted before the decision, so refused navigations are in the list too.
            navigations.push_back(navigation);
            for (const std::string& prefix : refusedPrefixes)
                if (navigation.url.starts_with(prefix))
                    return false;
            return true;
        };
        events.loadFinished = [this] { log.push_back("finished"); };
        events.loadFailed = [this](const host::WebLoadError& error) {
            log.push_back(error.interrupted ? "interrupted" : "failed");
        };
        return events;
    }
};

/// Turns the run loop until `done` holds, for at most 30 s.
bool TurnUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested first: one that already holds returns at once, and one met by the
    // last turn still counts before the time limit is looked at.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        host::RunLoop::Main().PumpEvents();
        // Leaves time to the server thread and the web engine instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// The RGB of one pixel of a PNG file.
std::array<int, 3> PixelOf(const std::string& path, int x, int y)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // No colour has the value -1, so an unreadable file or a point outside the image fails the
    // caller's comparison.
    std::array<int, 3> pixel{-1, -1, -1};
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return pixel;
    // The format has to be chosen between the two libpng calls: it sets the conversion to three
    // bytes a pixel and the size that PNG_IMAGE_SIZE yields.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr) && x < int(image.width) &&
        y < int(image.height))
    {
        // Rows are packed without padding. In an image 320 wide, the pixel (200, 150) starts at
        // byte (150 * 320 + 200) * 3 = 144600.
        const uint8_t* at = &rows[(static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 3];
        pixel = {at[0], at[1], at[2]};
    }
    return pixel;
}

// One page serves all the tests: a plain background for the snapshot, a link with a scheme of its
// own, a link back to the server, and a script whose variable ends up as 42.
constexpr const char* kPage = R"(<!DOCTYPE html><html><body style="margin:0;background:#c01020">
<a id="shop" href="goto:shop">shop</a><a id="next" href="/next">next</a>
<script>var answer = 6 * 7;</script></body></html>)";

class WebViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body, so no view is created without a display.
        if (m_display.Name().empty())
            GTEST_SKIP() << "Xvfb could not start";
        setenv("DISPLAY", m_display.Name().c_str(), 1);
    }

    // A view is a local of its test and is gone by now, so the loop is reset after it.
    void TearDown() override { host::RunLoop::Main().Reset(); }

    test::VirtualDisplay m_display{"800x600x24"};
};

}  // namespace

TEST_F(WebViewTest, LoadsAPageShowsItAndRunsItsScript)
{
    PageServer server(kPage);
    Recorder recorder;
    const std::unique_ptr<WebView> view = host::CreateWebView(recorder.Events());
    view->SetFrame({0, 0, 320, 200});
    view->SetHidden(false);
    view->Load({server.Url("/page?x=1"), "GET", "", {{"If-None-Match", "tag-1"}}});
    ASSERT_TRUE(TurnUntil([&] { return !recorder.log.empty(); }));
    EXPECT_THAT(recorder.log, ElementsAre("finished"));
    ASSERT_FALSE(recorder.navigations.empty());
    EXPECT_EQ(recorder.navigations[0].url, server.Url("/page?x=1"));
    // A load started by the program passes the filter like a click does, but is not marked as
    // tapped.
    EXPECT_FALSE(recorder.navigations[0].tapped);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/page?x=1");

    std::optional<std::string> answer;
    bool evaluated = false;
    // The result arrives later as text, which is why the test compares with "42" and not a number.
    // The flag tells a script that gave no value from one that has not answered yet.
    view->Evaluate("answer", [&](std::optional<std::string> value) {
        answer = value;
        evaluated = true;
    });
    ASSERT_TRUE(TurnUntil([&] { return evaluated; }));
    EXPECT_EQ(answer, "42");

    const test::TempDir dir;
    const std::string png = (dir / "page.png").string();
    std::optional<bool> written;
    view->Snapshot(png, [&](bool ok) { written = ok; });
    ASSERT_TRUE(TurnUntil([&] { return written.has_value(); }));
    ASSERT_TRUE(*written);
    // Inside the 320x200 frame but away from the links at the top left, so the background shows
    // here. The tolerance leaves room for small colour differences.
    const auto pixel = PixelOf(png, 200, 150);
    EXPECT_NEAR(pixel[0], 0xc0, 8);
    EXPECT_NEAR(pixel[1], 0x10, 8);
    EXPECT_NEAR(pixel[2], 0x20, 8);
    // With the variable set, a copy outlives the temporary directory for someone to look at.
    if (const char* keep = std::getenv("SPEEDHALL_KEEP_SNAPSHOTS"))
        std::filesystem::copy_file(png, std::filesystem::path(keep) / "webview-page.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_F(WebViewTest, TheFilterDecidesTappedLinksAndRefusedOnesNeverLoad)
{
    PageServer server(kPage);
    Recorder recorder;
    recorder.refusedPrefixes = {"goto:"};
    const std::unique_ptr<WebView> view = host::CreateWebView(recorder.Events());
    view->Load({server.Url("/"), "GET", "", {}});
    ASSERT_TRUE(TurnUntil([&] { return !recorder.log.empty(); }));

    bool clicked = false;
    view->Evaluate("document.getElementById('shop').click(); 1", [&](auto) { clicked = true; });
    // Waits for both, as the script's answer and the navigation may come in either order.
    ASSERT_TRUE(TurnUntil([&] { return clicked && recorder.navigations.size() >= 2; }));
    EXPECT_EQ(recorder.navigations[1].url, "goto:shop");
    EXPECT_TRUE(recorder.navigations[1].tapped);

    // Replaces the list, so now a link that the server could answer is refused as well.
    recorder.refusedPrefixes = {server.Url("/next")};
    view->Evaluate("document.getElementById('next').click(); 1", [](auto) {});
    ASSERT_TRUE(TurnUntil([&] { return recorder.navigations.size() >= 3; }));
    EXPECT_EQ(recorder.navigations[2].url, server.Url("/next"));
    // Nothing refused reached the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    host::RunLoop::Main().PumpEvents();
    // The one request is the first page. A refused link must not add to the history either, hence
    // nothing to go back to.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_FALSE(view->CanGoBack());
}

TEST_F(WebViewTest, PostsAFormBodyAsItIs)
{
    PageServer server(kPage);
    Recorder recorder;
    const std::unique_ptr<WebView> view = host::CreateWebView(recorder.Events());
    // A pair is split at its first equals sign and the value is then encoded: + becomes %2B, /
    // becomes %2F and the second = becomes %3D.
    view->Load({server.Url("/post"), "POST", "data=ab+/c=&enc=2", {}});
    ASSERT_TRUE(TurnUntil([&] { return !recorder.log.empty(); }));
    EXPECT_THAT(recorder.log, ElementsAre("finished"));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "POST");
    EXPECT_EQ(server.Requests()[0].target, "/post");
    // Form-encoded: a form decoder reads back the same value.
    EXPECT_EQ(server.Requests()[0].body, "data=ab%2B%2Fc%3D&enc=2");
    // The engine's own page that carries the form is never offered to the filter.
    ASSERT_EQ(recorder.navigations.size(), 1u);
    EXPECT_EQ(recorder.navigations[0].url, server.Url("/post"));
}

TEST_F(WebViewTest, AnUnreachablePageFails)
{
    Recorder recorder;
    const std::unique_ptr<WebView> view = host::CreateWebView(recorder.Events());
    int port = 0;
    {
        PageServer closed("");
        port = std::stoi(closed.Url("").substr(17));
    }
    view->Load({"http://127.0.0.1:" + std::to_string(port) + "/", "GET", "", {}});
    ASSERT_TRUE(TurnUntil([&] { return !recorder.log.empty(); }));
    EXPECT_THAT(recorder.log, ElementsAre("failed"));
}

TEST(WebViewWithoutDisplay, EveryLoadFails)
{
    // The change lasts for the rest of the process; the fixture sets DISPLAY anew before each of
    // its tests.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Recorder recorder;
    const std::unique_ptr<WebView> view = host::CreateWebView(recorder.Events());
    // Even HTML given directly, with no network involved, has to end in a reported failure, and
    // not in silence.
    view->LoadHtml("<p>x</p>", "");
    ASSERT_TRUE(TurnUntil([&] { return !recorder.log.empty(); }));
    EXPECT_THAT(recorder.log, ElementsAre("failed"));
    host::RunLoop::Main().Reset();
}
