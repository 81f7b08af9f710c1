#include "nimbar/storage/UserProfile.h"

#include "nimbar/core/Nimbar.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/ThreadManager.h"
#include "nimbar/services/ServiceFrontEnd.h"
#include "nimbar/storage/Nimbar_Dorvane.h"

#include <cvwebtools/Base64.h>
#include <cvwebtools/Json.h>
#include <cvwebtools/Xxtea.h>
#include <json/writer.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

namespace nimbar
{
namespace
{

namespace json = cvwebtools::json;

constexpr int32_t kRefusedByCipher = -8;
constexpr int32_t kBase64Failed = -11;
constexpr int32_t kUndecipherable = -6;
constexpr int32_t kNotADocument = -24;
constexpr int32_t kFieldWithoutMember = -29;
constexpr int32_t kEmptyReply = -30;
constexpr int32_t kFieldRefused = -31;
constexpr int32_t kNotFound = 404;
constexpr int32_t kNoVisibility = 3;  ///< the visibility index with which none is sent
constexpr auto kDestroyWait = std::chrono::seconds(10);

std::mutex s_instanceLock;
UserProfile* s_instance = nullptr;

/// The copies never leave the process, so each process enciphers them with a key of its own.
const cvwebtools::XxteaKey& ProfileKey()
{
    static const cvwebtools::XxteaKey key = [] {
        std::random_device random;
        return cvwebtools::XxteaKey{random(), random(), random(), random()};
    }();
    return key;
}

Json::Value MakeTemplate()
{
    constexpr const char* kDate = "2012-01-10 13:37:17Z";
    Json::Value document(Json::objectValue);
    document["credential"] = "cvlive:myuser";
    document["created"] = kDate;
    document["modified"] = kDate;
    document["last_session"] = kDate;
    document["total_spent"] = 123;
    document["total_spent_currency"] = "eur";
    document["last_purchase"] = kDate;
    document["adid"] = "fsdfsfd";
    document["operation"] = "fasdfsdf";
    Json::Value stores(Json::arrayValue);
    Json::Value store(Json::objectValue);
    store["name"] = "ios";
    store["currency"] = "usd";
    stores.append(store);
    store["name"] = "creditcard";
    store["currency"] = "pes";
    stores.append(store);
    Json::Value device(Json::objectValue);
    device["id"] = "id";
    device["model"] = "Samsung_GT-I9000";
    device["carrier"] = "WIFI Country Operation";
    device["valid_stores"] = stores;
    device["download_code"] = "12312313";
    document["devices"].append(device);
    document["level"] = 3;
    document["xp"] = 1000;
    document["total_playtime"] = 144;
    document["country"] = "ca";
    document["language"] = "fr";
    document["inventory"]["cash"] = 123;
    document["inventory"]["coins"] = 123;
    return document;
}

Json::Value NewProfile()
{
    Json::Value document(Json::objectValue);
    document["total_playtime"] = 0;
    return document;
}

Nimbar_Dorvane* Storage()
{
    return dynamic_cast<Nimbar_Dorvane*>(Nimbar::GetInstance()->GetFrontEnd(kSlotStorage));
}

/// Counts an operation as under way on the instance for as long as it lives.
class Running
{
public:
    /// `counted`: the caller already counted it, under the instance lock.
    explicit Running(std::atomic<int32_t>& count, bool counted = false) : m_count(count)
    {
        if (!counted)
            ++m_count;
    }
    ~Running() { --m_count; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    std::atomic<int32_t>& m_count;
};

}  // namespace

UserProfile* UserProfile::GetInstance()
{
    const std::lock_guard lock(s_instanceLock);
    if (s_instance == nullptr)
        s_instance = new UserProfile();
    return s_instance;
}

void UserProfile::DestroyInstance()
{
    UserProfile* instance = nullptr;
    {
        const std::lock_guard lock(s_instanceLock);
        std::swap(instance, s_instance);
    }
    if (instance == nullptr)
        return;
    instance->CancelPendingOperations();
    const auto deadline = std::chrono::steady_clock::now() + kDestroyWait;
    while (instance->m_running > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (instance->m_running > 0)
        return;  // an exchange that outlives its cancel keeps the instance; deleting it would pull it from under it
    delete instance;
}

void UserProfile::CancelPendingOperations()
{
    ThreadManager::GetInstance()->CancelUserProfileOperations();
    const std::lock_guard lock(m_requestLock);
    m_cancelled = true;
    for (NimbarRequest& request : m_requests)
        request.Cancel();
}

int32_t UserProfile::RunQueued(AsyncRequestImpl& operation)
{
    UserProfile* instance = nullptr;
    {
        const std::lock_guard lock(s_instanceLock);
        if (s_instance == nullptr)
            s_instance = new UserProfile();
        instance = s_instance;
        ++instance->m_running;
    }
    const Running running(instance->m_running, true);

    const Json::Value& params = operation.params;
    switch (operation.opCode)
    {
    case kOpUserProfileInitialize:
        return instance->Initialize(json::AsInt(json::Member(params, "accountType")), false, nullptr, nullptr);
    case kOpUserProfileUpdate:
        return instance->UpdateProfile(json::Member(params, "newProfile"), false, nullptr, nullptr);
    case kOpUserProfileMerge:
        return instance->MergeProfile(json::Member(params, "newProfile"), false, nullptr, nullptr);
    case kOpUserProfileAddField:
        return instance->AddProfileField(json::Member(params, "newProfileField"), kNoVisibility, false, nullptr,
                                         nullptr);
    case kOpUserProfileUpload: return instance->UploadProfile(false, nullptr, nullptr);
    case kOpUserProfileDelete: return instance->DeleteProfile(false, nullptr, nullptr);
    default: return result::kUnknownOperation;
    }
}

int32_t UserProfile::Queue(int32_t opcode, const Json::Value& params, AsyncRequestCallback callback, void* userData)
{
    auto operation = std::make_unique<AsyncRequestImpl>(opcode, callback, userData);
    operation->params = params;
    return ThreadManager::GetInstance()->AddAsyncOperation(std::move(operation));
}

int32_t UserProfile::CallStorage(int32_t opcode, const Json::Value& params, std::vector<BaseJSONServiceResponse>* list)
{
    Nimbar_Dorvane* storage = Storage();
    if (storage == nullptr)
        return result::kUnknownOperation;
    NimbarRequest request;
    for (const std::string& name : json::MemberNames(params))
        request[name] = params[name];
    request["accountType"] = m_credentialType.load();
    request.SetOpCode(opcode);
    {
        const std::lock_guard lock(m_requestLock);
        if (m_cancelled)
            return result::kCancelled;
        m_requests.push_back(request);
    }
    const int32_t code = storage->RunRequest(request);
    {
        const std::lock_guard lock(m_requestLock);
        std::erase_if(m_requests, [&request](const NimbarRequest& r) { return r.GetId() == request.GetId(); });
    }
    if (list != nullptr)
        request.GetResponses(*list);
    return code;
}

int32_t UserProfile::WriteProfile(const Json::Value& value, int32_t visibility, const std::string& selector,
                                  const std::string& operation)
{
    Json::Value params(Json::objectValue);
    params["object"] = StyledText(value);
    params["credential"] = "me";
    params["visibility"] = visibility;
    params["selector"] = selector;
    params["operation"] = operation;
    return CallStorage(kOpSetProfile, params, nullptr);
}

int32_t UserProfile::Initialize(int32_t credentialType, bool async, AsyncRequestCallback callback, void* userData)
{
    if (m_initialized)
        return result::kOk;
    if (!Nimbar::IsInitialized())
        return result::kNotInitialized;
    if (async)
    {
        Json::Value params(Json::objectValue);
        params["accountType"] = credentialType;
        return Queue(kOpUserProfileInitialize, params, callback, userData);
    }
    const Running running(m_running);
    SetEncodedProfile("");
    m_credentialType = credentialType;
    std::string encodedTemplate;
    const int32_t encoded = EncodeDocument(MakeTemplate(), encodedTemplate);
    SetEncodedTemplate(encodedTemplate);
    if (encoded != 0)
        return encoded;
    const int32_t loaded = LoadProfile();
    if (loaded == 0)
        m_initialized = true;
    return loaded;
}

int32_t UserProfile::LoadProfile()
{
    const Running running(m_running);
    Json::Value read(Json::objectValue);
    read["credential"] = "me";
    read["include_fields"] = "";
    std::vector<BaseJSONServiceResponse> list;
    int32_t code = CallStorage(kOpGetProfile, read, &list);
    if (code == kNotFound)
    {
        code = WriteProfile(NewProfile(), kNoVisibility, "", "");
        if (code == 0)
            code = CallStorage(kOpGetProfile, read, &list);
    }
    if (code != 0)
        return code;
    if (list.empty())
    {
        SetEncodedProfile("");
        return kEmptyReply;
    }
    const Json::Value& document = list.front().GetJSONMessage();
    if (!document.isObject())
        return kNotADocument;
    std::string text;
    code = EncodeDocument(document, text);
    SetEncodedProfile(text);
    if (code == 0)
        Dispatch(kLoadedEvent, true, document);
    return code;
}

int32_t UserProfile::WriteWholeProfile(const Json::Value& document, int32_t opcode,
                                       int32_t (UserProfile::*prepare)(Json::Value&), const std::string& operation,
                                       bool async, AsyncRequestCallback callback, void* userData)
{
    if (!m_initialized)
        return result::kProfileNotLoaded;
    if (async)
    {
        Json::Value params(Json::objectValue);
        params["newProfile"] = document;
        return Queue(opcode, params, callback, userData);
    }
    const Running running(m_running);
    Json::Value prepared = document;
    (this->*prepare)(prepared);
    const int32_t code = WriteProfile(prepared, kNoVisibility, "", operation);
    return code != 0 ? code : LoadProfile();
}

int32_t UserProfile::UpdateProfile(const Json::Value& document, bool async, AsyncRequestCallback callback,
                                   void* userData)
{
    return WriteWholeProfile(document, kOpUserProfileUpdate, &UserProfile::MergeWithCurrent, "", async, callback,
                             userData);
}

int32_t UserProfile::MergeProfile(const Json::Value& document, bool async, AsyncRequestCallback callback,
                                  void* userData)
{
    return WriteWholeProfile(document, kOpUserProfileMerge, &UserProfile::FilterByTemplate, "merge", async, callback,
                             userData);
}

int32_t UserProfile::AddProfileField(const Json::Value& field, int32_t visibility, bool async,
                                     AsyncRequestCallback callback, void* userData)
{
    if (!m_initialized)
        return result::kProfileNotLoaded;
    if (async)
    {
        Json::Value params(Json::objectValue);
        params["newProfileField"] = field;
        return Queue(kOpUserProfileAddField, params, callback, userData);
    }
    const Running running(m_running);
    const std::vector<std::string> names = json::MemberNames(field);
    if (names.empty())
        return kFieldWithoutMember;
    const std::string& name = names.front();
    Json::Value single(Json::objectValue);
    single[name] = field[name];
    FilterByTemplate(single);
    if (json::Member(single, name) != field[name])
        return kFieldRefused;
    const int32_t code = WriteProfile(field[name], visibility, name, "");
    return code != 0 ? code : LoadProfile();
}

int32_t UserProfile::UploadProfile(bool async, AsyncRequestCallback callback, void* userData)
{
    if (!m_initialized)
        return result::kProfileNotLoaded;
    if (async)
        return Queue(kOpUserProfileUpload, Json::Value(Json::objectValue), callback, userData);
    const Running running(m_running);
    Json::Value document;
    if (const int32_t decoded = GetProfileForUpload(document); decoded != 0)
        return decoded;
    int32_t code = CallStorage(kOpDeleteProfile, Json::Value(Json::objectValue), nullptr);
    if (code == 0)
        code = WriteProfile(document, kNoVisibility, "", "");
    return code != 0 ? code : LoadProfile();
}

int32_t UserProfile::DeleteProfile(bool async, AsyncRequestCallback callback, void* userData)
{
    if (!m_initialized)
        return result::kProfileNotLoaded;
    if (async)
        return Queue(kOpUserProfileDelete, Json::Value(Json::objectValue), callback, userData);
    const Running running(m_running);
    const int32_t code = CallStorage(kOpDeleteProfile, Json::Value(Json::objectValue), nullptr);
    return code != 0 ? code : LoadProfile();
}

int32_t UserProfile::GetProfile(Json::Value& document)
{
    const std::lock_guard lock(s_instanceLock);
    if (!m_initialized)
        return result::kProfileNotLoaded;
    return DecodeDocument(GetEncodedProfile(), document);
}

int32_t UserProfile::GetProfileForUpload(Json::Value& document)
{
    if (const int32_t decoded = DecodeDocument(GetEncodedProfile(), document); decoded != 0)
        return decoded;
    for (const std::string& name : json::MemberNames(document))
    {
        if (name.starts_with('_'))
            document.removeMember(name);
    }
    return result::kOk;
}

int32_t UserProfile::Check(Json::Value& document, Json::Value result)
{
    Json::Value templateDocument;
    if (const int32_t decoded = DecodeDocument(GetEncodedTemplate(), templateDocument); decoded != 0)
        return decoded;
    if (!result.isObject())
        result = Json::Value(Json::objectValue);
    for (const std::string& name : json::MemberNames(document))
    {
        if (name.empty())
            continue;
        const Json::Value& value = document[name];
        const Json::Value& model = json::Member(templateDocument, name);
        if (name.starts_with('_') || (!model.isNull() && value.isConvertibleTo(model.type())))
            result[name] = value;
    }
    document = result;
    return result::kOk;
}

int32_t UserProfile::FilterByTemplate(Json::Value& document)
{
    return Check(document, Json::Value(Json::objectValue));
}

int32_t UserProfile::MergeWithCurrent(Json::Value& document)
{
    Json::Value current;
    if (const int32_t decoded = DecodeDocument(GetEncodedProfile(), current); decoded != 0)
        return decoded;
    return Check(document, current);
}

int32_t UserProfile::EncodeDocument(const Json::Value& document, std::string& text)
{
    text.clear();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "   ";
    const std::string plain = Json::writeString(writer, document);
    // The cipher needs two words; the reader stops at the zero bytes that pad a short document.
    const size_t size = std::max(cvwebtools::XxteaPaddedSize(plain.size()), cvwebtools::kXxteaMinimumSize);
    std::vector<uint8_t> buffer(size, 0);
    std::memcpy(buffer.data(), plain.data(), plain.size());
    if (!cvwebtools::XxteaEncrypt(buffer.data(), size, buffer.data(), size, ProfileKey()))
        return kRefusedByCipher;
    return cvwebtools::Base64Encode(buffer.data(), size, text) ? result::kOk : kBase64Failed;
}

int32_t UserProfile::DecodeDocument(const std::string& text, Json::Value& document)
{
    const size_t size = cvwebtools::Base64DecodedSize(text);
    std::vector<uint8_t> buffer(size, 0);
    cvwebtools::Base64Decode(text, buffer.data());
    if (!cvwebtools::XxteaDecrypt(buffer.data(), size, buffer.data(), size, ProfileKey()))
        return kUndecipherable;
    const std::string_view plain(reinterpret_cast<const char*>(buffer.data()),
                                 strnlen(reinterpret_cast<const char*>(buffer.data()), size));
    Json::Value parsed;
    if (!json::Parse(plain, parsed))
        return kNotADocument;
    document = parsed;
    return result::kOk;
}

void UserProfile::SetEncodedProfile(const std::string& text)
{
    const std::lock_guard lock(m_dataLock);
    m_encodedProfile = text;
}

std::string UserProfile::GetEncodedProfile()
{
    const std::lock_guard lock(m_dataLock);
    return m_encodedProfile;
}

void UserProfile::SetEncodedTemplate(const std::string& text)
{
    const std::lock_guard lock(m_dataLock);
    m_encodedTemplate = text;
}

std::string UserProfile::GetEncodedTemplate()
{
    const std::lock_guard lock(m_dataLock);
    return m_encodedTemplate;
}

}  // namespace nimbar
