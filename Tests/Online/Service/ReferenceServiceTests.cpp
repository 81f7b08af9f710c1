#include "Online/Support/ReferenceService.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace
{
struct PlainReply
{
    int status = 0;  ///< 0 when no connection was made
    std::string text;
};

/// One GET over plain HTTP on loopback, with its own connection.
PlainReply PlainGet(int port, const std::string& target)
{
    PlainReply reply;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    {
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size()))
        {
            char buffer[4096];
            for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
                reply.text.append(buffer, static_cast<size_t>(got));
            if (reply.text.rfind("HTTP/1.1 ", 0) == 0)
                reply.status = std::atoi(reply.text.c_str() + 9);
        }
    }
    close(fd);
    return reply;
}

TEST(ReferenceService, ServesTheBootstrapAndLogsWhatItReceived)
{
    test::ReferenceService service;
    EXPECT_EQ(service.Host(), "127.0.0.1");
    EXPECT_TRUE(std::filesystem::is_regular_file(service.CaFile()));

    const PlainReply config = PlainGet(service.Port(), "/config/2002%3A20020%3A1.0.0v%3Aios%3Aappstore");
    EXPECT_EQ(config.status, 200);
    EXPECT_NE(config.text.find("\"lumeth\":\"https://127.0.0.1:"), std::string::npos);
    EXPECT_EQ(PlainGet(service.Port(), "/locate?service=auth&colour=red").status, 400);

    const std::vector<test::LoggedRequest> log = service.Requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].path, "/config/2002%3A20020%3A1.0.0v%3Aios%3Aappstore");
    EXPECT_EQ(log[0].listener, "plain");
    EXPECT_EQ(log[0].status, 200);
    EXPECT_EQ(log[1].status, 400);
    EXPECT_FALSE(log[1].error.empty());
    ASSERT_EQ(log[1].query.size(), 2u);
    EXPECT_EQ(log[1].query[1].name, "colour");
    EXPECT_EQ(service.RequestsSince(1).size(), 1u);
}

TEST(ReferenceService, RestartsOnTheSamePortAndStopsForGood)
{
    test::ReferenceService service;
    const int port = service.Port();
    service.Restart();
    EXPECT_EQ(service.Port(), port);
    EXPECT_EQ(PlainGet(port, "/locate?service=auth").status, 200);
    service.Stop();
    EXPECT_EQ(PlainGet(port, "/locate?service=auth").status, 0);
}

TEST(ReferenceService, ExportsTheClientsSettings)
{
    test::ReferenceService service;
    service.ExportSettings();
    EXPECT_EQ(std::getenv("SPEEDHALL_SERVER"), service.Server());
    EXPECT_EQ(std::getenv("SPEEDHALL_CA_FILE"), service.CaFile().string());
    ::unsetenv("SPEEDHALL_SERVER");
    ::unsetenv("SPEEDHALL_CA_FILE");
}
}  // namespace
