#pragma once

#include "nimbar/core/AsyncRequestImpl.h"
#include "nimbar/core/Callbacks.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/NimbarSimpleEventDispatcher.h"

#include <json/value.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace nimbar
{

/// The player's profile document: a JSON object that the storage service keeps as the profile of "me". One instance
/// per process. `Initialize` loads it for one credential type, creating { "total_playtime": 0 } when none is stored;
/// the writes change it on the service and load it again, so the copy is always the service's. A change keeps only
/// the members that the built-in template has, with a value that converts to the template member's type; members
/// whose names begin with "_" pass unchecked. Each load tells the listeners of event 5, with the document, on the
/// thread that loaded it. The copy and the template are held enciphered with a key made for this process.
///
/// The six operations (codes 1018 to 1023) run at once on the calling thread or, with the async flag, on the
/// client's storage worker; they block for their exchanges, so the game thread uses the asynchronous forms.
class UserProfile final : public NimbarSimpleEventDispatcher<Json::Value>
{
public:
    static constexpr int kLoadedEvent = 5;

    static UserProfile* GetInstance();
    /// Cancels the profile's queued operations and its requests on the wire, waits (without holding the instance
    /// lock, and at most a few seconds) until no operation of the instance runs, then deletes it.
    static void DestroyInstance();
    /// The dispatcher's entry for a queued operation: runs it on the instance, made when there is none.
    static int32_t RunQueued(AsyncRequestImpl& operation);

    /// 0 at once when already initialised; -21 when the client is not.
    int32_t Initialize(int32_t credentialType, bool async, AsyncRequestCallback callback, void* userData);
    /// Merges the document into the current copy on the client and writes the result.
    int32_t UpdateProfile(const Json::Value& document, bool async, AsyncRequestCallback callback, void* userData);
    /// Has the service merge the document.
    int32_t MergeProfile(const Json::Value& document, bool async, AsyncRequestCallback callback, void* userData);
    /// Writes the first member (in byte order) of `field` alone: -29 without one, -31 when the template refuses it.
    /// A queued field is written with no visibility.
    int32_t AddProfileField(const Json::Value& field, int32_t visibility, bool async, AsyncRequestCallback callback,
                            void* userData);
    /// Writes the current copy back, without its "_" members, in place of the stored one.
    int32_t UploadProfile(bool async, AsyncRequestCallback callback, void* userData);
    /// Deletes the stored document; loading then creates the minimal one again.
    int32_t DeleteProfile(bool async, AsyncRequestCallback callback, void* userData);

    /// The current copy, "_" members included; -28 before `Initialize` succeeded.
    int32_t GetProfile(Json::Value& document);
    int32_t LoadProfile();

    /// 0, -8 when the cipher refuses the text, -11 when Base64 fails.
    static int32_t EncodeDocument(const Json::Value& document, std::string& text);
    /// 0, -6 when the text does not decipher, -24 when the bytes are not a JSON document.
    static int32_t DecodeDocument(const std::string& text, Json::Value& document);
    /// Keeps the members that pass the template.
    int32_t FilterByTemplate(Json::Value& document);
    /// The current copy with the members of `document` that pass the template.
    int32_t MergeWithCurrent(Json::Value& document);
    /// The current copy without its "_" members.
    int32_t GetProfileForUpload(Json::Value& document);

    bool IsInitialized() const { return m_initialized; }

private:
    UserProfile() = default;
    ~UserProfile() = default;

    /// Runs a request form of the storage front end for the profile of "me"; a cancelled profile answers 606.
    int32_t CallStorage(int32_t opcode, const Json::Value& params, std::vector<BaseJSONServiceResponse>* list);
    int32_t WriteProfile(const Json::Value& value, int32_t visibility, const std::string& selector,
                         const std::string& operation);
    int32_t Queue(int32_t opcode, const Json::Value& params, AsyncRequestCallback callback, void* userData);
    /// Writes a whole document after `prepare` shaped it (merged or filtered), then reads the profile back; queued
    /// under `opcode` when asynchronous.
    int32_t WriteWholeProfile(const Json::Value& document, int32_t opcode,
                              int32_t (UserProfile::*prepare)(Json::Value&), const std::string& operation, bool async,
                              AsyncRequestCallback callback, void* userData);
    int32_t Check(Json::Value& document, Json::Value result);
    void CancelPendingOperations();
    void SetEncodedProfile(const std::string& text);
    std::string GetEncodedProfile();
    void SetEncodedTemplate(const std::string& text);
    std::string GetEncodedTemplate();

    std::atomic<int32_t> m_credentialType = 0;
    std::atomic<bool> m_initialized = false;
    std::atomic<int32_t> m_running = 0;  ///< operations under way on this instance
    std::mutex m_dataLock;               ///< guards the two texts
    std::string m_encodedProfile;
    std::string m_encodedTemplate;
    std::mutex m_requestLock;  ///< guards the requests on the wire and the cancel flag
    std::vector<NimbarRequest> m_requests;
    bool m_cancelled = false;
};

}  // namespace nimbar
