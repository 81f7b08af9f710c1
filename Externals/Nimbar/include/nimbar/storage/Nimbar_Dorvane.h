#pragma once

#include "nimbar/services/ServiceFrontEnd.h"

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

namespace nimbar
{

class UserProfile;

/// The front end of the storage service (operation codes 1001 to 1016) and the door to the player's profile document
/// (1018 to 1023). Request forms read "key", "data", "credential" (a target: "me" or "type:user"), "e-tag",
/// "visibility" (an index 0 private, 1 public, 2 public_write, 3 none sent; a JSON text in `SetProfileVisibility`),
/// "object", "selector", "operation", "include_fields", "credentials", "name", "condition" and "limit" (unsigned).
/// Profiles, matches and matchers come back with response type 20, the profile visibility with 21.
class Nimbar_Dorvane : public ServiceFrontEnd
{
public:
    using List = std::vector<BaseJSONServiceResponse>;
    using Fields = std::map<std::string, std::string>;

    Nimbar_Dorvane();

    int32_t SetData(NimbarRequest& request);
    int32_t SetData(const std::string& key, const std::string& data, int32_t accountType, int32_t targetType,
                    const std::string& targetUser, int32_t visibility, bool async, AsyncRequestCallback callback,
                    void* userData);
    /// The request form keeps the item as its text reply; the parameter form sends the token it is given.
    int32_t GetData(NimbarRequest& request);
    int32_t GetData(const std::string& key, const std::string& token, char** data, int32_t* size, bool async,
                    AsyncRequestCallback callback, void* userData);
    int32_t GetDataForCredential(const std::string& key, char** data, int32_t* size, int32_t accountType,
                                 int32_t targetType, const std::string& targetUser, bool async,
                                 AsyncRequestCallback callback, void* userData);
    int32_t DeleteData(NimbarRequest& request);
    int32_t DeleteData(const std::string& key, int32_t accountType, bool async, AsyncRequestCallback callback,
                       void* userData);
    /// Writes only while the item still has the tag (If-Match); the service's status otherwise.
    int32_t SetDataCheckEtag(NimbarRequest& request);
    int32_t SetDataCheckEtag(const std::string& key, const std::string& etag, const std::string& data,
                             int32_t accountType, int32_t targetType, const std::string& targetUser, int32_t visibility,
                             bool async, AsyncRequestCallback callback, void* userData);
    /// 304 with no data while the item still has the tag.
    int32_t GetDataCheckEtag(NimbarRequest& request);
    int32_t GetDataCheckEtag(const std::string& key, const std::string& etag, char** data, int32_t* size,
                             int32_t accountType, int32_t targetType, const std::string& targetUser, bool async,
                             AsyncRequestCallback callback, void* userData);
    int32_t SetProfile(NimbarRequest& request);
    /// The document is sent in tab-indented form. A private write (index 0) asks for "storage_restricted" too.
    int32_t SetProfile(int32_t accountType, const Json::Value& profile, int32_t visibility,
                       const std::string& targetCredential, const std::string& selector, const std::string& operation,
                       bool async, AsyncRequestCallback callback, void* userData);
    int32_t GetProfile(NimbarRequest& request);
    /// Appends the whole reply as one element.
    int32_t GetProfile(int32_t accountType, List* list, const std::string& targetCredential,
                       const std::string& includeFields, const std::string& selector, bool async,
                       AsyncRequestCallback callback, void* userData);
    int32_t DeleteProfile(NimbarRequest& request);
    int32_t DeleteProfile(int32_t accountType, bool async, AsyncRequestCallback callback, void* userData);
    int32_t CreateMatcher(NimbarRequest& request);
    int32_t CreateMatcher(int32_t accountType, const std::string& name, const std::string& condition, bool async,
                          AsyncRequestCallback callback, void* userData);
    int32_t GetMatches(NimbarRequest& request);
    int32_t GetMatches(int32_t accountType, List* list, const std::string& name, const std::string& includeFields,
                       uint32_t limit, const Fields* fields, bool async, AsyncRequestCallback callback, void* userData);
    int32_t DeleteMatcher(NimbarRequest& request);
    int32_t DeleteMatcher(int32_t accountType, const std::string& name, bool async, AsyncRequestCallback callback,
                          void* userData);
    int32_t ListMatchers(NimbarRequest& request);
    int32_t ListMatchers(int32_t accountType, List* list, bool async, AsyncRequestCallback callback, void* userData);
    int32_t SetProfileVisibility(NimbarRequest& request);
    int32_t SetProfileVisibility(int32_t accountType, const Json::Value& visibility, bool async,
                                 AsyncRequestCallback callback, void* userData);
    int32_t GetProfileVisibility(NimbarRequest& request);
    int32_t GetProfileVisibility(int32_t accountType, List* list, bool async, AsyncRequestCallback callback,
                                 void* userData);
    int32_t GetProfiles(NimbarRequest& request);
    int32_t GetProfiles(int32_t accountType, List* list, const std::string& credentials,
                        const std::string& includeFields, bool async, AsyncRequestCallback callback, void* userData);

    /// The player's profile document, made on first use.
    UserProfile* GetUserProfile();

    /// Also runs the queued operations of the profile document.
    int32_t RunQueued(AsyncRequestImpl& operation) override;

protected:
    /// A parameter form keeps the target of a data call as "forCredentials" and "forUsername" ("me" unless another
    /// user is named), a profile as the JSON value "profile" and a visibility document as a JSON value; this turns
    /// them into the parameters that the rows read.
    void PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest* request) override;
    std::string ScopeOf(const CallRow& call, const Json::Value& args, bool requestForm) override;
};

}  // namespace nimbar
