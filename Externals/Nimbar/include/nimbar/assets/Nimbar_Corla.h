#pragma once

#include "nimbar/services/ServiceFrontEnd.h"

#include <string>
#include <vector>

namespace nimbar
{

/// The front end of the asset service (operation codes 4501 to 4509). Request forms read "asset_name",
/// "from_offset" and "to_offset" (signed; `GetAssetCheckEtag` spells them "fromOffset" and "toOffset"), "Etag",
/// "data", "override" and "only_this_client" (bools), "length", "num" and "uses" (unsigned) and "coupon_code".
/// Downloads hand back the raw bytes; a download answered 206 or 304 reports that status.
class Nimbar_Corla : public ServiceFrontEnd
{
public:
    using List = std::vector<BaseJSONServiceResponse>;

    Nimbar_Corla();

    int32_t GetAsset(NimbarRequest& request);
    /// `fromOffset` and `toOffset` are the first and last byte, -1 for none; with both -1 the whole asset.
    int32_t GetAsset(const std::string& assetName, char** data, int32_t* size, int32_t fromOffset, int32_t toOffset,
                     bool async, AsyncRequestCallback callback, void* userData);
    /// Request form only; 304 when the asset still has the tag "Etag".
    int32_t GetAssetCheckEtag(NimbarRequest& request);
    int32_t UploadAsset(NimbarRequest& request);
    int32_t UploadAsset(int32_t accountType, const std::string& assetName, const char* data, int32_t size,
                        bool override, bool onlyThisClient, bool async, AsyncRequestCallback callback, void* userData);
    int32_t GetAssetHash(NimbarRequest& request);
    int32_t GetAssetHash(const std::string& assetName, List* list, bool async, AsyncRequestCallback callback,
                         void* userData);
    int32_t GetAssetSize(NimbarRequest& request);
    int32_t GetAssetSize(const std::string& assetName, List* list, bool async, AsyncRequestCallback callback,
                         void* userData);
    int32_t CreateCoupons(NimbarRequest& request);
    int32_t CreateCoupons(int32_t accountType, const std::string& data, std::string* reply, uint32_t length,
                          uint32_t count, uint32_t uses, bool async, AsyncRequestCallback callback, void* userData);
    int32_t RedeemCoupon(NimbarRequest& request);
    int32_t RedeemCoupon(const std::string& couponCode, char** data, int32_t* size, bool async,
                         AsyncRequestCallback callback, void* userData);
    int32_t GetAssetUrl(NimbarRequest& request);
    int32_t GetAssetUrl(const std::string& assetName, std::string* url, bool async, AsyncRequestCallback callback,
                        void* userData);
    /// The tag of the asset, read with redirects not followed; a redirect (302) counts as success.
    int32_t GetAssetETag(NimbarRequest& request);
    int32_t GetAssetETag(const std::string& assetName, std::string* etag, bool async, AsyncRequestCallback callback,
                         void* userData);

protected:
    void PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest* request) override;
    int32_t Execute(const CallRow& call, Json::Value args, const NimbarRequest* request,
                    ServiceManager::Reply& reply) override;
};

}  // namespace nimbar
