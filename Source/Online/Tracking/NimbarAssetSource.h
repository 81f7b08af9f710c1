#pragma once

#include "GameOptions/GameOptions.h"

/// The device profile's asset requests over the online-services client's asset service.
class NimbarAssetSource final : public GO::AssetSource
{
public:
    bool IsReady() override;
    int32_t RequestEtag(const std::string& assetName, Done done) override;
    int32_t RequestAsset(const std::string& assetName, Done done) override;

private:
    static int32_t Start(const std::string& assetName, bool etag, Done done);
};
