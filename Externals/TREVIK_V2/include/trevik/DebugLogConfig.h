#pragma once

#include "trevik/TCPConnection.h"

#include <json/value.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace trevik
{

/// The library's debug log, off unless "QADEBUG.txt" in the documents directory switches a channel on:
/// {"<library>"|"DEFAULT": {"LOG": int, "TCP": int, "LEVEL": int = 3}, "TREVIK": {"SEND": "INSTANT"}}.
/// Lines go to "trevik_log.txt" and to a TCP client on the loopback interface.
class DebugLogConfig
{
public:
    static constexpr int32_t kDefaultPort = 7945;
    static constexpr size_t kMaxWaitingLines = 100;
    static constexpr long kMaxConfigBytes = 5120;

    /// Reads the configuration of `directory` (ending with "/"); the TCP server listens on `port`.
    explicit DebugLogConfig(std::string directory, int32_t port = kDefaultPort);
    ~DebugLogConfig();
    DebugLogConfig(const DebugLogConfig&) = delete;
    DebugLogConfig& operator=(const DebugLogConfig&) = delete;

    /// Runs once. Answers true.
    bool Load();
    /// Formats and sends one line; false when not loaded or above the configured level.
    bool Write(const std::string& library, int level, int type, const std::string& text);
    /// The client-information line: written now, and again to each new TCP client first.
    void SetHeader(const std::string& text, int type);
    /// Once a frame: runs the TCP server and hands waiting lines to a new client.
    void Pump();
    bool IsEnabled() const { return m_enabled; }
    /// True when the configuration asks for every error to be sent at once.
    bool IsInstantSend() const;
    const Json::Value& GetConfiguration() const { return m_configuration; }
    const TCPConnection* GetServer() const { return m_server.get(); }

private:
    bool ReadConfiguration();
    void Normalise();
    bool StartServer();
    bool WriteLocked(const std::string& library, int level, int type, const std::string& text);

    std::mutex m_mutex;
    std::string m_directory;
    int32_t m_port = kDefaultPort;
    std::unique_ptr<TCPConnection> m_server;
    std::deque<std::string> m_waitingLines;
    Json::Value m_configuration;
    std::FILE* m_logFile = nullptr;
    bool m_loaded = false;
    bool m_enabled = false;
    bool m_tcpWanted = false;
    bool m_logWanted = false;
    bool m_headerPresent = false;
    std::string m_headerText;
    int m_headerType = 0;
};

}  // namespace trevik
