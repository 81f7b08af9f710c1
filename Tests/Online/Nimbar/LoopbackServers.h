/*
 * Gives tests real HTTP endpoints on 127.0.0.1. The base class binds and listens in its
 * constructor, so the address can be used as soon as the object exists. A silent server leaves its
 * clients in the listen backlog, so they connect but get no reply. A canned server runs a thread
 * that accepts one client at a time, reads to the end of the request headers, writes a reply built
 * beforehand and closes. Its destructor joins that thread before the base closes the socket which
 * the thread polls.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace test
{

/// A listening socket on a free loopback port.
class LoopbackListener
{
public:
    LoopbackListener()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still zero here, which lets the kernel pick a free one; getsockname below
        // reads back its choice.
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_socket, 8);
        socklen_t size = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackListener() { close(m_socket); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
    int Socket() const { return m_socket; }

private:
    int m_socket = -1;
    int m_port = 0;
};

/// A plain-HTTP host on loopback that takes connections and never answers.
class SilentServer : public LoopbackListener
{
};

/// A plain-HTTP host that answers every request with one canned reply, then closes the connection.
class CannedServer : public LoopbackListener
{
public:
    CannedServer(int status, const std::string& body, const std::string& headers = "")
        : m_reply(MakeReply(status, body, headers)), m_thread([this] { Serve(); })
    {
    }
    ~CannedServer()
    {
        // An idle loop sees the flag within one 20 ms poll, so the join does not wait for another
        // client.
        m_stop = true;
        m_thread.join();
    }

private:
    static std::string MakeReply(int status, const std::string& body, const std::string& headers)
    {
        // Each line in headers must end in \r\n itself, because Connection follows directly. A
        // body of "{}" gives Content-Length: 2.
        return "HTTP/1.1 " + std::to_string(status) + " Canned\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\n" + headers + "Connection: close\r\n\r\n" + body;
    }

    void Serve()
    {
        while (!m_stop)
        {
            pollfd wanted{Socket(), POLLIN, 0};
            // A timeout gives 0 and an error -1; both go back to the loop condition, so m_stop is
            // checked even when no client comes.
            if (poll(&wanted, 1, 20) <= 0)
                continue;
            const int client = accept(Socket(), nullptr, nullptr);
            if (client < 0)
                continue;
            std::string request;
            char buffer[1024];
            // The blank line can be split between two reads, so the search covers all the text
            // gathered so far.
            while (request.find("\r\n\r\n") == std::string::npos)
            {
                const ssize_t got = read(client, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(got));
            }
            [[maybe_unused]] const ssize_t written = write(client, m_reply.data(), m_reply.size());
            close(client);
        }
    }

    std::string m_reply;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;  ///< last: it starts once the rest is made
};

}  // namespace test
