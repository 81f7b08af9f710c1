#pragma once

#include "nimbar/core/AsyncRequestImpl.h"
#include "nimbar/core/FrontEnd.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/services/ServiceManager.h"

#include <json/value.h>

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace nimbar
{

/// How the reply of a call reaches its caller.
enum class CallReply
{
    None,    ///< the result code only
    List,    ///< reply elements of the row's response type: one per entry of an array, one for an object
    Object,  ///< parameter form: the whole document as one element (the request form makes a list)
    Data,    ///< the body as bytes
    Text,    ///< the body as text
    Same,    ///< (parameter form) as the request form
};

/// One call of a front end, in both its forms.
///
/// `checks` lists the request form's parameters: items "name:type" or "name:type=default" separated by blanks, a
/// leading "+" marking a required one. Types are jsoncpp's exact types: int (signed), uint, string, bool, array,
/// object. An absent or null optional parameter takes its default, or stays absent.
/// `nonEmpty` names the text arguments that the parameter form refuses with -22 when they are empty.
struct CallRow
{
    int32_t opcode = 0;
    int32_t wire = 0;  ///< the wire row; 0 for the row of `opcode`
    const char* checks = "";
    const char* scope = nullptr;  ///< the token's scope; none for a call that sends no token; "a|b" asks for a, then b
    CallReply reply = CallReply::None;  ///< of the request form
    int32_t responseType = 0;
    CallReply paramReply = CallReply::Same;  ///< of the parameter form, where it differs
    int32_t paramResponseType = -1;          ///< -1: the request form's
    const char* nonEmpty = "";
    bool requestForm = true;    ///< the dispatcher may run a queued request object with this code
    bool parameterForm = true;  ///< the dispatcher may run a queued parameter-form call with this code
    bool givenToken = false;    ///< the parameter form sends the "token" it is given, an empty one too, unauthorized
};

/// A key under which a queued parameter-form call keeps one argument, and the parameter of the call's row that it
/// stands for. A parameter form writes its arguments under these keys; they are read back when the call runs, at
/// once or from the queue.
struct QueuedKey
{
    int32_t opcode = 0;
    const char* queued = "";
    const char* parameter = "";
};

/// How a parameter form's other account, a credential type and a user name, becomes a credential text.
enum class TargetRule
{
    Joined,         ///< "type:user"; none without a user name, so that the call is refused
    MeUnlessNamed,  ///< no user name, or "me", is the caller: "me"; any other "type:user"
    AlwaysJoined,   ///< "type:user", even without a user name
};

/// Where a parameter-form call leaves its reply. The caller keeps them alive until a queued call's callback has run.
struct CallOutputs
{
    std::vector<BaseJSONServiceResponse>* list = nullptr;
    std::string* text = nullptr;
    char** data = nullptr;  ///< a `malloc` buffer that the caller frees; none for an empty body
    int32_t* size = nullptr;
};

/// Named arguments of a parameter-form call.
using CallArgs = std::initializer_list<std::pair<const char*, Json::Value>>;

/// The part that the front ends of the authentication, storage, asset, messaging, leaderboard, lobby and social-graph
/// services share: starting the service, authorizing, the access token of a call, and running a call of the
/// service's table in its request form or its parameter form, at once or through the client's worker queues.
///
/// Locks: `StartService` takes the facade's start lock of the slot, then this front end's mutex only to publish the
/// manager. No call holds the front end's mutex while it waits for a reply, since the background thread needs it to
/// finish the exchange.
class ServiceFrontEnd : public FrontEnd
{
public:
    ServiceFrontEnd(int32_t slot, std::string serviceName, ManagerFactory make, std::span<const CallRow> calls,
                    std::span<const QueuedKey> queuedKeys = {});

    /// 0 when the manager exists or was made; -21 not initialised; -1 when the service could not be located.
    int32_t StartService();
    /// Authorizes the account type for the scope (blanks separate several), synchronously.
    int32_t Authorize(int32_t accountType, const std::string& scope);
    /// The same from the request's "accountType", "scope", "for_username" and "for_credential_type".
    int32_t Authorize(NimbarRequest& request);
    /// The token to send with one call: the request's own, or that of its "accountType" once authorized for the
    /// scope, which is left in the request's "scope".
    int32_t GetAccessToken(NimbarRequest& request, const std::string& scope, std::string& token);
    /// The manager's host, or "" before the service started.
    std::string GetServiceUrl();

    /// The request form of a call of the table.
    virtual int32_t RunRequest(NimbarRequest& request);
    /// A queued parameter-form call, run synchronously by a worker thread.
    virtual int32_t RunQueued(AsyncRequestImpl& operation);

    /// The row of a code, or null.
    const CallRow* FindCall(int32_t opcode) const;
    std::span<const CallRow> GetCalls() const { return m_calls; }

protected:
    /// The first steps of a request form: the client's state, the row's checks and, for an asynchronous request,
    /// queueing it under `opcode`. The result when the form ends there; none when it goes on. A request that another
    /// call authorizes keeps that call's opcode.
    std::optional<int32_t> BeginRequest(int32_t opcode, NimbarRequest& request);
    /// The request form of the call `opcode`.
    int32_t RunRequest(int32_t opcode, NimbarRequest& request);
    /// The parameter form of a call. `args` are named as the call's queued record names them (the request form's
    /// parameter names where the front end gives no queued key); a "token" among the parameters is sent as it is,
    /// with no authorization.
    int32_t RunCall(int32_t opcode, int32_t accountType, Json::Value args, const CallOutputs& out, bool async,
                    AsyncRequestCallback callback, void* userData);
    static Json::Value MakeArgs(CallArgs args);
    /// A map of further fields as the object that the wire rows read; null without a map.
    static Json::Value FieldsOf(const std::map<std::string, std::string>* fields);
    /// "type:user" of a credential type and a user name.
    static std::string CredentialText(int32_t credentialType, const std::string& userName);
    /// The credential text of another account under a rule.
    static std::string TargetCredential(TargetRule rule, int32_t credentialType, const std::string& userName);
    /// Replaces the arguments `typeKey` and `userKey`, when either is there, by `parameter`, their credential text.
    /// True when it did.
    static bool JoinTarget(Json::Value& args, const char* typeKey, const char* userKey, const char* parameter,
                           TargetRule rule);

    /// The manager of the slot once the service started; null before.
    ServiceManager* GetManager();

    /// Turns the arguments of a call into those of its wire row, for a call whose wire form departs from its
    /// parameters. The default changes nothing.
    virtual void PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest* request);
    /// The scope of a call in one of its forms; the row's by default.
    virtual std::string ScopeOf(const CallRow& call, const Json::Value& args, bool requestForm);

    /// Sends a call's row with a token that is already known, and hands the reply over.
    virtual int32_t Execute(const CallRow& call, Json::Value args, const NimbarRequest* request,
                            ServiceManager::Reply& reply);

private:
    int32_t CheckRequest(const CallRow& call, NimbarRequest& request, Json::Value& args);
    int32_t Refuses(const CallRow& call, const Json::Value& args);
    /// Renames a parameter form's queued keys to the parameters of its row.
    void FromQueuedKeys(const CallRow& call, Json::Value& args) const;

    ManagerFactory m_make = nullptr;
    std::span<const CallRow> m_calls;
    std::span<const QueuedKey> m_queuedKeys;
};

/// A document as the services receive it in a parameter: tab-indented, ending in a newline.
std::string StyledText(const Json::Value& document);

/// The reply list of a body: 0, or -12 when it is not a JSON object or array (the list is then unchanged).
int32_t ParseReplyList(const std::string& body, std::vector<BaseJSONServiceResponse>& list, int32_t responseType);

/// The whole body as one element: 0, or -12 when it is not JSON.
int32_t ParseReplyObject(const std::string& body, std::vector<BaseJSONServiceResponse>& list, int32_t responseType);

}  // namespace nimbar
