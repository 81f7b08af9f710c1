/*
 * Plays the exchange of the save file with the online storage against a scripted client, then the
 * linking of another account, which builds on that exchange. MakeSave() writes the device's file
 * and returns its bytes, SaveItem() wraps bytes as a stored item, and Download() answers the read
 * that the log-in left waiting. A reply takes effect in two steps: Finish() hands it over and
 * Frame() lets the manager act on it, so results are checked after a Frame().
 */
#include "Game/Online/OnlineTest.h"

#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Base64.h"

namespace
{

// Reads the file and not the profile in memory, so comparisons show what was really written.
// EXPECT is used because gtest's ASSERT cannot leave a function that returns a value.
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
    // Kept apart from the real length, so a test can declare a size that does not fit the bytes.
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
    // The good text has 8 characters, one of them padding, so it holds 2 * 3 - 1 = 5 bytes; sizes
    // 4, 1 << 30 and -1 contradict that. Empty text is refused even with size 0. AAE has bits for
    // the 2 bytes declared, but its length is no multiple of four. The last two hold a character
    // outside the Base64 alphabet, a star and a line break.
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
    // LogIn() ends with the read of the online save unanswered, which Download() relies on.
    OnlineSaveTest()
    {
        Profile().SetTutorialDone(TutorialStep::FirstUpgradeDone, true);
        LogIn();
    }

    /// A save of this device with that upload stamp and that many cars, as bytes.
    std::vector<uint8_t> MakeSave(uint32_t saveSent, uint32_t cars)
    {
        Profile().online.SaveSent = saveSent;
        // Emptied first, so a second call in a test leaves exactly the cars asked for: after
        // MakeSave(100, 4), MakeSave(200, 1) leaves one.
        Profile().cars.clear();
        for (int32_t id = 1; id <= static_cast<int32_t>(cars); ++id)
        {
            Profile().cars[id].i = static_cast<uint32_t>(id);
            Profile().cars[id].St = true;
        }
        // Overwrites the device's file, so the last call decides what the device holds; an earlier
        // save remains only in the returned bytes.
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
    // Decoded with the size that the item itself declares, so a data_size that does not fit the
    // text fails here.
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
    // The leading space keeps a longer number that ends in 4, such as 14, from matching.
    EXPECT_NE(screens.shown[0].find(" 4"), std::string::npos) << "the other device's cars: " << screens.shown[0];
    // Showing the dialog clears the pending flag, before the player has answered.
    EXPECT_FALSE(Online().isSaveConflictPending());

    // Takes the downloaded save: the file goes from stamp 200 with 1 car to stamp 100 with 4, and
    // the profile in memory follows.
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
    // The answer that keeps the device's save: the next update sends it up, and the 4 downloaded
    // cars do not reach the profile.
    Online().requestImmediateSync();
    Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kStoreItem), 1u);
    EXPECT_EQ(Profile().GetOwnedCarCount(), 1);
}

TEST_F(OnlineSaveTest, ADamagedDownloadLeavesTheDeviceSaveAndCountsAsNone)
{
    std::vector<uint8_t> damaged = MakeSave(100, 4);
    // XOR with a non-zero value is sure to change the byte. The length stays the same, so Base64
    // and data_size still agree and the damage lies in the save's content alone.
    damaged[damaged.size() / 2] ^= 0x5A;
    const std::vector<uint8_t> mine = MakeSave(200, 1);
    for (const std::string& item :
         {SaveItem(damaged, static_cast<int64_t>(damaged.size())), SaveItem(mine, 1 << 30), std::string("{\"x\":")})
    {
        // Download() uses up a waiting read, so each round asks for one of its own.
        Online().requestOnlineSave("me");
        Download(item);
        EXPECT_FALSE(Online().isSaveConflictPending()) << item.substr(0, 40);
        EXPECT_EQ(DeviceSaveBytes(), mine);
    }
    Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kStoreItem), 0u) << "no upload before the countdown";
}

// The first read and three retries make four attempts. Each Frame() has to put the next read in
// place, or the following Finish() fails; after the fourth none is waiting and the error is listed
// once.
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

/// A Facebook account that the player has just logged in to, waiting to be linked.
class AccountLinkTest : public OnlineSaveTest
{
protected:
    AccountLinkTest()
    {
        // A value of 1 leaves the bare code: 0x120006 with 1 is noted as 0x120006, with 0 as
        // 0x120005, so a wrong value fails the comparison too.
        Online().setListener([this](int32_t code, int32_t value) { told.push_back(code + value - 1); });
        Online().setPendingLink(2, "fb1", "facebook:fb1", "fb-secret");
        // The log-in's own requests are not the links'.
        while (client->Finish(OnlineOp::kReadItem, OnlineResult::kNotFound) ||
               client->Finish(OnlineOp::kLoadMyProfile, OnlineResult::kNotFound))
            Frame();
    }

    /// Signs in to the pending account as the player confirms, and answers the read of its save.
    void ConfirmWithSave(OnlineReply read)
    {
        // The log-in must be answered before the read of the save exists, so the two replies
        // cannot change places.
        Online().confirmPendingLink();
        const Json::Value login = client->PendingParams(OnlineOp::kLogin);
        EXPECT_EQ(login["credential_type"].asInt(), 0) << "the network account's own log-in";
        EXPECT_EQ(login["username"].asString(), "fb1");
        ASSERT_EQ(client->PendingCount(OnlineOp::kReadItem), 0u) << "nothing is read before its token is there";
        ASSERT_TRUE(client->Finish(OnlineOp::kLogin, 0));
        Frame();
        const Json::Value params = client->PendingParams(OnlineOp::kReadItem);
        EXPECT_EQ(params["credential"].asString(), "facebook:fb1");
        EXPECT_EQ(params["accountType"].asInt(), 0) << "read with the other account's token";
        ASSERT_TRUE(client->Finish(OnlineOp::kReadItem, std::move(read)));
        Frame();
    }

    std::vector<int32_t> told;
};

TEST_F(AccountLinkTest, PlayingTheLinkedAccountsSaveRelinksThePreviousAccountAndLoadsThatSave)
{
    const std::vector<uint8_t> theirs = MakeSave(300, 5);
    MakeSave(400, 1);
    OnlineReply read = Reply();
    read.text = SaveItem(theirs, static_cast<int64_t>(theirs.size()));
    ConfirmWithSave(std::move(read));
    EXPECT_THAT(told, testing::ElementsAre(0x120000, 0x120006));

    Online().loginWithPendingNetwork();
    ASSERT_TRUE(client->Finish(OnlineOp::kLogin, 0));
    Frame();
    // The link runs from the old account to the new one: u1, known from the log-in's credentials,
    // goes with type 16 and is linked to type 0. An account without a save is linked the other way
    // round.
    const Json::Value link = client->PendingParams(OnlineOp::kAddCredential);
    EXPECT_EQ(link["username"].asString(), "u1") << "the previous, anonymous account";
    EXPECT_EQ(link["credential_type"].asInt(), 16);
    EXPECT_EQ(link["credentialsToLinkTo"].asInt(), 0);
    EXPECT_EQ(link["if_exists"].asString(), "relink");
    ASSERT_TRUE(client->Finish(OnlineOp::kAddCredential, 0));
    Frame();
    EXPECT_EQ(told.back(), 0x120010);

    // The menus answer the relink by taking the account's save.
    client->ClearHistory();
    // The history was emptied just before, so the last check sees only requests that follow this
    // call.
    Online().writeOnlineSave();
    EXPECT_EQ(DeviceSaveBytes(), theirs);
    EXPECT_EQ(Profile().GetOwnedCarCount(), 5);
    EXPECT_EQ(client->logouts, 1);
    EXPECT_FALSE(client->History().empty()) << "the services start again";
}

TEST_F(AccountLinkTest, AnAccountWithoutSaveIsLinkedAtOnceAndBecomesTheOwn)
{
    // With no save there is nothing to choose between, so the link request follows without
    // loginWithPendingNetwork().
    ConfirmWithSave(Reply(OnlineResult::kNotFound));
    const Json::Value link = client->PendingParams(OnlineOp::kAddCredential);
    EXPECT_EQ(link["username"].asString(), "fb1");
    EXPECT_EQ(link["password"].asString(), "fb-secret");
    EXPECT_EQ(link["credential_type"].asInt(), 0);
    EXPECT_EQ(link["credentialsToLinkTo"].asInt(), 16);
    ASSERT_TRUE(client->Finish(OnlineOp::kAddCredential, 0));
    Frame();
    EXPECT_TRUE(Online().isOwnCredential("facebook:fb1"));
}

TEST_F(AccountLinkTest, AFailedLinkIsTriedThreeTimesInARun)
{
    // Replaces the Facebook link that the constructor left pending. The id holds a colon itself,
    // so a name cut at the wrong place, such as 1, would show below.
    Online().setPendingLink(1, "G:1", "gamecenter:G:1", "gc-secret");
    Online().linkPendingNetwork();
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const Json::Value link = client->PendingParams(OnlineOp::kAddCredential);
        EXPECT_EQ(link["username"].asString(), "G:1") << "Game Center links its whole credential";
        EXPECT_EQ(link["password"].asString(), "");
        ASSERT_TRUE(client->Finish(OnlineOp::kAddCredential, 500));
        Frame();
    }
    EXPECT_EQ(client->PendingCount(OnlineOp::kAddCredential), 0u);
    EXPECT_EQ(told.back(), 0x12000E);

    // The retries were used up above and a new call does not renew them, so one failure now ends
    // it.
    Online().linkPendingNetwork();
    ASSERT_TRUE(client->Finish(OnlineOp::kAddCredential, 500));
    Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kAddCredential), 0u) << "no retry is left in this run";
}

// A Game Center link keeps its server time and the linked id in the profile, and the save reads them back.
TEST_F(AccountLinkTest, AGameCenterLinkKeepsItsTimeAndIdInTheSave)
{
    Online().setPendingLink(1, "G:1", "gamecenter:G:1", "gc-secret");
    Online().linkPendingNetwork();
    ASSERT_TRUE(client->Finish(OnlineOp::kAddCredential, 0));
    Frame();
    const uint32_t linked = Online().getServerTime();
    // Rules out zero, with which the comparisons below could pass without a time having been
    // stored.
    ASSERT_GT(linked, 0u);
    EXPECT_EQ(Profile().online.GCLinkTime, linked);
    EXPECT_EQ(Profile().gameCenter, "G:1");

    ProfileSaveManager& saves = ProfileSaveManager::GetInstance();
    ASSERT_TRUE(saves.SaveCurrentProfile());
    // Makes SelectSlot() load the slot from the file again; otherwise the checks could pass on the
    // values still in memory.
    saves.MarkSlotUnloaded(ProfileSaveManager::kDeviceSlot);
    saves.SelectSlot(ProfileSaveManager::kDeviceSlot);
    EXPECT_EQ(Profile().online.GCLinkTime, linked);
    EXPECT_EQ(Profile().gameCenter, "G:1");
}

TEST_F(AccountLinkTest, AConnectedNetworkCountsAsLoggedInAndSignsItsAccountIn)
{
    EXPECT_FALSE(Online().isLoggedInToAnyNetwork());
    Online().setConnectedToSns(2);
    EXPECT_TRUE(Online().isLoggedInToAnyNetwork());
    // A flag and not the network's number: connecting network 2 stores 1.
    EXPECT_EQ(Profile().profile["_is_connected_to_sns"].asInt(), 1);
    EXPECT_EQ(client->PendingParams(OnlineOp::kLogin)["username"].asString(), "fb1");
}
