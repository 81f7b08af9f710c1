#pragma once

#include "nimbar/core/NimbarRequest.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cvwebtools
{
class CvWebTools;
class UrlConnection;
}  // namespace cvwebtools

namespace nimbar
{

class ServiceRequest;

/// The base of every service manager. A service call runs on a worker thread: it builds a `ServiceRequest`, hands it
/// to `SendRequest` and sleeps until the client's background thread, which calls `Update` once a pass, has run the
/// transfer on one of the manager's web-tools connections. The base also parses JSON replies, builds query texts,
/// cancels requests and keeps the count that tells the facade when to locate the service again.
class BaseServiceManager
{
public:
    /// The credential (account) types of every service.
    enum Credentials : int32_t
    {
        kFacebook = 0,
        kGoogle = 1,
        kMsnLive = 2,
        kXboxLive = 3,
        kKakao = 4,
        kTango = 5,
        kCvLive = 6,
        kKestrin = 7,
        kGree = 8,
        kTwitter = 9,
        kGame = 10,
        kLdap = 11,
        kWeibo = 12,
        kGameCenter = 13,
        kRenren = 14,
        kVkontakte = 15,
        kIPhone = 16,  ///< the anonymous device account, written "anonymous" in requests
        kAndroid = 17,
        kKestrin2 = 18,
        kDev = 19,
    };

    /// Transfers in one period after which the service is located again; or 16 s with at least one transfer.
    static constexpr uint32_t kRequestsPerLink = 15;
    static constexpr int64_t kLinkLifetimeSeconds = 16;

    BaseServiceManager(const std::string& clientId, int32_t maxConnections);
    virtual ~BaseServiceManager();
    BaseServiceManager(const BaseServiceManager&) = delete;
    BaseServiceManager& operator=(const BaseServiceManager&) = delete;

    /// Background thread: finishes completed transfers, starts queued requests and keeps the link bookkeeping.
    virtual void Update();
    /// 1 while the connection's transfer runs; 2 once it finished; 3 for a connection that is invalid, idle or failed.
    virtual int32_t GetConnectionState(const cvwebtools::UrlConnection& connection);
    virtual bool NeedsLinkRefreshing();
    virtual void SetServerDate(const std::string& date);
    virtual std::string GetServerDate();
    /// Called on the background thread after every reply, with the body (zero-terminated) and the request.
    virtual void OnResponseReceived(const char* body, ServiceRequest& request);
    virtual void OnStreamingUpdate(cvwebtools::UrlConnection& connection);

    /// Queues the request and sleeps until it is done; its result code. The caller's reference is dropped.
    int32_t SendRequest(ServiceRequest* request);
    /// As `SendRequest`; the reply text as a fresh `malloc` buffer of its length (none for an empty reply).
    int32_t SendRequestForData(ServiceRequest* request, char** data, int32_t* size);
    /// As `SendRequest`; the reply text up to its first zero byte.
    int32_t SendRequestForString(ServiceRequest* request, std::string& text);
    /// The first two steps of `SendRequest`, for calls that read reply headers before they collect the request.
    /// Once woken it touches only the request: deleting the manager wakes its callers with 606.
    void QueueAndWait(ServiceRequest* request);
    /// The last step: drops the caller's reference and answers the request's result. It touches only the request,
    /// so a caller woken by the manager's deletion returns safely.
    static int32_t Collect(ServiceRequest* request);

    /// A JSON object gives one element, an array one per entry; anything else, null included, is -12.
    static int32_t ParseJsonResponses(const char* data, size_t length, std::vector<BaseJSONServiceResponse>& list,
                                      int32_t responseType);
    /// The key carries its own separator ("&client_id="); nothing is appended for an empty key or value.
    static void AppendEncoded(std::string& target, const std::string& key, const std::string& value);
    static void AppendEncodedInt(std::string& target, const std::string& key, const int32_t* value, bool allowZero);
    static void AppendEncodedUnsigned(std::string& target, const std::string& key, const uint32_t* value,
                                      bool allowZero);

    /// Fails the queued and running requests of that code with 606.
    int32_t CancelRequestsByOpCode(int32_t code);
    /// Mode 1 fails the queued requests too; modes 0 and 1 fail the running ones; 2 and above do nothing.
    int32_t CancelAllRequests(int32_t mode);

    void SetServiceUrl(const std::string& url);
    void ResetLinkRefreshing();
    std::string GetServiceUrl();

    /// "anonymous" for 16, else the type's name; empty outside 0 to 19.
    static std::string GetCredentialName(int32_t type);
    static int32_t GetMaxConnections(int32_t slot = 0);

    const std::string& GetClientId() const { return m_clientId; }

protected:
    /// The located host or URL, as the derived manager was made with it.
    std::string m_serviceUrl;
    std::mutex m_lock;  ///< guards every field of the manager

private:
    struct Connections;

    void RefreshLinkState();
    void FinishTransfers();
    void StartQueued();
    void CompactConnections();
    ServiceRequest* NextQueuedRequest();
    static void FailCancelled(ServiceRequest* request);
    bool StartTransfer(size_t index, ServiceRequest* request);
    void ProcessResponse(size_t index, ServiceRequest* request);

    std::deque<ServiceRequest*> m_queue;  ///< each entry holds one reference
    uint32_t m_requestCounter = 0;
    int64_t m_refreshTime = 0;  ///< s since 1970
    bool m_needsRefresh = false;
    cvwebtools::CvWebTools* m_webTools = nullptr;  ///< the facade's, shared
    std::string m_clientId;
    int32_t m_maxConnections = 1;
    std::unique_ptr<Connections> m_connections;
};

}  // namespace nimbar
