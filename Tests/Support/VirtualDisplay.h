#pragma once

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace test
{

/// An X display of its own (Xvfb) for programs that need one, such as the browser engine; it ends with the object.
class VirtualDisplay
{
public:
    explicit VirtualDisplay(const char* screen = "1136x640x24")
    {
        // Servers that start together may pick the same number, and all but one then end: such a start is tried
        // again.
        for (int attempt = 0; attempt < 10 && m_name.empty(); ++attempt)
            Start(screen);
    }

    ~VirtualDisplay()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// ":N"; empty when Xvfb did not start.
    const std::string& Name() const { return m_name; }

private:
    void Start(const char* screen)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[32] = {};
        ssize_t n = -1;
        do  // a child's end elsewhere in the program may interrupt the wait
            n = read(fds[0], number, sizeof number - 1);
        while (n < 0 && errno == EINTR);
        close(fds[0]);
        usleep(200000);
        if (n <= 0 || waitpid(m_pid, nullptr, WNOHANG) != 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
            return;
        }
        m_name = ":" + std::string(number, static_cast<size_t>(n));
        m_name.erase(m_name.find_last_not_of('\n') + 1);
    }

    pid_t m_pid = -1;
    std::string m_name;
};

}  // namespace test
