#pragma once

#include "nimbar/core/Callbacks.h"

#include <json/value.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nimbar
{

/// One element of a JSON reply, with the kind of element that the service manager that parsed it says it is.
class BaseJSONServiceResponse
{
public:
    BaseJSONServiceResponse() = default;
    explicit BaseJSONServiceResponse(const Json::Value& element) : m_element(element), m_responseType(0) {}
    BaseJSONServiceResponse(const Json::Value& element, int32_t responseType)
        : m_element(element), m_responseType(responseType)
    {
    }

    const Json::Value& GetJSONMessage() const { return m_element; }
    int32_t GetResponseType() const { return m_responseType; }

private:
    Json::Value m_element;
    int32_t m_responseType = -1;  ///< -1 unset; 1 to 26 name the kinds in use
};

/// The content of a message that is no ready-made payload, as the messaging calls send it when a request carries
/// one: each text under the key of its name when it is not empty, then each further field in key order.
struct PellinBaseMessage
{
    std::string from;
    std::string body;
    std::string replyTo;  ///< sent as "reply_to"
    std::string attachment;
    std::string sound;
    std::string launchButton;  ///< sent as "launch_button"
    std::string templateName;  ///< sent as "template"
    std::string templateArgs;  ///< sent as "template_args", one text
    std::map<std::string, std::string> extras;
};

/// The kind of reply a request holds.
enum class ReplyKind : int32_t
{
    None = 0,
    List = 1,
    RawData = 2,
    Text = 3,
    Number = 4,
};

/// The request object that game code fills and hands to a request-form call, and in which the call leaves its result
/// code and reply. Copies are cheap handles that share one state; the state lives as long as its last handle, and
/// copying and releasing are safe on any thread. The other cells are not locked: a request is filled before it is
/// handed over and read after its completion.
class NimbarRequest
{
public:
    static constexpr int32_t kDefaultPriority = 50;

    NimbarRequest();
    NimbarRequest(const NimbarRequest& other) = default;
    NimbarRequest& operator=(const NimbarRequest& other) = default;
    ~NimbarRequest() = default;

    /// Stores the completion callback and the user data and sets the async flag.
    void SetCallback(RequestCallback callback, void* userData);
    /// Stores the handle callback and the user data and sets the async flag.
    void SetCallbackForHandle(AsyncRequestCallback callback, void* userData);
    void* GetUserData() const;

    /// Delivers the completion: the handle callback when set, else the completion callback (with result 606 when the
    /// request was cancelled). 0, or -301 without any callback.
    int32_t RunCallback();

    void SetResponseCode(int32_t result);
    int32_t GetResponseCode() const;

    /// The named parameter, writable; created null when absent.
    Json::Value& operator[](const std::string& name);
    Json::Value GetParam(const std::string& name) const;
    const Json::Value& GetParams() const;

    bool IsValid() const;
    /// Jsoncpp's type numbers: 1 signed, 2 unsigned, 3 real, 4 string, 5 boolean, 6 array, 7 object. A failing check
    /// clears the valid flag and sets the result to -22; both answer 0 or -22.
    int32_t CheckRequiredParam(const std::string& name, int type);
    int32_t CheckOptionalParam(const std::string& name, int type);

    void SetOpCode(int32_t opCode);
    int32_t GetOpCode() const;
    void SetRunAsync(bool async);
    bool IsRunAsync() const;

    /// Each answers 0, or -300 when the reply is of another kind. `GetResponseString` also gives raw data as text.
    int32_t GetResponses(std::vector<BaseJSONServiceResponse>& list) const;
    int32_t GetResponseData(const void*& data, uint32_t& size) const;  ///< the request keeps the buffer
    int32_t GetResponseString(std::string& text) const;
    ReplyKind GetReplyKind() const;
    int32_t GetResponseInt() const;

    void SetResponses(const std::vector<BaseJSONServiceResponse>& list);
    void SetResponseData(const void* data, uint32_t size);
    void SetResponseString(const std::string& text);
    void SetResponseInt(int32_t number);

    /// Where a reply is also copied when it arrives. The caller keeps them alive until completion; a raw-data copy is
    /// a fresh `malloc` buffer that the caller frees.
    void SetOutputVector(std::vector<BaseJSONServiceResponse>* list);
    void SetOutputData(void** data, uint32_t* size);
    void SetOutputString(std::string* text);
    void SetOutputInt(int32_t* number);

    void SetAdditionalFields(const std::map<std::string, std::string>& fields);
    void GetAdditionalFields(std::map<std::string, std::string>& fields) const;
    void SetAccessToken(const std::string& token);
    std::string GetAccessToken() const;
    void SetPellinMessage(std::unique_ptr<PellinBaseMessage> message);
    const PellinBaseMessage* GetPellinMessage() const;

    /// The owner's request to cancel; a queued request is then completed with 606 and never sent.
    void Cancel();
    bool IsCancelled() const;
    void SetPriority(int32_t priority);  ///< higher runs first
    int32_t GetPriority() const;
    uint64_t GetId() const;
    /// "<id>_<address of the shared state>".
    std::string GetRequestId() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace nimbar
