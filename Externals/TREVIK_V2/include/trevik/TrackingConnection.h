#pragma once

#include "trevik/TrackingServices.h"

#include <cstdint>
#include <memory>
#include <string>

namespace trevik
{

/// The library's client of the tracking service: it posts packages to the service URL and last-sent queries to
/// "<url>/get_last_sent_package_id.php", both as JSON, and hands each reply to the reply function.
class TrackingConnection
{
public:
    using ReplyFunction = void (*)(int32_t status, const std::string& body, void* userData);

    static constexpr const char* kQueryPath = "/get_last_sent_package_id.php";
    static constexpr size_t kLargeReply = 10000;  ///< bytes; larger replies are reported, and still handled

    explicit TrackingConnection(std::unique_ptr<HttpTransport> transport);

    /// Keeps the URL, the reply function and its user data; true when ready (also when it already was).
    bool Setup(const std::string& serviceUrl, ReplyFunction reply, void* userData);
    bool IsReady() const { return m_ready; }
    /// Starts one POST; false when it could not start (no URL, a request still running).
    bool Send(const std::string& body, bool isQuery);
    /// Lets the transfer progress and hands a finished reply to the reply function.
    void Poll();
    /// Lets the transfer progress without looking at the reply.
    void Pump();

private:
    std::unique_ptr<HttpTransport> m_transport;
    ReplyFunction m_reply = nullptr;
    void* m_userData = nullptr;
    std::string m_serviceUrl;
    bool m_ready = false;
};

}  // namespace trevik
