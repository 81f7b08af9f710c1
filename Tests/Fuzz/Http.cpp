// A peer's HTTP reply, as the web tools receive it: the status line, the header lines, and a body that may be sent
// with a length, chunked, compressed, or as an event stream. A loopback server answers each request with the input.
//
// Input: one byte of connection settings, then the reply's bytes as they go on the wire. Bit 0 of the first byte makes
// a streaming connection, bit 1 keeps the received blocks apart, bit 2 builds the transfer's report, and bit 3 asks
// with HEAD instead of GET.

#include "Fuzz/Support/FuzzInput.h"
#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlResponse.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{

/// Accepts one connection at a time, reads the request's head, sends the current reply and closes.
class ReplyServer
{
public:
    ReplyServer()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(m_socket, 4) != 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }

    int Port() const { return m_port; }

    void SetReply(std::string_view reply)
    {
        std::lock_guard lock(m_mutex);
        m_reply = reply;
    }

private:
    void Serve()
    {
        for (;;)
        {
            const int peer = accept(m_socket, nullptr, nullptr);
            if (peer < 0)
                continue;
            std::string head;
            char block[1024];
            while (head.find("\r\n\r\n") == std::string::npos)
            {
                const ssize_t got = recv(peer, block, sizeof block, 0);
                if (got <= 0)
                    break;
                head.append(block, static_cast<size_t>(got));
            }
            std::string reply;
            {
                std::lock_guard lock(m_mutex);
                reply = m_reply;
            }
            for (size_t sent = 0; sent < reply.size();)
            {
                const ssize_t put = send(peer, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (put <= 0)
                    break;
                sent += static_cast<size_t>(put);
            }
            shutdown(peer, SHUT_RDWR);
            close(peer);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::string m_reply;
};

ReplyServer* g_server = nullptr;
cvwebtools::CvWebTools* g_tools = nullptr;

void SetUp()
{
    g_server = new ReplyServer;
    g_tools = new cvwebtools::CvWebTools;
    cvwebtools::CvWebTools::CreationSettings settings;
    settings.threadSleepMs = 1;
    if (g_tools->Initialize(settings) != cvwebtools::Result::Ok)
        std::abort();
}

void Read(std::string_view input)
{
    if (input.empty())
        return;
    const auto flags = static_cast<uint8_t>(input[0]);
    g_server->SetReply(input.substr(1));

    cvwebtools::UrlConnectionSettings settings;
    settings.m_streaming = (flags & 1) != 0;
    settings.m_separateChunks = (flags & 2) != 0;
    settings.m_report = (flags & 4) != 0;
    // A reply's "Location" must not take the fuzzer off this machine.
    settings.m_followRedirects = false;
    settings.m_transferTimeout = 5;
    settings.m_connectTimeout = 5;
    settings.m_maxBodyBytes = 1 << 20;
    cvwebtools::UrlConnection connection = g_tools->CreateUrlConnection(settings);
    cvwebtools::UrlRequest request = g_tools->CreateUrlRequest();
    request.SetMethod((flags & 8) != 0 ? cvwebtools::UrlRequest::Head : cvwebtools::UrlRequest::Get);
    request.SetUrl("http://127.0.0.1:" + std::to_string(g_server->Port()) + "/reply");
    if (connection.StartRequest(request) != cvwebtools::Result::Ok)
        return;
    while (connection.IsRunning())
        std::this_thread::sleep_for(std::chrono::microseconds(200));

    const cvwebtools::UrlResponse response = connection.GetUrlResponse();
    std::string body;
    response.GetDataAsString(body);
    response.GetResponseCode();
    response.IsHTTPError();
    // The values are read to their ends, so that a sanitizer sees a value that is not terminated.
    size_t seen = body.size();
    for (const char* name : {"Content-Type", "Content-Length", "Etag", "Transfer-Encoding", "Set-Cookie", ""})
        if (const char* value = response.GetHeaderField(name))
            seen += std::string_view(value).size();
    static volatile size_t sink;
    sink = seen;
    connection.GetReport();
    connection.TakeServerEvents();
    connection.TakeChunks();
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.setUp = &SetUp, .read = &Read};
