#pragma once

#include <filesystem>
#include <string>

namespace test
{

/// The plain Python server of the web tools' tests (`WebTools/test_server.py`), on a free loopback port, for the life
/// of the object. With `tls` it speaks HTTPS with a certificate of a CA that it makes for the run.
class WebToolsServer
{
public:
    /// Throws when the server does not start.
    explicit WebToolsServer(bool tls = false);
    /// Another server script that speaks the same start-up line ("PORT <number>") and takes the same "--tls DIR".
    WebToolsServer(bool tls, std::filesystem::path script);
    /// Closes the server's input, which ends it, and reaps it.
    ~WebToolsServer();
    WebToolsServer(const WebToolsServer&) = delete;
    WebToolsServer& operator=(const WebToolsServer&) = delete;

    int Port() const { return m_port; }
    /// "http://127.0.0.1:PORT" + path, or "https://..." for a TLS server.
    std::string Url(const std::string& path) const;
    /// The CA file that the TLS server's certificate is signed by.
    std::filesystem::path CaFile() const { return m_folder / "ca.pem"; }

private:
    bool m_tls = false;
    int m_port = 0;
    int m_pid = -1;
    int m_input = -1;  ///< the server's standard input
    std::filesystem::path m_folder;
};

}  // namespace test
