#include "nimbar/locator/Nimbar_Lumeth.h"

#include "core/ServiceRoutes.h"
#include "nimbar/core/AsyncRequestImpl.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/ThreadManager.h"
#include "nimbar/locator/Lumeth.h"

#include "cvwebtools/Json.h"

namespace nimbar
{

namespace
{

constexpr int kJsonInt = Json::intValue;
constexpr int kJsonString = Json::stringValue;

Lumeth* Locator()
{
    return static_cast<Lumeth*>(Nimbar::GetInstance()->GetServiceManager(kSlotLocator));
}

int32_t QueueOperation(std::unique_ptr<AsyncRequestImpl> operation)
{
    return ThreadManager::GetInstance()->AddAsyncOperation(std::move(operation));
}

}  // namespace

Nimbar_Lumeth::Nimbar_Lumeth() : FrontEnd(kSlotLocator, "lumeth") {}

int32_t Nimbar_Lumeth::GetServerTime(NimbarRequest& request)
{
    if (!Nimbar::IsInitialized())
    {
        request.SetResponseCode(result::kNotInitialized);
        return result::kNotInitialized;
    }
    if (request.IsRunAsync())
    {
        request.SetOpCode(kOpGetServerTime);
        return Nimbar::GetInstance()->QueueRequest(request);
    }
    int64_t time = 0;
    const int32_t code = Locator()->GetServerTime(time, &request);
    request.SetResponseCode(code);
    request.SetResponseInt(static_cast<int32_t>(time));
    return code;
}

int32_t Nimbar_Lumeth::GetServerTime(int64_t* time, bool async, AsyncRequestCallback callback, void* userData)
{
    if (!Nimbar::IsInitialized())
        return result::kNotInitialized;
    if (async)
    {
        auto operation = std::make_unique<AsyncRequestImpl>(kOpGetServerTime, callback, userData);
        operation->output = time;
        return QueueOperation(std::move(operation));
    }
    int64_t ignored = 0;
    return Locator()->GetServerTime(time ? *time : ignored, nullptr);
}

int32_t Nimbar_Lumeth::GetServiceUrl(NimbarRequest& request)
{
    if (!Nimbar::IsInitialized())
    {
        request.SetResponseCode(result::kNotInitialized);
        return result::kNotInitialized;
    }
    request.CheckRequiredParam("serviceName", kJsonString);
    request.CheckOptionalParam("accountType", kJsonInt);
    if (!request.IsValid())
        return request.GetResponseCode();
    if (request.IsRunAsync())
    {
        request.SetOpCode(kOpGetServiceUrl);
        return Nimbar::GetInstance()->QueueRequest(request);
    }
    const std::string name = request.GetParam("serviceName").asString();
    const Json::Value accountType = request.GetParam("accountType");
    std::string url;
    const int32_t code = accountType.isInt()
                             ? Locator()->GetServiceUrlForCredential(accountType.asInt(), name, url, &request)
                             : Locator()->GetServiceUrl(name, url, &request);
    request.SetResponseCode(code);
    request.SetResponseString(url);
    return code;
}

int32_t Nimbar_Lumeth::GetServiceUrl(const std::string& serviceName, std::string* url, bool async,
                                     AsyncRequestCallback callback, void* userData)
{
    if (!Nimbar::IsInitialized())
        return result::kNotInitialized;
    if (async)
    {
        auto operation = std::make_unique<AsyncRequestImpl>(kOpGetServiceUrl, callback, userData);
        operation->params["serviceName"] = serviceName;
        operation->output = url;
        return QueueOperation(std::move(operation));
    }
    std::string ignored;
    return Locator()->GetServiceUrl(serviceName, url ? *url : ignored, nullptr);
}

int32_t Nimbar_Lumeth::GetServiceUrlForCredential(int32_t credentialType, const std::string& serviceName,
                                                  std::string* url, bool async, AsyncRequestCallback callback,
                                                  void* userData)
{
    if (!Nimbar::IsInitialized())
        return result::kNotInitialized;
    if (async)
    {
        auto operation = std::make_unique<AsyncRequestImpl>(kOpGetServiceUrlForCredential, callback, userData);
        operation->params["accountType"] = credentialType;
        operation->params["serviceName"] = serviceName;
        operation->output = url;
        return QueueOperation(std::move(operation));
    }
    std::string ignored;
    return Locator()->GetServiceUrlForCredential(credentialType, serviceName, url ? *url : ignored, nullptr);
}

int32_t Nimbar_Lumeth::CancelAllRequests(int32_t mode)
{
    Nimbar* facade = Nimbar::GetInstance();
    {
        std::lock_guard initializationLock(facade->GetInitializationLock());
        if (!Nimbar::IsInitialized() && !Nimbar::IsInitializing())
            return result::kNotInitialized;
    }
    // Queued calls complete before the mutex is taken: a completion may call this front end again.
    if (mode == 1)
        ThreadManager::GetInstance()->CancelRequests(kOpLocatorBase);
    std::lock_guard lock(GetMutex());
    BaseServiceManager* locator = facade->GetServiceManager(kSlotLocator);
    if (!locator)
        return 0;
    return locator->CancelAllRequests(mode);
}

namespace
{

namespace json = cvwebtools::json;

int32_t RunServerTimeRequest(NimbarRequest& request)
{
    return Nimbar::GetInstance()->GetLumeth().GetServerTime(request);
}

int32_t RunServiceUrlRequest(NimbarRequest& request)
{
    return Nimbar::GetInstance()->GetLumeth().GetServiceUrl(request);
}

int32_t RunServerTime(AsyncRequestImpl& operation)
{
    return Nimbar::GetInstance()->GetLumeth().GetServerTime(static_cast<int64_t*>(operation.output), false, nullptr,
                                                            nullptr);
}

int32_t RunServiceUrl(AsyncRequestImpl& operation)
{
    const std::string name = json::AsString(json::Member(operation.params, "serviceName"));
    operation.opCode = Lumeth::GetLocateOpCode(name);
    return Nimbar::GetInstance()->GetLumeth().GetServiceUrl(name, static_cast<std::string*>(operation.output), false,
                                                            nullptr, nullptr);
}

int32_t RunServiceUrlForCredential(AsyncRequestImpl& operation)
{
    const std::string name = json::AsString(json::Member(operation.params, "serviceName"));
    operation.opCode = Lumeth::GetLocateOpCode(name);
    return Nimbar::GetInstance()->GetLumeth().GetServiceUrlForCredential(
        json::AsInt(json::Member(operation.params, "accountType")), name, static_cast<std::string*>(operation.output),
        false, nullptr, nullptr);
}

std::unique_ptr<FrontEnd> MakeFrontEnd()
{
    return std::make_unique<Nimbar_Lumeth>();
}

constexpr FrontEndRow kFrontEnds[] = {{kSlotLocator, &MakeFrontEnd}};
constexpr RequestRoute kRequests[] = {
    {kOpGetServerTime, &RunServerTimeRequest},
    {kOpGetServiceUrl, &RunServiceUrlRequest},
};
constexpr OperationRoute kOperations[] = {
    {kOpGetServerTime, &RunServerTime},
    {kOpGetServiceUrl, &RunServiceUrl},
    {kOpGetServiceUrlForCredential, &RunServiceUrlForCredential},
};

}  // namespace

ServiceRoutes LocatorRoutes()
{
    return {kFrontEnds, kRequests, kOperations};
}

}  // namespace nimbar
