#pragma once

#include "nimbar/services/ServiceFrontEnd.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace nimbar
{

/// The front end of the messaging service (operation codes 3501 to 3511). Transports are indices 0 to 7 (c2dm, apns,
/// inbox, secured, wns, mpns, gcm, adm); another index is refused with -22. Every call authorizes for "message".
/// Request forms read "transport" (signed), "endpoint", "username", "credential_type", "replace_label", "delay",
/// "payload", "alert_dovrel" (bool), "credentials" (array), "delete" (bool), "msgid", "msgids", "name" and
/// "unsubscribe" (bool); a request's attached message record is sent when no payload is given. Messages come back
/// as lists of response type 1, subscriptions of type 2, endpoints of type 3.
class Nimbar_Pellin : public ServiceFrontEnd
{
public:
    using List = std::vector<BaseJSONServiceResponse>;

    Nimbar_Pellin();

    int32_t RegisterEndpoint(NimbarRequest& request);
    int32_t RegisterEndpoint(int32_t accountType, const std::string& endpoint, int32_t transport, bool async,
                             AsyncRequestCallback callback, void* userData);
    int32_t UnregisterDevices(NimbarRequest& request);
    int32_t UnregisterDevices(int32_t accountType, int32_t transport, bool async, AsyncRequestCallback callback,
                              void* userData);
    /// A payload of a length above 0 is sent alone; otherwise the message record's fields, when there is one. The
    /// record is copied before the call returns.
    int32_t SendMessageToUser(NimbarRequest& request);
    int32_t SendMessageToUser(int32_t accountType, int32_t transport, const std::string& userName,
                              int32_t credentialType, const std::string& replaceLabel, int32_t delay,
                              const PellinBaseMessage* message, const char* payload, int32_t payloadLength, bool alert,
                              bool async, AsyncRequestCallback callback, void* userData);
    /// Sends to the inbox of each credential of the array.
    int32_t SendMessageToUsers(NimbarRequest& request);
    int32_t SendMessageToUsers(int32_t accountType, const Json::Value& credentials, const PellinBaseMessage* message,
                               const char* payload, int32_t payloadLength, bool async, AsyncRequestCallback callback,
                               void* userData);
    int32_t RetrieveMessages(NimbarRequest& request);
    int32_t RetrieveMessages(int32_t accountType, int32_t transport, List* list, bool deleteAfterRetrieval, bool async,
                             AsyncRequestCallback callback, void* userData);
    /// Reading one message never deletes it; the parameter form's flag only travels with a queued call.
    int32_t RetrieveMessage(NimbarRequest& request);
    int32_t RetrieveMessage(int32_t accountType, int32_t transport, const std::string& messageId, List* list,
                            bool deleteAfterRetrieval, bool async, AsyncRequestCallback callback, void* userData);
    int32_t DeleteMessage(NimbarRequest& request);
    int32_t DeleteMessage(int32_t accountType, int32_t transport, const std::string& messageId, bool async,
                          AsyncRequestCallback callback, void* userData);
    /// `messageIds` is one text of ids as the service lists them, separated by commas; an empty one is refused.
    int32_t DeleteMessages(NimbarRequest& request);
    int32_t DeleteMessages(int32_t accountType, int32_t transport, const std::string& messageIds, bool async,
                           AsyncRequestCallback callback, void* userData);
    int32_t UpdateListSubscription(NimbarRequest& request);
    int32_t SubscribeList(int32_t accountType, const std::string& listName, bool async, AsyncRequestCallback callback,
                          void* userData);
    int32_t UnsubscribeList(int32_t accountType, const std::string& listName, bool async, AsyncRequestCallback callback,
                            void* userData);
    int32_t ShowSubscriptions(NimbarRequest& request);
    int32_t ShowSubscriptions(int32_t accountType, List* list, bool async, AsyncRequestCallback callback,
                              void* userData);
    int32_t ListRegisteredDevices(NimbarRequest& request);
    int32_t ListRegisteredDevices(int32_t accountType, int32_t transport, List* list, bool async,
                                  AsyncRequestCallback callback, void* userData);

protected:
    void PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest* request) override;
};

}  // namespace nimbar
