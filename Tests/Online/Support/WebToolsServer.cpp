/*
 * Runs a Python test server as a child process tied to the life of an object. The constructor
 * forks, connects two pipes to the child's standard input and output, and learns the port from the
 * first line printed. The input pipe then stays open as the sign to keep running, and the
 * destructor closes it, waits for the child and removes the folder.
 */
#include "WebToolsServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace test
{
namespace
{

// Derived from the path this source was compiled under, so the source tree must still be there
// when the tests run.
const std::filesystem::path kScript =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "WebTools" / "test_server.py";

std::filesystem::path MakeFolder()
{
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "webtools-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the test server");
    return pattern;
}

}  // namespace

WebToolsServer::WebToolsServer(bool tls) : WebToolsServer(tls, kScript) {}

WebToolsServer::WebToolsServer(bool tls, std::filesystem::path scriptPath) : m_tls(tls), m_folder(MakeFolder())
{
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0)
        throw std::runtime_error("cannot make pipes for the test server");
    m_pid = fork();
    if (m_pid == 0)
    {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        close(input[1]);
        close(output[0]);
        const std::string script = scriptPath.string();
        const std::string folder = m_folder.string();
        if (tls)
            execlp("python3", "python3", script.c_str(), "--tls", folder.c_str(), nullptr);
        else
            execlp("python3", "python3", script.c_str(), nullptr);
        // Reached only when exec fails; _exit leaves the exit handlers and buffered output copied
        // from the parent alone.
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    m_input = input[1];

    FILE* lines = fdopen(output[0], "r");
    char line[64] = {};
    // The line "PORT 8123" sets m_port to 8123; end of file or other text counts as a failed
    // start.
    const bool started = lines && std::fgets(line, sizeof line, lines) && std::sscanf(line, "PORT %d", &m_port) == 1;
    if (lines)
        std::fclose(lines);
    if (!started)
        throw std::runtime_error("the web tools' test server did not start");
}

WebToolsServer::~WebToolsServer()
{
    if (m_input >= 0)
        close(m_input);
    if (m_pid > 0)
    {
        int status = 0;
        for (int waited = 0; waitpid(m_pid, &status, WNOHANG) == 0; ++waited)
        {
            // 200 waits of 10 ms give the server about two seconds to end by itself; after the
            // kill the loop goes on until the child is reaped.
            if (waited == 200)
                kill(m_pid, SIGKILL);
            usleep(10'000);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string WebToolsServer::Url(const std::string& path) const
{
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}

}  // namespace test
