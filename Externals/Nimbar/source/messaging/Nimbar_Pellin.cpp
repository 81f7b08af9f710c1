#include "nimbar/messaging/Nimbar_Pellin.h"

#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/messaging/Pellin.h"

#include <cvwebtools/Json.h>

namespace nimbar
{
namespace
{

namespace json = cvwebtools::json;

constexpr CallReply LIST = CallReply::List;
constexpr CallReply NONE = CallReply::None;
constexpr int32_t kMessages = 1;
constexpr int32_t kSubscriptions = 2;
constexpr int32_t kEndpoints = 3;
constexpr const char* kScope = "message";

#define CONTENT "payload:string"

// clang-format off
constexpr CallRow kCalls[] = {
    {kOpRegisterEndpoint, 0, "+endpoint:string +transport:int", kScope, NONE, 0, CallReply::Same, -1, "endpoint"},
    {kOpUnregisterDevices, 0, "+transport:int", kScope, NONE},
    {kOpSendMessageToUser, 0, "+transport:int +username:string +credential_type:int replace_label:string delay:int " CONTENT " alert_dovrel:bool", kScope, NONE, 0, CallReply::Same, -1, "username"},
    {kOpSendMessageToUsers, 0, "+credentials:array " CONTENT, kScope, NONE},
    {kOpRetrieveMessages, 0, "+transport:int delete:bool", kScope, LIST, kMessages},
    {kOpRetrieveMessage, 0, "+transport:int +msgid:string", kScope, LIST, kMessages, CallReply::Same, -1, "msgid"},
    {kOpDeleteMessage, 0, "+transport:int +msgid:string", kScope, NONE, 0, CallReply::Same, -1, "msgid"},
    {kOpDeleteMessages, 0, "+transport:int +msgids:string", kScope, NONE, 0, CallReply::Same, -1, "msgids"},
    {kOpUpdateListSubscription, 0, "+name:string +unsubscribe:bool", kScope, NONE, 0, CallReply::Same, -1, "name"},
    {kOpShowSubscriptions, 0, "", kScope, LIST, kSubscriptions},
    {kOpListRegisteredDevices, 0, "+transport:int", kScope, LIST, kEndpoints},
};
// clang-format on

/// The keys under which the parameter forms keep the arguments that their rows read under another name. A message
/// record's fields are copied into the record of a queued send, so that the caller's record need not outlive it.
constexpr QueuedKey kQueuedKeys[] = {
    {kOpSendMessageToUser, "receiver_credential_type", "credential_type"},
    {kOpSendMessageToUser, "receiver_username", "username"},
    {kOpRetrieveMessages, "forTransport", "transport"},
    {kOpRetrieveMessages, "deleteAfterRetrieval", "delete"},
    {kOpRetrieveMessage, "forTransport", "transport"},
    {kOpDeleteMessage, "forTransport", "transport"},
    {kOpDeleteMessages, "forTransport", "transport"},
    {kOpUpdateListSubscription, "listName", "name"},
    {kOpListRegisteredDevices, "forTransport", "transport"},
};

/// A parameter form keeps its alert flag as the text that the service receives for it.
constexpr const char* kAlertText = "True";

std::unique_ptr<BaseServiceManager> MakePellin(const std::string& url, const std::string& clientId)
{
    return std::make_unique<Pellin>(url, clientId);
}

/// The record's fields under the names of the wire row; read only when no payload is sent.
void AddMessage(const PellinBaseMessage* message, Json::Value& args)
{
    if (message == nullptr || !json::AsString(json::Member(args, "payload")).empty())
        return;
    args["from"] = message->from;
    args["body"] = message->body;
    args["reply_to"] = message->replyTo;
    args["attachment"] = message->attachment;
    args["sound"] = message->sound;
    args["launch_button"] = message->launchButton;
    args["template"] = message->templateName;
    args["template_args"] = message->templateArgs;
    for (const auto& [key, value] : message->extras)
        json::MakeMember(json::MakeMember(args, "fields"), key) = value;
}

std::string PayloadText(const char* payload, int32_t length)
{
    return payload != nullptr && length > 0 ? std::string(payload) : std::string();
}

}  // namespace

Nimbar_Pellin::Nimbar_Pellin() : ServiceFrontEnd(kSlotMessage, "message", &MakePellin, kCalls, kQueuedKeys) {}

void Nimbar_Pellin::PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest* request)
{
    if (call.opcode != kOpSendMessageToUser && call.opcode != kOpSendMessageToUsers)
        return;
    if (request != nullptr)
        AddMessage(request->GetPellinMessage(), args);
    else if (const Json::Value& alert = json::Member(args, "alert_dovrel"); alert.isString())
        args["alert_dovrel"] = alert.asString() == kAlertText;
    if (call.opcode == kOpSendMessageToUsers && json::Member(args, "credentials").isArray())
        args["credentials"] = StyledText(args["credentials"]);
}

int32_t Nimbar_Pellin::RegisterEndpoint(NimbarRequest& request)
{
    return RunRequest(kOpRegisterEndpoint, request);
}

int32_t Nimbar_Pellin::RegisterEndpoint(int32_t accountType, const std::string& endpoint, int32_t transport, bool async,
                                        AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpRegisterEndpoint, accountType, MakeArgs({{"endpoint", endpoint}, {"transport", transport}}), {},
                   async, callback, userData);
}

int32_t Nimbar_Pellin::UnregisterDevices(NimbarRequest& request)
{
    return RunRequest(kOpUnregisterDevices, request);
}

int32_t Nimbar_Pellin::UnregisterDevices(int32_t accountType, int32_t transport, bool async,
                                         AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpUnregisterDevices, accountType, MakeArgs({{"transport", transport}}), {}, async, callback,
                   userData);
}

int32_t Nimbar_Pellin::SendMessageToUser(NimbarRequest& request)
{
    return RunRequest(kOpSendMessageToUser, request);
}

int32_t Nimbar_Pellin::SendMessageToUser(int32_t accountType, int32_t transport, const std::string& userName,
                                         int32_t credentialType, const std::string& replaceLabel, int32_t delay,
                                         const PellinBaseMessage* message, const char* payload, int32_t payloadLength,
                                         bool alert, bool async, AsyncRequestCallback callback, void* userData)
{
    Json::Value args = MakeArgs({{"transport", transport},
                                 {"receiver_credential_type", credentialType},
                                 {"receiver_username", userName},
                                 {"replace_label", replaceLabel},
                                 {"delay", delay},
                                 {"payload", PayloadText(payload, payloadLength)}});
    if (alert)
        args["alert_dovrel"] = kAlertText;
    AddMessage(message, args);
    return RunCall(kOpSendMessageToUser, accountType, std::move(args), {}, async, callback, userData);
}

int32_t Nimbar_Pellin::SendMessageToUsers(NimbarRequest& request)
{
    return RunRequest(kOpSendMessageToUsers, request);
}

int32_t Nimbar_Pellin::SendMessageToUsers(int32_t accountType, const Json::Value& credentials,
                                          const PellinBaseMessage* message, const char* payload, int32_t payloadLength,
                                          bool async, AsyncRequestCallback callback, void* userData)
{
    if (!credentials.isArray())
        return result::kBadParameter;
    Json::Value args = MakeArgs({{"credentials", credentials}, {"payload", PayloadText(payload, payloadLength)}});
    AddMessage(message, args);
    return RunCall(kOpSendMessageToUsers, accountType, std::move(args), {}, async, callback, userData);
}

int32_t Nimbar_Pellin::RetrieveMessages(NimbarRequest& request)
{
    return RunRequest(kOpRetrieveMessages, request);
}

int32_t Nimbar_Pellin::RetrieveMessages(int32_t accountType, int32_t transport, List* list, bool deleteAfterRetrieval,
                                        bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpRetrieveMessages, accountType,
                   MakeArgs({{"forTransport", transport}, {"deleteAfterRetrieval", deleteAfterRetrieval}}), {list},
                   async, callback, userData);
}

int32_t Nimbar_Pellin::RetrieveMessage(NimbarRequest& request)
{
    return RunRequest(kOpRetrieveMessage, request);
}

int32_t Nimbar_Pellin::RetrieveMessage(int32_t accountType, int32_t transport, const std::string& messageId, List* list,
                                       bool deleteAfterRetrieval, bool async, AsyncRequestCallback callback,
                                       void* userData)
{
    // The flag travels with a queued call, but reading one message never asks the service to delete it.
    return RunCall(
        kOpRetrieveMessage, accountType,
        MakeArgs({{"forTransport", transport}, {"msgid", messageId}, {"deleteAfterRetrieval", deleteAfterRetrieval}}),
        {list}, async, callback, userData);
}

int32_t Nimbar_Pellin::DeleteMessage(NimbarRequest& request)
{
    return RunRequest(kOpDeleteMessage, request);
}

int32_t Nimbar_Pellin::DeleteMessage(int32_t accountType, int32_t transport, const std::string& messageId, bool async,
                                     AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpDeleteMessage, accountType, MakeArgs({{"forTransport", transport}, {"msgid", messageId}}), {},
                   async, callback, userData);
}

int32_t Nimbar_Pellin::DeleteMessages(NimbarRequest& request)
{
    return RunRequest(kOpDeleteMessages, request);
}

int32_t Nimbar_Pellin::DeleteMessages(int32_t accountType, int32_t transport, const std::string& messageIds, bool async,
                                      AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpDeleteMessages, accountType, MakeArgs({{"forTransport", transport}, {"msgids", messageIds}}), {},
                   async, callback, userData);
}

int32_t Nimbar_Pellin::UpdateListSubscription(NimbarRequest& request)
{
    return RunRequest(kOpUpdateListSubscription, request);
}

int32_t Nimbar_Pellin::SubscribeList(int32_t accountType, const std::string& listName, bool async,
                                     AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpUpdateListSubscription, accountType, MakeArgs({{"listName", listName}, {"unsubscribe", false}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Pellin::UnsubscribeList(int32_t accountType, const std::string& listName, bool async,
                                       AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpUpdateListSubscription, accountType, MakeArgs({{"listName", listName}, {"unsubscribe", true}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Pellin::ShowSubscriptions(NimbarRequest& request)
{
    return RunRequest(kOpShowSubscriptions, request);
}

int32_t Nimbar_Pellin::ShowSubscriptions(int32_t accountType, List* list, bool async, AsyncRequestCallback callback,
                                         void* userData)
{
    return RunCall(kOpShowSubscriptions, accountType, MakeArgs({}), {list}, async, callback, userData);
}

int32_t Nimbar_Pellin::ListRegisteredDevices(NimbarRequest& request)
{
    return RunRequest(kOpListRegisteredDevices, request);
}

int32_t Nimbar_Pellin::ListRegisteredDevices(int32_t accountType, int32_t transport, List* list, bool async,
                                             AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpListRegisteredDevices, accountType, MakeArgs({{"forTransport", transport}}), {list}, async,
                   callback, userData);
}

}  // namespace nimbar
