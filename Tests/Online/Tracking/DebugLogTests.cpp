// The debug log: its configuration file, its line format and levels, and the TCP client on the loopback interface.

#include "TrackingFixture.h"

#include <trevik/DebugLogConfig.h>
#include <trevik/TCPConnection.h>
#include <trevik/TrevikWriter.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace
{

/// A client of the debug log, as a tester's computer would connect.
class LogClient
{
public:
    explicit LogClient(int32_t port)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The kernel completes the handshake for a listening socket, so this can succeed before
        // the server has accepted the client.
        m_connected = connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~LogClient() { Disconnect(); }

    bool Connected() const { return m_connected; }
    void Disconnect()
    {
        // Lets the destructor follow an explicit Disconnect without closing the descriptor twice.
        if (m_socket >= 0)
            close(m_socket);
        m_socket = -1;
    }
    // MSG_NOSIGNAL turns a send to a closed connection into an error instead of a SIGPIPE that
    // would end the test process.
    void Say(const std::string& text) { send(m_socket, text.data(), text.size(), MSG_NOSIGNAL); }
    /// Everything that arrives within a short while.
    std::string Received()
    {
        std::string text;
        // The limit holds for each recv, so reading ends after 200 ms of silence, or at once when
        // the server closes the connection.
        timeval wait{0, 200'000};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char buffer[4096];
        for (ssize_t got; (got = recv(m_socket, buffer, sizeof buffer, 0)) > 0;)
            text.append(buffer, static_cast<size_t>(got));
        return text;
    }

private:
    int m_socket = -1;
    bool m_connected = false;
};

std::string Folder(const test::TempDir& dir)
{
    return dir.Path().string() + "/";
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The first case fills in a missing DEFAULT section and the missing keys. The second accepts a
// comment but replaces values of the wrong type: true becomes LOG 0, "5" becomes LEVEL 3, and the
// bare 7 becomes a whole section. An empty file leaves the configuration null.
TEST(DebugLogTest, ConfigurationIsCompletedWithDefaults)
{
    const struct
    {
        const char* file;
        bool enabled;
        const char* normalised;  ///< the configuration afterwards, compact
    } cases[] = {
        {R"({"TREVIK":{"LOG":1}})", true,
         R"({"DEFAULT":{"LEVEL":3,"LOG":0,"TCP":0},"TREVIK":{"LEVEL":3,"LOG":1,"TCP":0}})"},
        {R"(// tester's settings
            {"TREVIK":{"LOG":true,"LEVEL":"5"},"CRM":7})",
         false,
         R"({"CRM":{"LEVEL":3,"LOG":0,"TCP":0},"DEFAULT":{"LEVEL":3,"LOG":0,"TCP":0},"TREVIK":{"LEVEL":3,"LOG":0,"TCP":0}})"},
        {"", false, "null"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        test::TempDir dir;
        test::WriteFile(dir / "QADEBUG.txt", c.file);
        const trevik::DebugLogConfig log(Folder(dir));
        EXPECT_EQ(log.IsEnabled(), c.enabled);
        std::string written = trevik::JsonToText(log.GetConfiguration());
        // Drops the one character that JsonToText puts after the compact text.
        written.pop_back();
        EXPECT_EQ(written, c.normalised);
    }
}

// Covers two ways for a file to be turned down: broken JSON, which also gets an error report
// written into the file, and too great a size.
TEST(DebugLogTest, AFileThatDoesNotParseGetsItsErrorsAppended)
{
    test::TempDir dir;
    test::WriteFile(dir / "QADEBUG.txt", "{\"TREVIK\":");
    const trevik::DebugLogConfig log(Folder(dir));
    EXPECT_FALSE(log.IsEnabled());
    EXPECT_NE(test::ReadFile(dir / "QADEBUG.txt").find("\nError:\n"), std::string::npos);

    // The JSON takes 20 bytes, so 5101 spaces bring the file to 5121 bytes. The same text with
    // 5100 spaces is accepted, which puts the limit at 5120 inclusive.
    test::WriteFile(dir / "QADEBUG.txt", "{\"TREVIK\":{\"LOG\":1}}" + std::string(5121 - 20, ' '));
    EXPECT_FALSE(trevik::DebugLogConfig(Folder(dir)).IsEnabled()) << "5121 bytes are too many";
    test::WriteFile(dir / "QADEBUG.txt", "{\"TREVIK\":{\"LOG\":1}}" + std::string(5120 - 20, ' '));
    EXPECT_TRUE(trevik::DebugLogConfig(Folder(dir)).IsEnabled());
}

// With LEVEL 2, levels 1 and 2 are written and 3 is not; the result of Write tells which happened.
TEST(DebugLogTest, LinesAboveTheLevelAreDropped)
{
    test::TempDir dir;
    test::WriteFile(dir / "QADEBUG.txt", R"({"TREVIK":{"LOG":1,"LEVEL":2}})");
    trevik::DebugLogConfig log(Folder(dir));
    EXPECT_TRUE(log.Write("TREVIK", 1, 11, "\"Details\":\"bad\"\n"));
    EXPECT_TRUE(log.Write("TREVIK", 2, 12, ""));
    EXPECT_FALSE(log.Write("TREVIK", 3, 13, "\"Details\":\"file\""));
    const std::string written = test::ReadFile(dir / "trevik_log.txt");
    // The details were passed with a newline at their end, yet the closing brace must follow on
    // the same line, and three newlines end the entry.
    EXPECT_NE(written.find(",\"Details\":\"bad\" }\n\n\n"), std::string::npos) << written;
    EXPECT_NE(written.find("{\"log_lib\":\"TREVIK\",\"log_level\":2,\"Type\":12,\"TimeStamp\":"), std::string::npos);
    EXPECT_EQ(written.find("file"), std::string::npos);
}

TEST(DebugLogTest, ANewClientGetsTheHeaderThenTheWaitingLines)
{
    test::TempDir dir;
    test::WriteFile(dir / "QADEBUG.txt", R"({"DEFAULT":{"TCP":1}})");
    // Port 0 lets the system choose a free port, so the real one has to be asked for with
    // GetBoundPort.
    trevik::DebugLogConfig log(Folder(dir), 0);
    ASSERT_NE(log.GetServer(), nullptr);
    const int32_t port = log.GetServer()->GetBoundPort();
    ASSERT_GT(port, 0);
    log.SetHeader("\"UDID\":\"ad-id\"", 0);
    for (int i = 0; i < 120; ++i)
        log.Write("TREVIK", 3, 12, "\"Details\":\"line " + std::to_string(i) + "\"");

    LogClient client(port);
    ASSERT_TRUE(client.Connected());
    // The server takes the client in during Pump, so the test pumps up to 20 times, 10 ms apart,
    // until the state changes.
    for (int i = 0; i < 20 && log.GetServer()->GetState() != trevik::TCPConnection::kConnected; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        log.Pump();
    }
    const std::string received = client.Received();
    // Three newlines end an entry, so this looks at the first entry alone.
    EXPECT_NE(received.substr(0, received.find("\n\n\n")).find("\"UDID\":\"ad-id\""), std::string::npos)
        << "the header comes first";
    EXPECT_EQ(CountOf(received, "\"UDID\""), 2) << "the header again, then the waiting lines, which hold it once";
    EXPECT_EQ(CountOf(received, "line "), 99) << "a hundred lines wait: the header and 99 of ours";
    EXPECT_LT(received.find("line 0\""), received.find("line 98\""));

    client.Say("anything at all");
    // Gives the server its chance to read the client's text before the state is checked.
    log.Pump();
    EXPECT_EQ(log.GetServer()->GetState(), trevik::TCPConnection::kConnected) << "what a client says is discarded";
}

// Follows one connection from listening to closed. Send reports -1 both without a client and for
// an empty line, so the state is checked as well to tell a refused send from a lost connection.
TEST(DebugLogTest, AClientThatLeavesEndsNothingButItsConnection)
{
    trevik::TCPConnection server;
    server.Open(0);
    ASSERT_EQ(server.GetState(), trevik::TCPConnection::kListening);
    EXPECT_EQ(server.Send("x", 1), -1) << "no client yet";
    {
        // The inner block ends this client's life, and its destructor closes the socket while the
        // server still believes itself connected.
        LogClient client(server.GetBoundPort());
        ASSERT_TRUE(client.Connected());
        server.Update();
        ASSERT_EQ(server.GetState(), trevik::TCPConnection::kConnected);
        EXPECT_EQ(server.Send("", 0), -1);
        EXPECT_EQ(server.GetState(), trevik::TCPConnection::kConnected) << "an empty line closes nothing";
    }
    // Writing to the gone client must fail as a result, not end the process with a signal.
    const std::string line(64 * 1024, 'x');
    // The first sends after the client has gone may still succeed, because the kernel only buffers
    // them; the failure shows once the other side's reset arrives. Hence up to 50 tries of 64 KiB
    // each.
    for (int i = 0; i < 50 && server.GetState() == trevik::TCPConnection::kConnected; ++i)
        server.Send(line.data(), line.size());
    EXPECT_EQ(server.GetState(), trevik::TCPConnection::kClosed);
}

// A server bound to every interface would also answer on the machine's other addresses, so a
// refused connection there shows that it is bound to loopback alone.
TEST(DebugLogTest, TheServerListensOnLoopbackOnly)
{
    trevik::TCPConnection server;
    server.Open(0);
    ASSERT_EQ(server.GetState(), trevik::TCPConnection::kListening);
    // Another address of this machine, if it has one, is refused; loopback answers.
    EXPECT_TRUE(LogClient(server.GetBoundPort()).Connected());
    sockaddr_in own{};
    bool haveOtherAddress = false;
    ifaddrs* addresses = nullptr;
    if (getifaddrs(&addresses) == 0)
    {
        for (const ifaddrs* a = addresses; a && !haveOtherAddress; a = a->ifa_next)
        {
            // An interface may have no address at all, so the pointer is checked before the family
            // is read.
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
                continue;
            own = *reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            // `own` keeps the last IPv4 address looked at, which may be loopback itself; it is of
            // use only when this flag is true.
            haveOtherAddress = own.sin_addr.s_addr != htonl(INADDR_LOOPBACK);
        }
        // The list can go now because `own` is a copy, not a pointer into it.
        freeifaddrs(addresses);
    }
    // Without a second address the refusal cannot be tried, so the test is reported as skipped,
    // not as passed.
    if (!haveOtherAddress)
        GTEST_SKIP() << "this machine has no address but loopback";
    int client = socket(AF_INET, SOCK_STREAM, 0);
    // The interface list gives addresses without a port, so the server's port is filled in, in
    // network byte order.
    own.sin_port = htons(static_cast<uint16_t>(server.GetBoundPort()));
    EXPECT_NE(connect(client, reinterpret_cast<sockaddr*>(&own), sizeof own), 0);
    close(client);
}

}  // namespace
