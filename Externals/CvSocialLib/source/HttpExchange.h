#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sociallib
{

/// One HTTP exchange, run to its end on the calling thread over the web tools (a binary body over libcurl); the
/// peer's certificate is always checked, against the host's CA setting.
struct HttpExchange
{
    struct Options
    {
        int timeoutSeconds = 30;
        int64_t maxBodyBytes = 8 << 20;
        bool followRedirects = false;
    };

    std::string method = "GET";  ///< "GET", "POST" or "DELETE"
    std::string url;             ///< with its query
    std::string body;            ///< POST only
    std::vector<std::pair<std::string, std::string>> headers;

    // What came back.
    bool answered = false;  ///< a response arrived, whatever its status
    int status = 0;
    std::string reply;
    std::string location;  ///< the "Location" header of a redirect

    /// False when the exchange could not be made or no response came.
    bool Run(const Options& options);

private:
    /// A POST whose body holds zero bytes, straight over libcurl with the same checks.
    bool RunBinary(const Options& options);
};

/// `UrlEncode` of each name and value, joined with '&'.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace sociallib
