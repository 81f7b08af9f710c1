#include "nimbar/assets/Nimbar_Corla.h"

#include "nimbar/assets/Corla.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/services/ServiceRows.h"

#include <cvwebtools/Json.h>

namespace nimbar
{
namespace
{

namespace json = cvwebtools::json;

constexpr CallReply DATA = CallReply::Data;
constexpr CallReply TEXT = CallReply::Text;
constexpr int32_t kMetadata = 24;    ///< response type of an asset's hash and size
constexpr int32_t kHttpFound = 302;  ///< the tag request follows no redirect and reads the tag from it
constexpr const char* kUploadScope = "asset_upload";

// clang-format off
constexpr CallRow kCalls[] = {
    {kOpGetAsset, 0, "+asset_name:string from_offset:int=-1 to_offset:int=-1", nullptr, DATA},
    {kOpGetAssetCheckEtag, kOpGetAsset, "+asset_name:string +Etag:string fromOffset:int=-1 toOffset:int=-1", nullptr, DATA, 0, CallReply::Same, -1, "", true, false},
    {kOpUploadAsset, 0, "+asset_name:string +data:string override:bool=false only_this_client:bool=true", kUploadScope, CallReply::None},
    {kOpGetAssetHash, 0, "+asset_name:string", nullptr, CallReply::List, kMetadata},
    {kOpGetAssetSize, 0, "+asset_name:string", nullptr, CallReply::List, kMetadata},
    {kOpCreateCoupons, 0, "+data:string +length:uint +num:uint uses:uint=1", kUploadScope, TEXT},
    {kOpRedeemCoupon, 0, "+coupon_code:string", nullptr, DATA},
    {kOpGetAssetUrl, 0, "+asset_name:string", nullptr, TEXT},
    {kOpGetAssetETag, 0, "+asset_name:string", nullptr, TEXT},
};
// clang-format on

std::unique_ptr<BaseServiceManager> MakeCorla(const std::string& url, const std::string& clientId)
{
    return std::make_unique<Corla>(url, clientId);
}

int32_t OffsetOf(const Json::Value& args, const char* name)
{
    const Json::Value& value = json::Member(args, name);
    return value.isNull() ? -1 : json::AsInt(value, -1);
}

}  // namespace

std::string Corla::RangeText(int32_t fromOffset, int32_t toOffset)
{
    if (fromOffset < 0 && toOffset < 0)
        return "";
    std::string range = "bytes=";
    if (fromOffset >= 0)
        range += std::to_string(fromOffset);
    range += '-';
    if (toOffset >= 0 && toOffset >= fromOffset)
        range += std::to_string(toOffset);
    return range;
}

namespace
{

/// The keys under which the parameter forms keep the arguments that their rows read under another name. An upload
/// keeps a copy of its bytes as "data", so that the caller's buffer need not outlive the call.
constexpr QueuedKey kQueuedKeys[] = {
    {kOpGetAsset, "fromOffset", "from_offset"},     {kOpGetAsset, "toOffset", "to_offset"},
    {kOpUploadAsset, "_override", "override"},      {kOpCreateCoupons, "coupon_length", "length"},
    {kOpCreateCoupons, "number_of_coupons", "num"}, {kOpCreateCoupons, "coupon_uses", "uses"},
};

}  // namespace

Nimbar_Corla::Nimbar_Corla() : ServiceFrontEnd(kSlotAsset, "asset", &MakeCorla, kCalls, kQueuedKeys) {}

void Nimbar_Corla::PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest*)
{
    if (call.opcode == kOpGetAsset)
        args["range"] = Corla::RangeText(OffsetOf(args, "from_offset"), OffsetOf(args, "to_offset"));
    if (call.opcode == kOpGetAssetCheckEtag)
        args["range"] = Corla::RangeText(OffsetOf(args, "fromOffset"), OffsetOf(args, "toOffset"));
}

int32_t Nimbar_Corla::Execute(const CallRow& call, Json::Value args, const NimbarRequest* request,
                              ServiceManager::Reply& reply)
{
    if (call.opcode != kOpGetAssetETag)
        return ServiceFrontEnd::Execute(call, std::move(args), request, reply);
    ServiceManager* manager = GetManager();
    if (manager == nullptr)
        return result::kUnknownOperation;
    const int32_t code =
        manager->Send(*FindWireRow(kOpGetAssetETag), std::move(args), request, &reply, {"ETag", "Etag"});
    reply.body = reply.headers.count("ETag") != 0 ? reply.headers["ETag"] : reply.headers["Etag"];
    return code == kHttpFound ? result::kOk : code;
}

int32_t Nimbar_Corla::GetAsset(NimbarRequest& request)
{
    return RunRequest(kOpGetAsset, request);
}

int32_t Nimbar_Corla::GetAsset(const std::string& assetName, char** data, int32_t* size, int32_t fromOffset,
                               int32_t toOffset, bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpGetAsset, 0,
                   MakeArgs({{"asset_name", assetName}, {"fromOffset", fromOffset}, {"toOffset", toOffset}}),
                   {.data = data, .size = size}, async, callback, userData);
}

int32_t Nimbar_Corla::GetAssetCheckEtag(NimbarRequest& request)
{
    return RunRequest(kOpGetAssetCheckEtag, request);
}

int32_t Nimbar_Corla::UploadAsset(NimbarRequest& request)
{
    return RunRequest(kOpUploadAsset, request);
}

int32_t Nimbar_Corla::UploadAsset(int32_t accountType, const std::string& assetName, const char* data, int32_t size,
                                  bool override, bool onlyThisClient, bool async, AsyncRequestCallback callback,
                                  void* userData)
{
    const std::string bytes = data != nullptr && size > 0 ? std::string(data, static_cast<size_t>(size)) : "";
    return RunCall(kOpUploadAsset, accountType,
                   MakeArgs({{"asset_name", assetName},
                             {"data", bytes},
                             {"_override", override},
                             {"only_this_client", onlyThisClient}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Corla::GetAssetHash(NimbarRequest& request)
{
    return RunRequest(kOpGetAssetHash, request);
}

int32_t Nimbar_Corla::GetAssetHash(const std::string& assetName, List* list, bool async, AsyncRequestCallback callback,
                                   void* userData)
{
    return RunCall(kOpGetAssetHash, 0, MakeArgs({{"asset_name", assetName}}), {list}, async, callback, userData);
}

int32_t Nimbar_Corla::GetAssetSize(NimbarRequest& request)
{
    return RunRequest(kOpGetAssetSize, request);
}

int32_t Nimbar_Corla::GetAssetSize(const std::string& assetName, List* list, bool async, AsyncRequestCallback callback,
                                   void* userData)
{
    return RunCall(kOpGetAssetSize, 0, MakeArgs({{"asset_name", assetName}}), {list}, async, callback, userData);
}

int32_t Nimbar_Corla::CreateCoupons(NimbarRequest& request)
{
    return RunRequest(kOpCreateCoupons, request);
}

int32_t Nimbar_Corla::CreateCoupons(int32_t accountType, const std::string& data, std::string* reply, uint32_t length,
                                    uint32_t count, uint32_t uses, bool async, AsyncRequestCallback callback,
                                    void* userData)
{
    return RunCall(
        kOpCreateCoupons, accountType,
        MakeArgs({{"data", data}, {"coupon_length", length}, {"number_of_coupons", count}, {"coupon_uses", uses}}),
        {.text = reply}, async, callback, userData);
}

int32_t Nimbar_Corla::RedeemCoupon(NimbarRequest& request)
{
    return RunRequest(kOpRedeemCoupon, request);
}

int32_t Nimbar_Corla::RedeemCoupon(const std::string& couponCode, char** data, int32_t* size, bool async,
                                   AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpRedeemCoupon, 0, MakeArgs({{"coupon_code", couponCode}}), {.data = data, .size = size}, async,
                   callback, userData);
}

int32_t Nimbar_Corla::GetAssetUrl(NimbarRequest& request)
{
    return RunRequest(kOpGetAssetUrl, request);
}

int32_t Nimbar_Corla::GetAssetUrl(const std::string& assetName, std::string* url, bool async,
                                  AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpGetAssetUrl, 0, MakeArgs({{"asset_name", assetName}}), {.text = url}, async, callback, userData);
}

int32_t Nimbar_Corla::GetAssetETag(NimbarRequest& request)
{
    return RunRequest(kOpGetAssetETag, request);
}

int32_t Nimbar_Corla::GetAssetETag(const std::string& assetName, std::string* etag, bool async,
                                   AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpGetAssetETag, 0, MakeArgs({{"asset_name", assetName}}), {.text = etag}, async, callback,
                   userData);
}

}  // namespace nimbar
