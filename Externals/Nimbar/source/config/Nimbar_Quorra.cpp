#include "nimbar/config/Nimbar_Quorra.h"

#include "core/ServiceRoutes.h"
#include "nimbar/config/Quorra.h"
#include "nimbar/core/AsyncRequestImpl.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/ThreadManager.h"

#include "cvwebtools/Json.h"

#include <cstdlib>

namespace nimbar
{

namespace
{

constexpr const char* kConfigScope = "config";
constexpr const char* kStorageScope = "storage";

Quorra* Manager()
{
    return static_cast<Quorra*>(Nimbar::GetInstance()->GetServiceManager(kSlotConfig));
}

std::unique_ptr<BaseServiceManager> MakeManager(const std::string& url, const std::string& clientId)
{
    return std::make_unique<Quorra>(url, clientId);
}

}  // namespace

Nimbar_Quorra::Nimbar_Quorra() : FrontEnd(kSlotConfig, "config") {}

int32_t Nimbar_Quorra::StartService()
{
    return FrontEnd::StartService(&MakeManager);
}

int32_t Nimbar_Quorra::Authorize(int32_t credentialType, const std::string& scope)
{
    const int32_t started = StartService();
    if (started != 0)
        return started;
    return Nimbar::GetInstance()->Authorize(scope, credentialType, false, nullptr, nullptr);
}

int32_t Nimbar_Quorra::GetConfig(int32_t credentialType, const std::string& etag,
                                 std::vector<BaseJSONServiceResponse>* reply, const std::string& profileName,
                                 const std::string& clustersSpace, const std::string& selector, const std::string& now,
                                 bool async, AsyncRequestCallback callback, void* userData)
{
    if (!Nimbar::IsInitialized())
        return result::kNotInitialized;
    if (async)
    {
        auto operation = std::make_unique<AsyncRequestImpl>(kOpGetConfig, callback, userData);
        operation->params["accountType"] = credentialType;
        operation->params["profile_name"] = profileName;
        operation->params["clusters_space"] = clustersSpace;
        operation->params["selector"] = selector;
        operation->params["now"] = now;
        operation->params["Etag"] = etag;
        operation->list = reply;
        return ThreadManager::GetInstance()->AddAsyncOperation(std::move(operation));
    }

    for (const char* scope : {kConfigScope, kStorageScope})
    {
        const int32_t authorized = Authorize(credentialType, scope);
        if (authorized != 0)
            return authorized;
    }
    const std::string token = Nimbar::GetInstance()->GetAccessToken(credentialType);
    char* body = nullptr;
    int32_t length = 0;
    int32_t code = Manager()->GetConfig(&body, &length, etag, token, profileName, clustersSpace, selector, now);
    if (code == 0)
    {
        std::vector<BaseJSONServiceResponse> parsed;
        code = BaseServiceManager::ParseJsonResponses(body, static_cast<size_t>(length), parsed, Quorra::kResponseType);
        if (code == 0 && reply)
            reply->insert(reply->end(), parsed.begin(), parsed.end());
    }
    std::free(body);
    return code;
}

int32_t Nimbar_Quorra::GetConfigEtag(std::string& etag)
{
    std::lock_guard lock(GetMutex());
    Quorra* manager = Manager();
    etag = manager ? manager->GetLastEtag() : std::string();
    return 0;
}

namespace
{

namespace json = cvwebtools::json;

int32_t RunGetConfig(AsyncRequestImpl& operation)
{
    const Json::Value& params = operation.params;
    return Nimbar::GetInstance()->GetQuorra().GetConfig(
        json::AsInt(json::Member(params, "accountType")), json::AsString(json::Member(params, "Etag")), operation.list,
        json::AsString(json::Member(params, "profile_name")), json::AsString(json::Member(params, "clusters_space")),
        json::AsString(json::Member(params, "selector")), json::AsString(json::Member(params, "now")), false, nullptr,
        nullptr);
}

std::unique_ptr<FrontEnd> MakeFrontEnd()
{
    return std::make_unique<Nimbar_Quorra>();
}

constexpr FrontEndRow kFrontEnds[] = {{kSlotConfig, &MakeFrontEnd}};
constexpr OperationRoute kOperations[] = {{kOpGetConfig, &RunGetConfig}};

}  // namespace

ServiceRoutes ConfigRoutes()
{
    return {kFrontEnds, {}, kOperations};
}

}  // namespace nimbar
