#include "nimbar/services/ServiceFrontEnd.h"

#include "nimbar/auth/Nimbar_Kestrin.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/ThreadManager.h"
#include "nimbar/services/ServiceRows.h"

#include <cvwebtools/Json.h>
#include <json/writer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

namespace nimbar
{
namespace
{

namespace json = cvwebtools::json;

/// One parameter of a request form's checks.
struct ParamCheck
{
    std::string name;
    Json::ValueType type = Json::nullValue;
    bool required = false;
    bool hasDefault = false;
    std::string defaultText;
};

struct TypeWord
{
    std::string_view word;
    Json::ValueType type;
};

constexpr TypeWord kTypeWords[] = {
    {"int", Json::intValue},      {"uint", Json::uintValue},   {"string", Json::stringValue},
    {"bool", Json::booleanValue}, {"array", Json::arrayValue}, {"object", Json::objectValue},
};

std::vector<ParamCheck> ParseChecks(std::string_view text)
{
    std::vector<ParamCheck> checks;
    while (!text.empty())
    {
        const size_t blank = text.find(' ');
        std::string_view item = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        if (item.empty())
            continue;
        ParamCheck check;
        check.required = item.front() == '+';
        if (check.required)
            item.remove_prefix(1);
        const size_t colon = item.find(':');
        const size_t equals = item.find('=');
        check.name = item.substr(0, colon);
        const std::string_view type =
            item.substr(colon + 1, equals == std::string_view::npos ? equals : equals - colon - 1);
        for (const TypeWord& word : kTypeWords)
        {
            if (word.word == type)
                check.type = word.type;
        }
        if (equals != std::string_view::npos)
        {
            check.hasDefault = true;
            check.defaultText = item.substr(equals + 1);
        }
        checks.push_back(std::move(check));
    }
    return checks;
}

Json::Value DefaultOf(const ParamCheck& check)
{
    switch (check.type)
    {
    case Json::intValue:
        return Json::Value(static_cast<Json::Int>(std::strtol(check.defaultText.c_str(), nullptr, 10)));
    case Json::uintValue:
        return Json::Value(static_cast<Json::UInt>(std::strtoul(check.defaultText.c_str(), nullptr, 10)));
    case Json::booleanValue: return Json::Value(check.defaultText == "true");
    default: return Json::Value(check.defaultText);
    }
}

bool IsInitialized()
{
    return Nimbar::IsInitialized();
}

void CopyData(const std::string& body, const CallOutputs& out)
{
    if (out.data == nullptr || out.size == nullptr)
        return;
    *out.data = nullptr;
    *out.size = static_cast<int32_t>(body.size());
    if (!body.empty())
    {
        *out.data = static_cast<char*>(std::malloc(body.size()));
        std::memcpy(*out.data, body.data(), body.size());
    }
}

/// A call that needs two grants names them "first|second"; they are asked for in that order.
std::vector<std::string> SplitScopes(const std::string& scopes)
{
    std::vector<std::string> split;
    size_t start = 0;
    for (size_t bar = scopes.find('|'); bar != std::string::npos; bar = scopes.find('|', start))
    {
        split.push_back(scopes.substr(start, bar - start));
        start = bar + 1;
    }
    split.push_back(scopes.substr(start));
    return split;
}

constexpr int32_t kUnauthorized = 401;  ///< the service refuses the token

/// Drops the type's stored token, so that the next call authorizes anew.
void ForgetToken(int32_t accountType)
{
    if (auto* auth = dynamic_cast<Nimbar_Kestrin*>(Nimbar::GetInstance()->GetFrontEnd(kSlotAuth)))
        auth->ForgetToken(accountType);
}

CallReply ParameterReply(const CallRow& call)
{
    return call.paramReply == CallReply::Same ? call.reply : call.paramReply;
}

}  // namespace

std::string StyledText(const Json::Value& document)
{
    std::ostringstream text;
    Json::StyledStreamWriter("\t").write(text, document);
    return text.str();
}

int32_t ParseReplyList(const std::string& body, std::vector<BaseJSONServiceResponse>& list, int32_t responseType)
{
    return BaseServiceManager::ParseJsonResponses(body.data(), body.size(), list, responseType);
}

int32_t ParseReplyObject(const std::string& body, std::vector<BaseJSONServiceResponse>& list, int32_t responseType)
{
    Json::Value document;
    if (!json::Parse(body, document))
        return result::kNotJson;
    list.emplace_back(document, responseType);
    return result::kOk;
}

ServiceFrontEnd::ServiceFrontEnd(int32_t slot, std::string serviceName, ManagerFactory make,
                                 std::span<const CallRow> calls, std::span<const QueuedKey> queuedKeys)
    : FrontEnd(slot, std::move(serviceName)), m_make(make), m_calls(calls), m_queuedKeys(queuedKeys)
{
}

int32_t ServiceFrontEnd::StartService()
{
    return FrontEnd::StartService(m_make);
}

ServiceManager* ServiceFrontEnd::GetManager()
{
    const std::lock_guard lock(GetMutex());
    return static_cast<ServiceManager*>(Nimbar::GetInstance()->GetServiceManager(GetSlot()));
}

std::string ServiceFrontEnd::GetServiceUrl()
{
    ServiceManager* manager = GetManager();
    return manager != nullptr ? manager->GetServiceUrl() : std::string();
}

int32_t ServiceFrontEnd::Authorize(int32_t accountType, const std::string& scope)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    if (const int32_t started = StartService(); started != 0)
        return started;
    return Nimbar::GetInstance()->Authorize(scope, accountType, false, nullptr, nullptr);
}

int32_t ServiceFrontEnd::Authorize(NimbarRequest& request)
{
    if (!IsInitialized())
    {
        request.SetResponseCode(result::kNotInitialized);
        return result::kNotInitialized;
    }
    if (const int32_t started = StartService(); started != 0)
        return started;
    NimbarRequest handle(request);
    return Nimbar::GetInstance()->AuthorizeRequest(handle);
}

int32_t ServiceFrontEnd::GetAccessToken(NimbarRequest& request, const std::string& scope, std::string& token)
{
    if (!IsInitialized())
    {
        request.SetResponseCode(result::kNotInitialized);
        return result::kNotInitialized;
    }
    token = request.GetAccessToken();
    if (!token.empty())
        return result::kOk;
    if (request.CheckRequiredParam("accountType", Json::intValue) != 0)
        return request.GetResponseCode();
    request["scope"] = scope;
    if (const int32_t authorized = Authorize(request); authorized != 0)
        return authorized;
    token = Nimbar::GetInstance()->GetAccessToken(json::AsInt(request.GetParam("accountType")));
    return token.empty() ? result::kNotLoggedIn : result::kOk;
}

const CallRow* ServiceFrontEnd::FindCall(int32_t opcode) const
{
    const auto found =
        std::find_if(m_calls.begin(), m_calls.end(), [opcode](const CallRow& call) { return call.opcode == opcode; });
    return found == m_calls.end() ? nullptr : &*found;
}

void ServiceFrontEnd::PrepareArgs(const CallRow&, Json::Value&, NimbarRequest*) {}

std::string ServiceFrontEnd::ScopeOf(const CallRow& call, const Json::Value&, bool)
{
    return call.scope != nullptr ? call.scope : "";
}

Json::Value ServiceFrontEnd::MakeArgs(CallArgs args)
{
    Json::Value made(Json::objectValue);
    for (const auto& [name, value] : args)
        made[name] = value;
    return made;
}

Json::Value ServiceFrontEnd::FieldsOf(const std::map<std::string, std::string>* fields)
{
    Json::Value object;
    if (fields != nullptr)
    {
        for (const auto& [key, value] : *fields)
            object[key] = value;
    }
    return object;
}

std::string ServiceFrontEnd::CredentialText(int32_t credentialType, const std::string& userName)
{
    return BaseServiceManager::GetCredentialName(credentialType) + ":" + userName;
}

std::string ServiceFrontEnd::TargetCredential(TargetRule rule, int32_t credentialType, const std::string& userName)
{
    constexpr const char* kOwnAccount = "me";
    switch (rule)
    {
    case TargetRule::Joined: return userName.empty() ? std::string() : CredentialText(credentialType, userName);
    case TargetRule::MeUnlessNamed:
        return userName.empty() || userName == kOwnAccount ? kOwnAccount : CredentialText(credentialType, userName);
    case TargetRule::AlwaysJoined: return CredentialText(credentialType, userName);
    }
    return {};
}

bool ServiceFrontEnd::JoinTarget(Json::Value& args, const char* typeKey, const char* userKey, const char* parameter,
                                 TargetRule rule)
{
    if (!args.isMember(typeKey) && !args.isMember(userKey))
        return false;
    args[parameter] =
        TargetCredential(rule, json::AsInt(json::Member(args, typeKey)), json::AsString(json::Member(args, userKey)));
    args.removeMember(typeKey);
    args.removeMember(userKey);
    return true;
}

void ServiceFrontEnd::FromQueuedKeys(const CallRow& call, Json::Value& args) const
{
    for (const QueuedKey& key : m_queuedKeys)
    {
        if (key.opcode == call.opcode && args.isMember(key.queued))
        {
            args[key.parameter] = args[key.queued];
            args.removeMember(key.queued);
        }
    }
}

int32_t ServiceFrontEnd::Refuses(const CallRow& call, const Json::Value& args)
{
    const WireRow* row = FindWireRow(call.wire != 0 ? call.wire : call.opcode);
    WireRequest unused;
    return row == nullptr ? result::kUnknownOperation : BuildWireRequest(*row, "", args, unused);
}

int32_t ServiceFrontEnd::Execute(const CallRow& call, Json::Value args, const NimbarRequest* request,
                                 ServiceManager::Reply& reply)
{
    ServiceManager* manager = GetManager();
    const WireRow* row = FindWireRow(call.wire != 0 ? call.wire : call.opcode);
    if (manager == nullptr || row == nullptr)
        return result::kUnknownOperation;
    return manager->Send(*row, std::move(args), request, &reply);
}

int32_t ServiceFrontEnd::CheckRequest(const CallRow& call, NimbarRequest& request, Json::Value& args)
{
    const std::vector<ParamCheck> checks = ParseChecks(call.checks);
    for (const ParamCheck& check : checks)
    {
        if (check.required)
            request.CheckRequiredParam(check.name, check.type);
        else
            request.CheckOptionalParam(check.name, check.type);
    }
    if (!request.IsValid())
        return request.GetResponseCode();

    args = request.GetParams().isObject() ? request.GetParams() : Json::Value(Json::objectValue);
    for (const ParamCheck& check : checks)
    {
        if (check.hasDefault && json::Member(args, check.name).isNull())
            args[check.name] = DefaultOf(check);
    }
    std::map<std::string, std::string> fields;
    request.GetAdditionalFields(fields);
    for (const auto& [key, value] : fields)
        json::MakeMember(json::MakeMember(args, "fields"), key) = value;
    PrepareArgs(call, args, &request);
    // A call that needs a token authorizes the request's account type, unless the request brings its token.
    if (call.scope != nullptr && request.GetAccessToken().empty() &&
        request.CheckRequiredParam("accountType", Json::intValue) != 0)
        return request.GetResponseCode();
    if (const int32_t refused = Refuses(call, args); refused != 0)
    {
        request.SetResponseCode(refused);
        return refused;
    }
    return result::kOk;
}

int32_t ServiceFrontEnd::RunRequest(NimbarRequest& request)
{
    const CallRow* call = FindCall(request.GetOpCode());
    if (call == nullptr)
        return result::kUnknownOperation;
    if (!IsInitialized())
    {
        request.SetResponseCode(result::kNotInitialized);
        return result::kNotInitialized;
    }
    Json::Value args;
    if (const int32_t refused = CheckRequest(*call, request, args); refused != 0)
        return refused;
    if (request.IsRunAsync())
        return Nimbar::GetInstance()->QueueRequest(request);

    // A stored token that the service no longer takes (it expired there, or the service forgot it) is dropped and
    // asked for again, once.
    const bool storedToken = request.GetAccessToken().empty();
    const int32_t accountType = json::AsInt(json::Member(args, "accountType"));
    int32_t code = StartService();
    ServiceManager::Reply reply;
    bool sent = false;
    for (int attempt = 0; code == 0; ++attempt)
    {
        std::string token;
        if (call->scope != nullptr)
        {
            for (const std::string& scope : SplitScopes(ScopeOf(*call, args, true)))
            {
                if (code == 0)
                    code = GetAccessToken(request, scope, token);
            }
        }
        if (code != 0)
            break;
        Json::Value withToken = args;
        withToken["token"] = token;
        code = Execute(*call, std::move(withToken), &request, reply);
        sent = true;
        if (code != kUnauthorized || call->scope == nullptr || !storedToken || attempt > 0)
            break;
        ForgetToken(accountType);
        code = 0;
    }
    if (!sent)
    {
        request.SetResponseCode(code);
        return code;
    }
    switch (call->reply)
    {
    case CallReply::None: break;
    case CallReply::List:
    case CallReply::Object: {
        std::vector<BaseJSONServiceResponse> list;
        if (code == 0)
            code = ParseReplyList(reply.body, list, call->responseType);
        request.SetResponses(list);
        break;
    }
    case CallReply::Data: request.SetResponseData(reply.body.data(), static_cast<uint32_t>(reply.body.size())); break;
    case CallReply::Text: request.SetResponseString(reply.body); break;
    case CallReply::Same: break;
    }
    request.SetResponseCode(code);
    return code;
}

std::optional<int32_t> ServiceFrontEnd::BeginRequest(int32_t opcode, NimbarRequest& request)
{
    if (!IsInitialized())
    {
        request.SetResponseCode(result::kNotInitialized);
        return result::kNotInitialized;
    }
    const CallRow* call = FindCall(opcode);
    for (const ParamCheck& check : ParseChecks(call != nullptr ? call->checks : ""))
    {
        if (check.required)
            request.CheckRequiredParam(check.name, check.type);
        else
            request.CheckOptionalParam(check.name, check.type);
    }
    if (!request.IsValid())
        return request.GetResponseCode();
    if (!request.IsRunAsync())
        return std::nullopt;
    request.SetOpCode(opcode);
    return Nimbar::GetInstance()->QueueRequest(request);
}

int32_t ServiceFrontEnd::RunRequest(int32_t opcode, NimbarRequest& request)
{
    request.SetOpCode(opcode);
    return RunRequest(request);
}

int32_t ServiceFrontEnd::RunCall(int32_t opcode, int32_t accountType, Json::Value args, const CallOutputs& out,
                                 bool async, AsyncRequestCallback callback, void* userData)
{
    const CallRow* call = FindCall(opcode);
    if (call == nullptr)
        return result::kUnknownOperation;
    if (!IsInitialized())
        return result::kNotInitialized;
    Json::Value wireArgs = args;
    FromQueuedKeys(*call, wireArgs);
    for (const ParamCheck& check : ParseChecks(call->nonEmpty))
    {
        if (json::AsString(json::Member(wireArgs, check.name)).empty())
            return result::kBadParameter;
    }
    const bool givenToken = call->givenToken || !json::AsString(json::Member(wireArgs, "token")).empty();
    PrepareArgs(*call, wireArgs, nullptr);
    if (const int32_t refused = Refuses(*call, wireArgs); refused != 0)
        return refused;
    if (call->scope != nullptr && !givenToken)
    {
        if (const int32_t loggedIn = Nimbar::GetInstance()->CheckLoggedIn(accountType); loggedIn != 0)
            return loggedIn;
    }

    if (async)
    {
        auto operation = std::make_unique<AsyncRequestImpl>(opcode, callback, userData);
        operation->params = std::move(args);
        operation->params["accountType"] = accountType;
        operation->list = out.list;
        operation->output = out.text != nullptr ? static_cast<void*>(out.text) : static_cast<void*>(out.data);
        operation->secondOutput = out.size;
        return ThreadManager::GetInstance()->AddAsyncOperation(std::move(operation));
    }

    int32_t code = StartService();
    ServiceManager::Reply reply;
    for (int attempt = 0; code == 0; ++attempt)
    {
        Json::Value sent = wireArgs;
        if (call->scope != nullptr && !givenToken)
        {
            for (const std::string& scope : SplitScopes(ScopeOf(*call, wireArgs, false)))
            {
                if (code == 0)
                    code = Authorize(accountType, scope);
            }
            sent["token"] = Nimbar::GetInstance()->GetAccessToken(accountType);
            if (code == 0 && json::AsString(sent["token"]).empty())
                code = result::kNotLoggedIn;
        }
        if (code != 0)
            return code;
        code = Execute(*call, std::move(sent), nullptr, reply);
        if (code != kUnauthorized || call->scope == nullptr || givenToken || attempt > 0)
            break;
        ForgetToken(accountType);
        code = 0;
    }
    const int32_t responseType = call->paramResponseType >= 0 ? call->paramResponseType : call->responseType;
    switch (ParameterReply(*call))
    {
    case CallReply::None:
    case CallReply::Same: break;
    case CallReply::List:
        if (code == 0 && out.list != nullptr)
            code = ParseReplyList(reply.body, *out.list, responseType);
        break;
    case CallReply::Object:
        if (code == 0 && out.list != nullptr)
            code = ParseReplyObject(reply.body, *out.list, responseType);
        break;
    case CallReply::Data: CopyData(reply.body, out); break;
    case CallReply::Text:
        if (out.text != nullptr)
            *out.text = reply.body;
        break;
    }
    return code;
}

int32_t ServiceFrontEnd::RunQueued(AsyncRequestImpl& operation)
{
    const CallRow* call = FindCall(operation.opCode);
    if (call == nullptr || !call->parameterForm)
        return result::kUnknownOperation;
    CallOutputs out;
    out.list = operation.list;
    if (ParameterReply(*call) == CallReply::Text)
        out.text = static_cast<std::string*>(operation.output);
    if (ParameterReply(*call) == CallReply::Data)
    {
        out.data = static_cast<char**>(operation.output);
        out.size = static_cast<int32_t*>(operation.secondOutput);
    }
    Json::Value args = operation.params;
    const int32_t accountType = json::AsInt(json::Member(args, "accountType"));
    return RunCall(operation.opCode, accountType, std::move(args), out, false, nullptr, nullptr);
}

}  // namespace nimbar
