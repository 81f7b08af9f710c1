#include "Profile/Economy/OnlinePurchaseRequestManager.h"

#include "cvwebtools/Json.h"

// With no network no request is made or settled; those in the save file are carried along as they are.

namespace
{

constexpr const char* kRequestsKey = "OnlinePurchaseRequests";

}  // namespace

void OnlinePurchaseRequestManager::Save(Json::Value& section) const
{
    cvwebtools::json::MakeMember(section, kRequestsKey) = m_savedRequests;
}

void OnlinePurchaseRequestManager::Load(const Json::Value& section)
{
    const Json::Value& requests = cvwebtools::json::Member(section, kRequestsKey);
    m_savedRequests = requests.isArray() ? requests : Json::Value(Json::arrayValue);
}

void OnlinePurchaseRequestManager::SetRequestState(int32_t, int32_t) {}
