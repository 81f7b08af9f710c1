#include "nimbar/core/NimbarRequest.h"

#include "nimbar/core/ResultCodes.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nimbar
{

namespace
{

std::atomic<uint64_t> g_lastRequestId = 0;

struct FreeDeleter
{
    void operator()(void* data) const { std::free(data); }
};

}  // namespace

/// The cells that every copy of a request shares.
struct NimbarRequest::State
{
    Json::Value parameters;
    std::map<std::string, std::string> additionalFields;
    int32_t result = result::kNeverRan;
    std::string accessToken;
    std::unique_ptr<PellinBaseMessage> message;
    int32_t opCode = 0;
    bool async = false;
    void* userData = nullptr;
    std::unique_ptr<void, FreeDeleter> rawData;
    uint32_t rawSize = 0;
    int32_t number = 0;
    std::string text;
    std::vector<BaseJSONServiceResponse> list;

    RequestCallback callback = nullptr;
    std::atomic<bool> cancelled = false;
    uint64_t id = ++g_lastRequestId;
    std::atomic<int32_t> priority = kDefaultPriority;
    AsyncRequestCallback handleCallback = nullptr;
    void** dataOutput = nullptr;
    uint32_t* sizeOutput = nullptr;
    bool valid = true;
    int32_t* numberOutput = nullptr;
    std::string* textOutput = nullptr;
    std::vector<BaseJSONServiceResponse>* listOutput = nullptr;
    ReplyKind kind = ReplyKind::None;
};

NimbarRequest::NimbarRequest() : m_state(std::make_shared<State>()) {}

void NimbarRequest::SetCallback(RequestCallback callback, void* userData)
{
    m_state->callback = callback;
    m_state->userData = userData;
    m_state->async = true;
}

void NimbarRequest::SetCallbackForHandle(AsyncRequestCallback callback, void* userData)
{
    m_state->handleCallback = callback;
    m_state->userData = userData;
    m_state->async = true;
}

void* NimbarRequest::GetUserData() const
{
    return m_state->userData;
}

int32_t NimbarRequest::RunCallback()
{
    State& state = *m_state;
    if (state.handleCallback)
    {
        state.handleCallback(state.opCode, std::string(), state.result, state.userData);
        return 0;
    }
    if (state.cancelled.exchange(false))
        state.result = result::kCancelled;
    if (!state.callback)
        return result::kNoCallback;
    NimbarRequest copy(*this);
    state.callback(copy);
    return 0;
}

void NimbarRequest::SetResponseCode(int32_t result)
{
    m_state->result = result;
}

int32_t NimbarRequest::GetResponseCode() const
{
    return m_state->result;
}

Json::Value& NimbarRequest::operator[](const std::string& name)
{
    Json::Value& parameters = m_state->parameters;
    if (!parameters.isObject())
        parameters = Json::Value(Json::objectValue);
    return parameters[name];
}

Json::Value NimbarRequest::GetParam(const std::string& name) const
{
    const Json::Value& parameters = m_state->parameters;
    if (!parameters.isObject())
        return Json::Value();
    return parameters.get(name, Json::Value());
}

const Json::Value& NimbarRequest::GetParams() const
{
    return m_state->parameters;
}

bool NimbarRequest::IsValid() const
{
    return m_state->valid;
}

int32_t NimbarRequest::CheckRequiredParam(const std::string& name, int type)
{
    const Json::Value value = GetParam(name);
    if (!value.isNull() && value.type() == static_cast<Json::ValueType>(type))
        return 0;
    m_state->valid = false;
    m_state->result = result::kBadParameter;
    return result::kBadParameter;
}

int32_t NimbarRequest::CheckOptionalParam(const std::string& name, int type)
{
    const Json::Value value = GetParam(name);
    if (value.isNull() || value.type() == static_cast<Json::ValueType>(type))
        return 0;
    m_state->valid = false;
    m_state->result = result::kBadParameter;
    return result::kBadParameter;
}

void NimbarRequest::SetOpCode(int32_t opCode)
{
    m_state->opCode = opCode;
}

int32_t NimbarRequest::GetOpCode() const
{
    return m_state->opCode;
}

void NimbarRequest::SetRunAsync(bool async)
{
    m_state->async = async;
}

bool NimbarRequest::IsRunAsync() const
{
    return m_state->async;
}

int32_t NimbarRequest::GetResponses(std::vector<BaseJSONServiceResponse>& list) const
{
    if (m_state->kind != ReplyKind::List)
        return result::kWrongReplyKind;
    list = m_state->list;
    return 0;
}

int32_t NimbarRequest::GetResponseData(const void*& data, uint32_t& size) const
{
    if (m_state->kind != ReplyKind::RawData)
        return result::kWrongReplyKind;
    data = m_state->rawData.get();
    size = m_state->rawSize;
    return 0;
}

int32_t NimbarRequest::GetResponseString(std::string& text) const
{
    switch (m_state->kind)
    {
    case ReplyKind::Text: text = m_state->text; return 0;
    case ReplyKind::RawData: text.assign(static_cast<const char*>(m_state->rawData.get()), m_state->rawSize); return 0;
    default: return result::kWrongReplyKind;
    }
}

ReplyKind NimbarRequest::GetReplyKind() const
{
    return m_state->kind;
}

int32_t NimbarRequest::GetResponseInt() const
{
    return m_state->number;
}

void NimbarRequest::SetResponses(const std::vector<BaseJSONServiceResponse>& list)
{
    if (m_state->listOutput)
        *m_state->listOutput = list;
    m_state->kind = ReplyKind::List;
    m_state->list = list;
}

namespace
{

void* CopyToMalloc(const void* data, uint32_t size)
{
    void* copy = std::malloc(size > 0 ? size : 1);
    if (copy && size > 0)
        std::memcpy(copy, data, size);
    return copy;
}

}  // namespace

void NimbarRequest::SetResponseData(const void* data, uint32_t size)
{
    if (m_state->dataOutput)
        *m_state->dataOutput = CopyToMalloc(data, size);
    if (m_state->sizeOutput)
        *m_state->sizeOutput = size;
    m_state->kind = ReplyKind::RawData;
    m_state->rawData.reset(CopyToMalloc(data, size));
    m_state->rawSize = size;
}

void NimbarRequest::SetResponseString(const std::string& text)
{
    if (m_state->textOutput)
        *m_state->textOutput = text;
    m_state->kind = ReplyKind::Text;
    m_state->text = text;
}

void NimbarRequest::SetResponseInt(int32_t number)
{
    if (m_state->numberOutput)
        *m_state->numberOutput = number;
    m_state->kind = ReplyKind::Number;
    m_state->number = number;
}

void NimbarRequest::SetOutputVector(std::vector<BaseJSONServiceResponse>* list)
{
    m_state->listOutput = list;
}

void NimbarRequest::SetOutputData(void** data, uint32_t* size)
{
    m_state->dataOutput = data;
    m_state->sizeOutput = size;
}

void NimbarRequest::SetOutputString(std::string* text)
{
    m_state->textOutput = text;
}

void NimbarRequest::SetOutputInt(int32_t* number)
{
    m_state->numberOutput = number;
}

void NimbarRequest::SetAdditionalFields(const std::map<std::string, std::string>& fields)
{
    m_state->additionalFields = fields;
}

void NimbarRequest::GetAdditionalFields(std::map<std::string, std::string>& fields) const
{
    fields = m_state->additionalFields;
}

void NimbarRequest::SetAccessToken(const std::string& token)
{
    m_state->accessToken = token;
}

std::string NimbarRequest::GetAccessToken() const
{
    return m_state->accessToken;
}

void NimbarRequest::SetPellinMessage(std::unique_ptr<PellinBaseMessage> message)
{
    m_state->message = std::move(message);
}

const PellinBaseMessage* NimbarRequest::GetPellinMessage() const
{
    return m_state->message.get();
}

void NimbarRequest::Cancel()
{
    m_state->cancelled = true;
}

bool NimbarRequest::IsCancelled() const
{
    return m_state->cancelled;
}

void NimbarRequest::SetPriority(int32_t priority)
{
    m_state->priority = priority;
}

int32_t NimbarRequest::GetPriority() const
{
    return m_state->priority;
}

uint64_t NimbarRequest::GetId() const
{
    return m_state->id;
}

std::string NimbarRequest::GetRequestId() const
{
    char text[64] = {};
    std::snprintf(text, sizeof(text), "%llu_%p", static_cast<unsigned long long>(m_state->id),
                  static_cast<const void*>(m_state.get()));
    return text;
}

}  // namespace nimbar
