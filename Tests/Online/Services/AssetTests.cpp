#include "ServicesTest.h"

#include "nimbar/assets/Nimbar_Corla.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/OpCodes.h"

#include <cstdlib>

namespace
{

using test::kDevice;

constexpr int32_t kNotModified = 304;
constexpr int32_t kPartialContent = 206;

/// 1 KiB that holds every byte value, zero among them.
std::string AssetBytes()
{
    std::string bytes(1024, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7) & 0xFF);
    return bytes;
}

class AssetTest : public test::ServicesTest
{
protected:
    nimbar::Nimbar_Corla& Assets() { return Front<nimbar::Nimbar_Corla>(nimbar::kSlotAsset); }

    /// The result and the bytes of a download of `from` to `to`.
    std::pair<int32_t, std::string> Download(int32_t from, int32_t to)
    {
        char* data = nullptr;
        int32_t size = 0;
        const int32_t code = Assets().GetAsset("track.bin", &data, &size, from, to, false, nullptr, nullptr);
        std::string bytes = data != nullptr ? std::string(data, static_cast<size_t>(size)) : "";
        std::free(data);
        return {code, bytes};
    }
};

TEST_F(AssetTest, AnswersAnUnchangedTagWith304AndResumesACutDownloadWithARange)
{
    const std::string asset = AssetBytes();
    ASSERT_EQ(Assets().UploadAsset(kDevice, "track.bin", asset.data(), static_cast<int32_t>(asset.size()), true, true,
                                   false, nullptr, nullptr),
              0);
    std::string etag;
    ASSERT_EQ(Assets().GetAssetETag("track.bin", &etag, false, nullptr, nullptr), 0);
    ASSERT_FALSE(etag.empty());

    const size_t start = Logged();
    EXPECT_EQ(Download(-1, -1), (std::pair<int32_t, std::string>{0, asset}));

    nimbar::NimbarRequest unchanged;
    unchanged["asset_name"] = "track.bin";
    unchanged["Etag"] = etag;
    EXPECT_EQ(Assets().GetAssetCheckEtag(unchanged), kNotModified);
    const void* data = nullptr;
    uint32_t size = 1;
    EXPECT_EQ(unchanged.GetResponseData(data, size), 0);
    EXPECT_EQ(size, 0u);

    const int32_t half = static_cast<int32_t>(asset.size() / 2);
    const auto [firstCode, first] = Download(0, half - 1);
    const auto [restCode, rest] = Download(half, -1);
    EXPECT_EQ(firstCode, kPartialContent);
    EXPECT_EQ(restCode, kPartialContent);
    EXPECT_EQ(first + rest, asset);

    const std::vector<test::LoggedRequest> sent = ServiceRequestsSince(start);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].headers.count("Range"), 0u) << "a whole download asks for no range";
    EXPECT_EQ(sent[1].headers.at("If-None-Match"), etag);
    EXPECT_EQ(sent[2].headers.at("Range"), "bytes=0-511");
    EXPECT_EQ(sent[3].headers.at("Range"), "bytes=512-");
}

TEST_F(AssetTest, AnswersAMissingAssetWith404)
{
    std::string etag = "untouched";
    EXPECT_EQ(Assets().GetAssetETag("nothing.bin", &etag, false, nullptr, nullptr), 404);
    EXPECT_EQ(etag, "");
    char* data = nullptr;
    int32_t size = -1;
    EXPECT_EQ(Assets().GetAsset("nothing.bin", &data, &size, -1, -1, false, nullptr, nullptr), 404);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, static_cast<size_t>(size)), "404");
    std::free(data);
}

}  // namespace
