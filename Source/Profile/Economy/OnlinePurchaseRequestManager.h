#pragma once

#include "App/Core/LazySingleton.h"
#include "Profile/Economy/CRequestPurchaseBase.h"

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <vector>

/// Purchases that have been paid for and wait for the outcome of an online operation, kept in the save file so that
/// one whose outcome never came is settled at the next start. Game thread only.
class OnlinePurchaseRequestManager : public LazySingleton<OnlinePurchaseRequestManager>
{
public:
    /// Lists a new request as pending; nothing when one of its id waits for its outcome already.
    void AddRequest(std::shared_ptr<CRequestPurchaseBase> request);
    /// A request of the id is listed and not settled yet; a purchase of that id is then not charged again.
    bool HasUnsettledRequest(int32_t id) const;
    /// Settles the listed request with that id, which runs what its new state calls for at once. Nothing for an
    /// unknown id, nor for a request that is settled already, so that an outcome told twice counts once.
    void SetRequestState(int32_t requestId, int32_t state);
    /// Drops the settled requests and lets the others act; the menu scene calls it once a frame.
    void Update(int32_t dtMs);
    /// The save file's "onlinePurchaseRequests" section: the requests that are not settled yet.
    void Save(Json::Value& section) const;
    /// Appends the section's requests, each to be decided again.
    void Load(const Json::Value& section);
    size_t GetRequestCount() const { return m_requests.size(); }

    static bool HasId(const CRequestPurchaseBase& request, int32_t id) { return request.GetId() == id; }

private:
    std::vector<std::shared_ptr<CRequestPurchaseBase>> m_requests;
};
