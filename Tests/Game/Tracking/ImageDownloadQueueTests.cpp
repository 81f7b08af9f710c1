/*
 * Runs the image download queue against a small HTTP server on the loopback address and checks
 * order, results and files. The server's thread answers by path, while the test's thread drives
 * the queue with update. Finished downloads are reported to Note, which appends result and user
 * data to one global list; 0 is a written file and 1 a failure. RunUntil waits for the length of
 * that list, so its count includes refusals already reported by enqueue.
 */
#include "Online/CImageDownloadQueue.h"
#include "Support/TestFiles.h"
#include "host/Clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

/// A loopback HTTP server: "/picture" a small body, "/missing" 404, "/empty" an empty 200, "/stall" no answer.
class PictureServer
{
public:
    PictureServer()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so the system picks a free one, and getsockname
        // reads it back for Url.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_socket, 8);
        socklen_t length = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, when the socket listens and every member exists, m_stalled included, which
        // is declared after the thread.
        m_thread = std::thread([this] { Serve(); });
    }
    ~PictureServer()
    {
        // The flag alone would not wake a thread that blocks in accept; shutting the socket down
        // makes accept fail and Serve return.
        m_stop = true;
        shutdown(m_socket, SHUT_RDWR);
        close(m_socket);
        // m_stalled belongs to the server's thread until this join, so its sockets are closed only
        // afterwards.
        m_thread.join();
        for (int client : m_stalled)
            close(client);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    std::atomic<int> requests = 0;

private:
    void Serve()
    {
        while (!m_stop)
        {
            const int client = accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            ++requests;
            char buffer[2048] = {};
            const ssize_t got = recv(client, buffer, sizeof buffer - 1, 0);
            const std::string request(buffer, got > 0 ? static_cast<size_t>(got) : 0);
            std::string reply;
            // Matched by prefix, so "/picture.GIF" would get the picture too.
            if (request.starts_with("GET /picture"))
                reply = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\nPICTURE";
            else if (request.starts_with("GET /missing"))
                reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\nConnection: close\r\n\r\nno";
            else if (request.starts_with("GET /empty"))
                reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            // A path without a reply, "/stall" among them, keeps its connection open and
            // unanswered until the destructor closes it.
            if (reply.empty())
            {
                m_stalled.push_back(client);
                continue;
            }
            // MSG_NOSIGNAL turns a client that has hung up into an error here, where SIGPIPE would
            // end the test program.
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
    std::vector<int> m_stalled;
};

std::vector<std::pair<int, int>> g_results;  ///< (result, user data) in the order reported

void Note(int result, int userData)
{
    g_results.emplace_back(result, userData);
}

class ImageDownloadQueueTest : public testing::Test
{
protected:
    ImageDownloadQueueTest() { g_results.clear(); }

    /// Updates every 10 ms of real time, the clock moved as far, until `count` downloads have ended.
    void RunUntil(size_t count, int limitMs = 20000)
    {
        // Running into the limit is no failure in itself; the checks after the call find the
        // missing result.
        for (int waited = 0; g_results.size() < count && waited < limitMs; waited += 10)
        {
            queue.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string Target(const char* name) const { return (folder.Path() / name).string(); }

    // Members are destroyed in reverse order, so the queue goes first, while the server and the
    // folder still exist.
    test::TempDir folder;
    PictureServer server;
    CImageDownloadQueue queue;
};

TEST_F(ImageDownloadQueueTest, DownloadsInOrderAndWritesOnlyWholeAnswers)
{
    queue.enqueue(server.Url("/picture"), Target("a.jpg"), &Note, 1);
    // The two failures in the middle must not hold up the fourth download. An empty 200 counts as
    // a failure and leaves no file, just as a 404 does.
    queue.enqueue(server.Url("/missing"), Target("b.jpg"), &Note, 2);
    queue.enqueue(server.Url("/empty"), Target("c.jpg"), &Note, 3);
    queue.enqueue(server.Url("/picture"), Target("d.jpg"), &Note, 4);
    RunUntil(4);
    EXPECT_EQ(g_results, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {1, 3}, {0, 4}}));
    EXPECT_EQ(test::ReadFile(Target("a.jpg")), "PICTURE");
    EXPECT_FALSE(std::filesystem::exists(Target("b.jpg")));
    EXPECT_FALSE(std::filesystem::exists(Target("c.jpg")));
    queue.update();
    EXPECT_FALSE(queue.isBusy()) << "idle once the list ran empty";
}

TEST_F(ImageDownloadQueueTest, RefusesWhatCouldLeadElsewhere)
{
    queue.enqueue(server.Url("/anim.gif"), Target("x.gif"), &Note, 1);
    EXPECT_TRUE(g_results.empty()) << "a .gif is ignored without a report";
    // This path ends one level above the folder. Like the file URL below, it is reported from
    // within enqueue, before any update, and takes no place in the list.
    queue.enqueue(server.Url("/picture"), (folder.Path() / "sub" / ".." / ".." / "x.jpg").string(), &Note, 2);
    queue.enqueue("file:///etc/passwd", Target("y.jpg"), &Note, 3);
    EXPECT_EQ(g_results, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
    EXPECT_EQ(queue.size(), 0u);
    queue.enqueue(server.Url("/picture.GIF"), Target("z.jpg"), &Note, 4);
    queue.enqueue(server.Url("/picture"), (folder.Path() / "gone" / "w.jpg").string(), &Note, 5);
    RunUntil(4);
    EXPECT_EQ(g_results.back(), (std::pair<int, int>{1, 5})) << "a file that cannot be opened is a failure";
}

TEST_F(ImageDownloadQueueTest, AServerThatNeverAnswersTimesOut)
{
    host::ManualClock clock;
    queue.enqueue(server.Url("/stall"), Target("s.jpg"), &Note, 1);
    queue.enqueue(server.Url("/picture"), Target("p.jpg"), &Note, 2);
    queue.update();
    // The request has to reach the server before the clock moves, so that the timeout hits a
    // connection that is open and waiting.
    for (int i = 0; i < 50 && server.requests == 0; ++i)
    {
        queue.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    clock.AdvanceMilliseconds(CImageDownloadQueue::kTimeoutMs);
    queue.update();
    EXPECT_TRUE(g_results.empty()) << "10,000 ms is not yet too long";
    clock.AdvanceMilliseconds(1);
    queue.update();
    ASSERT_EQ(g_results, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(queue.isBusy()) << "the next one started in the same update";
    RunUntil(2);
    EXPECT_EQ(g_results.back(), (std::pair<int, int>{0, 2}));
}

}  // namespace
