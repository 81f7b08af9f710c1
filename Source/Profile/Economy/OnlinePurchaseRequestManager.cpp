#include "Profile/Economy/OnlinePurchaseRequestManager.h"

#include "Profile/Economy/CRequestPurchaseChallenge.h"
#include "Profile/Economy/CRequestPurchaseTeamCreate.h"
#include "cvwebtools/Json.h"

#include <algorithm>

namespace
{

namespace json = cvwebtools::json;

constexpr const char* kRequestsKey = "OnlinePurchaseRequests";

}  // namespace

void OnlinePurchaseRequestManager::AddRequest(std::shared_ptr<CRequestPurchaseBase> request)
{
    const int32_t id = request->GetId();
    if (HasUnsettledRequest(id))
        return;
    // A settled request of the id, waiting to be dropped, makes way for the new one.
    std::erase_if(m_requests, [id](const auto& listed) { return HasId(*listed, id); });
    request->SetState(PURCHASE_PENDING);
    m_requests.push_back(std::move(request));
}

bool OnlinePurchaseRequestManager::HasUnsettledRequest(int32_t id) const
{
    return std::ranges::any_of(
        m_requests, [id](const auto& listed) { return HasId(*listed, id) && listed->GetState() != PURCHASE_DONE; });
}

void OnlinePurchaseRequestManager::SetRequestState(int32_t requestId, int32_t state)
{
    // A request that is settled already ignores a late or repeated outcome: it is credited or reported once.
    const auto found = std::ranges::find_if(m_requests, [requestId](const auto& listed) {
        return HasId(*listed, requestId) && listed->GetState() != PURCHASE_DONE;
    });
    if (found == m_requests.end())
        return;
    (*found)->SetState(state);
    (*found)->Update();
}

void OnlinePurchaseRequestManager::Update(int32_t)
{
    for (auto it = m_requests.begin(); it != m_requests.end();)
    {
        if ((*it)->GetState() == PURCHASE_DONE)
        {
            it = m_requests.erase(it);
            continue;
        }
        // Hold the request: its update may settle it, but never lists or drops another.
        const std::shared_ptr<CRequestPurchaseBase> request = *it;
        request->Update();
        ++it;
    }
}

void OnlinePurchaseRequestManager::Save(Json::Value& section) const
{
    Json::Value list(Json::arrayValue);
    for (const auto& request : m_requests)
    {
        // A settled request was credited or refunded already; kept, the next start would settle it again.
        if (request->GetState() == PURCHASE_DONE)
            continue;
        Json::Value element(Json::objectValue);
        request->Save(element);
        list.append(element);
    }
    json::MakeMember(section, kRequestsKey) = list;
}

void OnlinePurchaseRequestManager::Load(const Json::Value& section)
{
    for (const Json::Value& element : json::Elements(json::Member(section, kRequestsKey)))
    {
        std::shared_ptr<CRequestPurchaseBase> request;
        switch (json::AsInt(json::Member(element, "OPRId")))
        {
        case CRequestPurchaseChallenge::kPurchaseId: request = std::make_shared<CRequestPurchaseChallenge>(); break;
        case CRequestPurchaseTeamCreate::kPurchaseId: request = std::make_shared<CRequestPurchaseTeamCreate>(); break;
        default: continue;
        }
        request->Load(element);
        m_requests.push_back(std::move(request));
    }
}
