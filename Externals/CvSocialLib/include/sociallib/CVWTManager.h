#pragma once

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/Mutex.h"
#include "cvwebtools/UrlConnection.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace sociallib
{

class VKWebComponent;

/// Sends the VK network's web requests one at a time over the web tools and hands each reply to the component that
/// asked. Nothing blocks: the transfer runs on the web tools' threads and `Update` polls it once per frame. The web
/// tools start with the first request, so that a game that sends none starts no thread.
///
/// Every request ends: a reply goes to its component; a GET without reply for `kTimeoutMs` is cancelled and answered
/// "606" without success, and the manager goes on with the next; a request that cannot start is answered at once.
class CVWTManager
{
public:
    struct ServiceRequest
    {
        ServiceRequest(int kind, VKWebComponent* receiver, const std::string& url, const std::string& postData,
                       bool isGet);

        enum State : int32_t
        {
            New = 0,
            Started = 1,
            BeingAnswered = 2,
            Done = 4,
        };

        int32_t m_state = New;
        bool m_isGet = true;                   ///< GET when set, POST otherwise
        VKWebComponent* m_receiver = nullptr;  ///< not owned
        bool m_success = false;
        int32_t m_kind = 0;  ///< the sender's kind, handed back with the reply
        std::string m_url;
        std::string m_postData;  ///< sent when not empty
        std::string m_response;
    };

    enum ManagerState : int32_t
    {
        Idle = 0,
        Running = 1,
        Answered = 2,
        Failed = 3,
        TimedOut = 4,
    };

    static constexpr int32_t kTimeoutMs = 180'001;
    static constexpr int32_t kVkNetwork = 12;

    CVWTManager();
    ~CVWTManager();
    CVWTManager(const CVWTManager&) = delete;
    CVWTManager& operator=(const CVWTManager&) = delete;

    /// Queues a request and marks the manager busy. An empty URL queues nothing and leaves the manager as it was.
    void SendRequest(int kind, VKWebComponent* receiver, const std::string& url, const std::string& postData,
                     bool isGet);
    /// The per-frame step.
    void Update();

    bool m_noTimeout = false;     ///< the last request was a POST, which the transfer's own limit ends
    bool m_busy = false;          ///< a request was sent and not yet answered or timed out
    int32_t m_timedOutKind = -1;  ///< kind that timed out during this update, else -1
    int32_t m_sendTimeMs = 0;     ///< `Utils::getTimeMs` at the last send
    int32_t m_pendingKind = -1;   ///< kind of the last send; -1 after a time-out
    int32_t m_network = 0;        ///< network of the last send: always VK
    int32_t m_state = Idle;

private:
    void PickNextRequest();
    bool StartHeadRequest(ServiceRequest& head);
    int32_t PollRequest();
    void OnResponse(const char* text, int32_t length);
    void TimeOut();
    /// Answers the head with `text` and no success, whatever the connection holds, and removes it.
    void AnswerHeadWithoutSuccess(const char* text);
    bool EnsureWebTools();

    std::deque<std::unique_ptr<ServiceRequest>> m_queue;
    cvwebtools::UrlConnection m_connection;
    std::unique_ptr<cvwebtools::CvWebTools> m_webTools;  ///< null until the first request
    cvwebtools::Mutex m_mutex;                           ///< guards `m_queue`
};

}  // namespace sociallib
