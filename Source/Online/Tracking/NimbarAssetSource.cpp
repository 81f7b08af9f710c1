/*
 * Starts asset and etag requests at the online-services client and hands each answer to the
 * caller's callback. RequestEtag and RequestAsset both go through Start, which puts the callback
 * in a heap object; Completed takes that object back from the request's user data and calls it. A
 * zero return means that the answer comes through the callback, another code that the request did
 * not start.
 */
#include "Online/Tracking/NimbarAssetSource.h"

#include "nimbar/assets/Nimbar_Corla.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"

#include <memory>

namespace
{

/// What the request's completion hands the answer to; owned by the request until it completes.
struct Pending
{
    GO::AssetSource::Done done;
};

void Completed(nimbar::NimbarRequest& request)
{
    // Taking ownership first frees the object when this function ends, after done has run.
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(request.GetUserData()));
    std::string text;
    const int32_t result = request.GetResponseCode();
    // On failure done gets the code and an empty text.
    if (result == 0)
        request.GetResponseString(text);
    pending->done(result, std::move(text));
}

nimbar::Nimbar_Corla* Assets()
{
    nimbar::Nimbar* facade = nimbar::Nimbar::IsInitialized() ? nimbar::Nimbar::FindInstance() : nullptr;
    // A front end of another type gives null too, so Start then answers kNotInitialized.
    return facade ? dynamic_cast<nimbar::Nimbar_Corla*>(facade->GetFrontEnd(nimbar::kSlotAsset)) : nullptr;
}

}  // namespace

bool NimbarAssetSource::IsReady()
{
    return Assets() != nullptr;
}

int32_t NimbarAssetSource::RequestEtag(const std::string& assetName, Done done)
{
    return Start(assetName, true, std::move(done));
}

int32_t NimbarAssetSource::RequestAsset(const std::string& assetName, Done done)
{
    return Start(assetName, false, std::move(done));
}

int32_t NimbarAssetSource::Start(const std::string& assetName, bool etag, Done done)
{
    nimbar::Nimbar_Corla* assets = Assets();
    if (!assets)
        return nimbar::result::kNotInitialized;
    auto pending = std::make_unique<Pending>(Pending{std::move(done)});
    nimbar::NimbarRequest request;
    request.SetCallback(&Completed, pending.get());
    request["asset_name"] = assetName;
    const int32_t started = etag ? assets->GetAssetETag(request) : assets->GetAsset(request);
    if (started == 0)
        pending.release();  // the completion owns it now
    return started;
}
