// The crew friends' pictures, fetched from the reference service's picture addresses into their avatar files.

#include "Game/Online/SocialTest.h"
#include "Online/SocialNetwork.h"
#include "Online/Support/ReferenceService.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Json.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace
{

/// Two users of the network's stand-in, whose pictures it serves; answers their ids, one a line.
std::vector<std::string> AddUsers(const test::ReferenceService& service)
{
    // A separate Python process adds the users to the state file that the service uses. It prints
    // Ben's id first and Cara's second, and the test relies on that order when it builds their
    // picture addresses.
    const std::string command =
        "/usr/bin/python3 -c \"import sys; sys.path.insert(0, '" + std::string(SPEEDHALL_SOURCE_DIR) +
        "'); from Service import facebook, state; s = "
        "state.State('" +
        service.StateFile().string() +
        "'); print(facebook.add_user(s, 'Ben Hart')); print(facebook.add_user(s, 'Cara Diaz'))\"";
    std::string output;
    // If the process can't be started the output stays empty, the list has no ids, and the
    // caller's check for two of them fails.
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (const size_t got = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, got);
        pclose(pipe);
    }
    std::vector<std::string> ids;
    // Only text closed by a newline counts as an id: "12\n34\n" gives "12" and "34", while a last
    // piece without its newline is dropped.
    for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        ids.push_back(output.substr(start, end - start));
    return ids;
}

class SocialAvatars : public socialtest::SocialTest
{
protected:
    SocialAvatars() { service.ExportSettings(); }

    /// Frames until the pass has ended.
    void RunPass()
    {
        social.startAvatarDownloads();
        // The downloads need real time, which the sleep gives them. The bound of 3000 frames ends
        // a pass that hangs, and the check after the loop then reports it.
        for (int frame = 0; frame < 3000 && social.isAvatarDownloadActive(); ++frame)
        {
            social.update(33);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(social.isAvatarDownloadActive());
    }

    // Counts over the service's whole log, so the numbers expected in a test add up from pass to
    // pass: 1, 1, 2, 3.
    size_t PictureRequests() const
    {
        const std::vector<test::LoggedRequest> requests = service.Requests();
        return static_cast<size_t>(std::ranges::count_if(requests, [](const test::LoggedRequest& r) {
            return r.path.find("/facebook/picture/") != std::string::npos;
        }));
    }

    test::ReferenceService service;
};

TEST_F(SocialAvatars, EachChangedPictureIsFetchedOnceAndOnlyOverHttps)
{
    const std::vector<std::string> ids = AddUsers(service);
    ASSERT_EQ(ids.size(), 2U);
    const std::string base = service.FacebookUrl() + "/picture/";
    const std::string ben = base + ids[0] + ".png";
    social.addCrewPlayer({"Ben", ben, "facebook:11", 5});
    social.addCrewPlayer({"Cara", "http" + base.substr(5) + ids[1] + ".png", "facebook:12", 4});
    social.addCrewPlayer({"Dan", "", "facebook:13", 3});
    RunPass();
    // The bots keep their textures; only Ben's https picture is fetched.
    EXPECT_EQ(PictureRequests(), 1U);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(IOManager::ReadFile(GetAvatarFilePath("facebook:11"), bytes));
    ASSERT_GE(bytes.size(), 4U);
    // A PNG file starts with the byte 0x89 followed by the letters "PNG", hence the slice from 1
    // to 4.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    EXPECT_FALSE(IOManager::FileExists(GetAvatarFilePath("facebook:12")));
    EXPECT_EQ(cvwebtools::json::AsString(cvwebtools::json::Member(social.getAvatarUrlCache(), "facebook:11")), ben);

    // The cache file lasts: after a restart of the manager nothing unchanged is fetched again.
    social.loadAvatarUrlCache();
    RunPass();
    EXPECT_EQ(PictureRequests(), 1U);

    // A new address, or a missing file, is fetched again.
    social.addCrewPlayer({"Ben", ben + "?v=2", "facebook:11", 5});
    RunPass();
    EXPECT_EQ(PictureRequests(), 2U);
    // Here the address still matches the cached one, so the missing file is the only reason for
    // the third fetch.
    std::filesystem::remove(GetAvatarFilePath("facebook:11"));
    RunPass();
    EXPECT_EQ(PictureRequests(), 3U);
}

TEST_F(SocialAvatars, ADamagedCacheFileIsIgnored)
{
    const std::string path = GetDocumentFilePath("avatars_urls_info.json");
    const std::vector<uint8_t> damaged = {0xFF, 0xFF, 0xFF, 0x7F, '{'};
    ASSERT_TRUE(IOManager::ReplaceFile(path, damaged));
    social.loadAvatarUrlCache();
    EXPECT_TRUE(social.getAvatarUrlCache().isNull());
    // Unlike the lone `{` above, `{}` is a complete JSON object, so a null cache here shows that
    // the bytes before the text count too.
    const std::vector<uint8_t> shortText = {9, 0, 0, 0, '{', '}'};
    ASSERT_TRUE(IOManager::ReplaceFile(path, shortText));
    social.loadAvatarUrlCache();
    EXPECT_TRUE(social.getAvatarUrlCache().isNull());
}

}  // namespace
