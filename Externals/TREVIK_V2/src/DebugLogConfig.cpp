/*
 * Reads a JSON settings file that turns debug logging on per library, then sends each accepted
 * line to a log file, to a TCP client or to both. The constructor loads the settings once; Write
 * filters and formats lines, and repeated calls of Pump drive the server and deliver what was
 * queued while no client was connected. Load, Write, SetHeader and Pump take the same mutex, while
 * WriteLocked and StartServer leave locking to their caller.
 */
#include "trevik/DebugLogConfig.h"

#include <host/Clock.h>
#include <json/reader.h>

#include <sys/stat.h>

#include <memory>

namespace trevik
{
namespace
{

constexpr const char* kConfigFile = "QADEBUG.txt";
constexpr const char* kLogFile = "trevik_log.txt";
constexpr int kDefaultLevel = 3;
constexpr int kHeaderLevel = 2;

Json::Value DefaultSettings()
{
    Json::Value settings(Json::objectValue);
    settings["LOG"] = 0;
    settings["TCP"] = 0;
    settings["LEVEL"] = kDefaultLevel;
    return settings;
}

bool IsInteger(const Json::Value& value)
{
    // A whole real such as 3.0 passes, but a boolean does not, so "LOG": true ends up as 0 in
    // Normalise.
    return value.isIntegral() && !value.isBool();
}

}  // namespace

DebugLogConfig::DebugLogConfig(std::string directory, int32_t port) : m_directory(std::move(directory)), m_port(port)
{
    Load();
}

DebugLogConfig::~DebugLogConfig()
{
    if (m_logFile)
        std::fclose(m_logFile);
}

bool DebugLogConfig::Load()
{
    std::lock_guard hold(m_mutex);
    // A second load would open the log file with "w" again and erase the lines already written.
    if (m_loaded)
        return true;
    m_enabled = false;
    if (ReadConfiguration())
    {
        if (m_logWanted)
        {
            m_logFile = std::fopen((m_directory + kLogFile).c_str(), "w");
            m_enabled = true;
        }
        if (m_tcpWanted)
        {
            StartServer();
            m_enabled = true;
        }
    }
    // Set even when no configuration was read: WriteLocked then finds logging off and returns true
    // without writing.
    m_loaded = true;
    return true;
}

bool DebugLogConfig::ReadConfiguration()
{
    const std::string path = m_directory + kConfigFile;
    struct stat info
    {
    };
    // The upper bound lets a whole file fit in the buffer below, which has one byte more than the
    // largest accepted size.
    if (stat(path.c_str(), &info) != 0 || info.st_size < 1 || info.st_size > kMaxConfigBytes)
        return false;
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "r"))
    {
        char buffer[kMaxConfigBytes + 1];
        const size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
        text.assign(buffer, got);
        std::fclose(file);
    }
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    Json::Value document;
    if (!text.empty() && reader->parse(text.data(), text.data() + text.size(), &document, &errors) &&
        document.isObject())
    {
        m_configuration = document;
        Normalise();
        return true;
    }
    // The parser leaves no message when the text is valid JSON but its root is, say, an array.
    if (errors.empty())
        errors = "not a JSON object\n";
    // The reason is appended to the configuration file itself, where the person editing it will
    // see it.
    if (std::FILE* file = std::fopen(path.c_str(), "a"))
    {
        std::fputs("\nError:\n", file);
        std::fputs(errors.c_str(), file);
        std::fclose(file);
    }
    return false;
}

void DebugLogConfig::Normalise()
{
    // getMemberNames returns a copy of the names, so the entries can be replaced during the loop.
    for (const std::string& name : m_configuration.getMemberNames())
    {
        Json::Value& settings = m_configuration[name];
        if (!settings.isObject())
        {
            settings = DefaultSettings();
            continue;
        }
        // Looking up a missing member creates it as null, which fails the integer test, so absent
        // and mistyped settings get the same default.
        if (!IsInteger(settings["LOG"]))
            settings["LOG"] = 0;
        if (settings["LOG"].asInt64() > 0)
            m_logWanted = true;
        if (!IsInteger(settings["TCP"]))
            settings["TCP"] = 0;
        if (settings["TCP"].asInt64() > 0)
            m_tcpWanted = true;
        if (!IsInteger(settings["LEVEL"]))
            settings["LEVEL"] = kDefaultLevel;
    }
    if (!m_configuration.isMember("DEFAULT"))
        m_configuration["DEFAULT"] = DefaultSettings();
}

bool DebugLogConfig::IsInstantSend() const
{
    const Json::Value& own = m_configuration["TREVIK"];
    // isObject comes first because a member lookup is an error on a string or number; a missing
    // entry simply gives false.
    return own.isObject() && own["SEND"].isString() && own["SEND"].asString() == "INSTANT";
}

bool DebugLogConfig::StartServer()
{
    if (!m_server)
        m_server = std::make_unique<TCPConnection>();
    // Only a closed server is opened, so this can be called for every line without disturbing a
    // listening or connected one.
    if (m_server->GetState() == TCPConnection::kClosed)
        m_server->Open(m_port);
    return m_server->GetState() != TCPConnection::kClosed;
}

bool DebugLogConfig::Write(const std::string& library, int level, int type, const std::string& text)
{
    std::lock_guard hold(m_mutex);
    return WriteLocked(library, level, type, text);
}

bool DebugLogConfig::WriteLocked(const std::string& library, int level, int type, const std::string& text)
{
    // False means not loaded or filtered out by level; with logging off the answer is true
    // although nothing is written.
    if (!m_loaded)
        return false;
    if (!m_enabled)
        return true;
    if (!m_configuration.isMember(library) && !m_configuration.isMember("DEFAULT"))
        m_configuration["DEFAULT"] = DefaultSettings();
    const Json::Value& settings =
        m_configuration.isMember(library) ? m_configuration[library] : m_configuration["DEFAULT"];
    // LEVEL is the highest level let through: with 3, a line of level 3 is written and one of
    // level 4 is dropped.
    if (settings["LEVEL"].asInt64() < level)
        return false;

    std::string line = "{\"log_lib\":\"" + library + "\",\"log_level\":" + std::to_string(level) +
                       ",\"Type\":" + std::to_string(type) +
                       ",\"TimeStamp\":" + std::to_string(host::CalendarSeconds());
    if (!text.empty())
    {
        std::string members = text;
        // A final line feed becomes a blank so that the closing brace stays on the same line as
        // the members.
        if (members.back() == '\n')
            members.back() = ' ';
        line += "," + members;
    }
    line += "}\n\n\n";

    if (settings["LOG"].asInt64() > 0)
    {
        if (!m_logFile)
            m_logFile = std::fopen((m_directory + kLogFile).c_str(), "w");
        if (m_logFile)
        {
            std::fputs(line.c_str(), m_logFile);
            // Flushing each line keeps the log complete up to the last call if the process dies.
            std::fflush(m_logFile);
        }
    }
    if (settings["TCP"].asInt64() > 0 && StartServer())
    {
        if (m_server->GetState() == TCPConnection::kConnected)
            m_server->Send(line.data(), line.size());
        else if (m_waitingLines.size() < kMaxWaitingLines)
            m_waitingLines.push_back(line);
    }
    return true;
}

void DebugLogConfig::SetHeader(const std::string& text, int type)
{
    std::lock_guard hold(m_mutex);
    // The header is kept so that Pump can repeat it to each client that connects later.
    m_headerPresent = true;
    m_headerText = text;
    m_headerType = type;
    WriteLocked("TREVIK", kHeaderLevel, type, text);
}

void DebugLogConfig::Pump()
{
    std::lock_guard hold(m_mutex);
    if (!m_loaded || !m_enabled || !m_tcpWanted || !m_server || m_server->GetState() == TCPConnection::kClosed)
    {
        // A closed server (its client went away) listens again, so that a new client can connect.
        if (m_loaded && m_enabled && m_tcpWanted)
            StartServer();
        return;
    }
    const int32_t before = m_server->GetState();
    m_server->Update();
    // Only the change to connected goes on from here, so the header and the queue are sent once
    // per connection, the header first.
    if (m_server->GetState() == before || m_server->GetState() != TCPConnection::kConnected)
        return;
    if (m_headerPresent)
        WriteLocked("TREVIK", kHeaderLevel, m_headerType, m_headerText);
    while (!m_waitingLines.empty())
    {
        const std::string& line = m_waitingLines.front();
        // A line leaves the queue only after Send returns 0; after a failure it stays in front,
        // with the rest in order, for a later connection.
        if (!line.empty() && m_server->Send(line.data(), line.size()) != 0)
            break;
        m_waitingLines.pop_front();
    }
}

}  // namespace trevik
