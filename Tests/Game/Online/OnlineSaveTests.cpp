#include "Game/Online/OnlineTest.h"

#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Base64.h"

namespace
{

std::vector<uint8_t> DeviceSaveBytes()
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(IOManager::ReadFile(ProfileSaveManager::GetSaveFilePath(ProfileSaveManager::kDeviceSlot), bytes));
    return bytes;
}

/// The storage item as the service keeps it.
std::string SaveItem(const std::vector<uint8_t>& bytes, int64_t declaredSize)
{
    std::string text;
    EXPECT_TRUE(cvwebtools::Base64Encode(bytes.data(), bytes.size(), text));
    Json::Value item(Json::objectValue);
    item["data_size"] = static_cast<Json::Int64>(declaredSize);
    item["actual_data"] = text;
    return cvwebtools::json::Write(item);
}

}  // namespace

TEST(OnlineSave, DecodesOnlyByTheTextsOwnSize)
{
    const std::string text = "AAECAwQ=";  // bytes 0 1 2 3 4
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(DecodeOnlineSave(text, 5, bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 2, 3, 4}));
    const struct
    {
        std::string text;
        int32_t size;
    } refused[] = {{text, 4}, {text, 1 << 30}, {text, -1}, {"", 0}, {"AAE", 2}, {"AA*CAwQ=", 5}, {"AAECAw\nQ=", 5}};
    for (const auto& [bad, size] : refused)
        EXPECT_FALSE(DecodeOnlineSave(bad, size, bytes)) << bad << " " << size;
}

class OnlineSaveTest : public OnlineTest
{
protected:
    OnlineSaveTest()
    {
        Profile().SetTutorialDone(TutorialStep::FirstUpgradeDone, true);
        LogIn();
    }

    /// A save of this device with that upload stamp and that many cars, as bytes.
    std::vector<uint8_t> MakeSave(uint32_t saveSent, uint32_t cars)
    {
        Profile().online.SaveSent = saveSent;
        Profile().cars.clear();
        for (int32_t id = 1; id <= static_cast<int32_t>(cars); ++id)
        {
            Profile().cars[id].i = static_cast<uint32_t>(id);
            Profile().cars[id].St = true;
        }
        EXPECT_TRUE(Saves().SaveCurrentProfile());
        return DeviceSaveBytes();
    }

    void Download(const std::string& item)
    {
        OnlineReply reply = Reply();
        reply.text = item;
        ASSERT_TRUE(client->Finish(OnlineOp::kReadItem, reply));
        Frame();
    }
};

TEST_F(OnlineSaveTest, SameUploadStampMeansNoConflictAndTheDeviceSaveGoesUp)
{
    const std::vector<uint8_t> save = MakeSave(777, 3);
    Download(SaveItem(save, static_cast<int64_t>(save.size())));
    EXPECT_FALSE(Online().isSaveConflictPending());

    Frame();
    const Json::Value upload = client->PendingParams(OnlineOp::kStoreItem);
    ASSERT_TRUE(upload.isObject());
    EXPECT_EQ(upload["visibility"].asString(), "private");
    EXPECT_EQ(upload["key"].asString(), "save_data");
    Json::Value item;
    ASSERT_TRUE(cvwebtools::json::Parse(upload["data"].asString(), item));
    std::vector<uint8_t> sent;
    ASSERT_TRUE(DecodeOnlineSave(item["actual_data"].asString(), item["data_size"].asInt(), sent));
    EXPECT_EQ(sent, DeviceSaveBytes()) << "the upload is the file as it is after the stamp was written";
}

TEST_F(OnlineSaveTest, TakingTheOtherDevicesSaveMakesTheFileEqualToIt)
{
    const std::vector<uint8_t> other = MakeSave(100, 4);
    MakeSave(200, 1);
    screens.inMenus = false;  // racing: the dialog waits
    Download(SaveItem(other, static_cast<int64_t>(other.size())));
    ASSERT_TRUE(Online().isSaveConflictPending());
    EXPECT_TRUE(screens.shown.empty());

    screens.inMenus = true;
    Frame();
    ASSERT_EQ(screens.shown.size(), 1u);
    EXPECT_NE(screens.shown[0].find(" 4"), std::string::npos) << "the other device's cars: " << screens.shown[0];
    EXPECT_FALSE(Online().isSaveConflictPending());

    Online().writeLoginSave();
    EXPECT_EQ(DeviceSaveBytes(), other);
    EXPECT_EQ(Profile().online.SaveSent, 100u);
    EXPECT_EQ(Profile().GetOwnedCarCount(), 4);
}

TEST_F(OnlineSaveTest, KeepingTheDeviceSaveUploadsIt)
{
    const std::vector<uint8_t> other = MakeSave(100, 4);
    const std::vector<uint8_t> mine = MakeSave(200, 1);
    Download(SaveItem(other, static_cast<int64_t>(other.size())));
    Online().requestImmediateSync();
    Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kStoreItem), 1u);
    EXPECT_EQ(Profile().GetOwnedCarCount(), 1);
}

TEST_F(OnlineSaveTest, ADamagedDownloadLeavesTheDeviceSaveAndCountsAsNone)
{
    std::vector<uint8_t> damaged = MakeSave(100, 4);
    damaged[damaged.size() / 2] ^= 0x5A;
    const std::vector<uint8_t> mine = MakeSave(200, 1);
    for (const std::string& item :
         {SaveItem(damaged, static_cast<int64_t>(damaged.size())), SaveItem(mine, 1 << 30), std::string("{\"x\":")})
    {
        Online().requestOnlineSave("me");
        Download(item);
        EXPECT_FALSE(Online().isSaveConflictPending()) << item.substr(0, 40);
        EXPECT_EQ(DeviceSaveBytes(), mine);
    }
    Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kStoreItem), 0u) << "no upload before the countdown";
}

TEST_F(OnlineSaveTest, FourFailedReadsFailTheLogInWithError5)
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        ASSERT_TRUE(client->Finish(OnlineOp::kReadItem, 500)) << attempt;
        Frame();
    }
    EXPECT_EQ(client->PendingCount(OnlineOp::kReadItem), 0u);
    EXPECT_EQ(Online().getLoginState(), COnlineManager::LoginState::Failed);
    EXPECT_THAT(Online().getNetworkErrors(), testing::ElementsAre(COnlineManager::ENetworkError::OnlineSave));
}
