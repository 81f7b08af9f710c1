#include "ServicesTest.h"

#include "nimbar/assets/Nimbar_Corla.h"
#include "nimbar/auth/Nimbar_Kestrin.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/leaderboards/Nimbar_Zenthor.h"
#include "nimbar/lobby/Nimbar_Skelda.h"
#include "nimbar/messaging/Nimbar_Pellin.h"
#include "nimbar/social/Nimbar_Tarrow.h"
#include "nimbar/storage/Nimbar_Dorvane.h"
#include "nimbar/storage/UserProfile.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace
{

using List = std::vector<nimbar::BaseJSONServiceResponse>;
using nimbar::Nimbar;
using test::kDevice;

constexpr int kThreads = 8;
constexpr int kInbox = 2;

/// How often each queued call's completion ran, by tag, and with which result.
struct Completions
{
    std::mutex mutex;
    std::map<intptr_t, std::vector<int32_t>> byTag;

    static void Record(int32_t, const std::string&, int32_t code, void* user);
};

Completions* g_completions = nullptr;

void Completions::Record(int32_t, const std::string&, int32_t code, void* user)
{
    const std::lock_guard lock(g_completions->mutex);
    g_completions->byTag[reinterpret_cast<intptr_t>(user)].push_back(code);
}

/// One round of synchronous calls of every service by one thread; each answers as the service does.
void CallEveryService(int thread)
{
    const std::string key = "item_" + std::to_string(thread);
    auto& storage = dynamic_cast<nimbar::Nimbar_Dorvane&>(*Nimbar::GetInstance()->GetFrontEnd(nimbar::kSlotStorage));
    auto& boards = dynamic_cast<nimbar::Nimbar_Zenthor&>(*Nimbar::GetInstance()->GetFrontEnd(nimbar::kSlotLeaderboard));
    auto& messages = dynamic_cast<nimbar::Nimbar_Pellin&>(*Nimbar::GetInstance()->GetFrontEnd(nimbar::kSlotMessage));
    auto& social = dynamic_cast<nimbar::Nimbar_Tarrow&>(*Nimbar::GetInstance()->GetFrontEnd(nimbar::kSlotSocial));
    auto& assets = dynamic_cast<nimbar::Nimbar_Corla&>(*Nimbar::GetInstance()->GetFrontEnd(nimbar::kSlotAsset));
    auto& lobby = dynamic_cast<nimbar::Nimbar_Skelda&>(*Nimbar::GetInstance()->GetFrontEnd(nimbar::kSlotMatchmaker));
    auto& auth = dynamic_cast<nimbar::Nimbar_Kestrin&>(*Nimbar::GetInstance()->GetFrontEnd(nimbar::kSlotAuth));

    EXPECT_EQ(storage.SetData(key, "v", kDevice, kDevice, "me", 0, false, nullptr, nullptr), 0);
    char* data = nullptr;
    int32_t size = 0;
    EXPECT_EQ(storage.GetDataForCredential(key, &data, &size, kDevice, kDevice, "me", false, nullptr, nullptr), 0);
    EXPECT_EQ(std::string(data != nullptr ? data : "", static_cast<size_t>(size)), "v");
    std::free(data);
    EXPECT_EQ(boards.PostEntry(kDevice, "threads", "T", thread, false, "", "", "", nullptr, false, nullptr, nullptr),
              0);
    List list;
    EXPECT_EQ(boards.RetriveTopOfLeaderboard(kDevice, "threads", &list, false, 0, 5, false, nullptr, nullptr), 0);
    EXPECT_EQ(messages.RetrieveMessages(kDevice, kInbox, &list, false, false, nullptr, nullptr), 0);
    EXPECT_EQ(social.GetWall(kDevice, &list, 0, "me", "", "", false, nullptr, nullptr), 0);
    std::string etag;
    EXPECT_EQ(assets.GetAssetETag("none.bin", &etag, false, nullptr, nullptr), 404);
    EXPECT_EQ(lobby.FindRooms(&list, {}, false, nullptr, nullptr), 0);
    EXPECT_FALSE(auth.GetCurrentToken(kDevice).empty());
}

class ThreadTest : public test::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        g_completions = &m_completions;
    }
    void TearDown() override
    {
        ServicesTest::TearDown();
        g_completions = nullptr;
    }

    Completions m_completions;
};

TEST_F(ThreadTest, EightThreadsCallEveryServiceAtOnce)
{
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back([thread] { CallEveryService(thread); });
    for (std::thread& thread : threads)
        thread.join();
}

TEST_F(ThreadTest, AShutdownMidRequestCompletesEveryQueuedCallOnce)
{
    auto& storage = Front<nimbar::Nimbar_Dorvane>(nimbar::kSlotStorage);
    auto& boards = Front<nimbar::Nimbar_Zenthor>(nimbar::kSlotLeaderboard);
    auto& social = Front<nimbar::Nimbar_Tarrow>(nimbar::kSlotSocial);
    auto& messages = Front<nimbar::Nimbar_Pellin>(nimbar::kSlotMessage);
    std::vector<List> lists(kThreads * 4);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread] {
            void* const tag = reinterpret_cast<void*>(static_cast<intptr_t>(thread * 4));
            const auto next = [tag](int step) {
                return reinterpret_cast<void*>(reinterpret_cast<intptr_t>(tag) + step);
            };
            EXPECT_EQ(storage.SetData("queued", "v", kDevice, kDevice, "me", 1, true, &Completions::Record, next(0)),
                      0);
            EXPECT_EQ(boards.RetriveTopOfLeaderboard(kDevice, "threads", &lists[thread * 4 + 1], false, 0, 5, true,
                                                     &Completions::Record, next(1)),
                      0);
            EXPECT_EQ(
                social.GetWall(kDevice, &lists[thread * 4 + 2], 0, "me", "", "", true, &Completions::Record, next(2)),
                0);
            EXPECT_EQ(messages.RetrieveMessages(kDevice, kInbox, &lists[thread * 4 + 3], false, true,
                                                &Completions::Record, next(3)),
                      0);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(nimbar::UserProfile::GetInstance()->Initialize(kDevice, true, &Completions::Record,
                                                             reinterpret_cast<void*>(intptr_t{kThreads * 4})),
              0);

    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // some of them run now, the others wait
    nimbar::UserProfile::DestroyInstance();
    EXPECT_EQ(Nimbar::DestroyInstance(), 1);

    const std::lock_guard lock(m_completions.mutex);
    EXPECT_EQ(m_completions.byTag.size(), static_cast<size_t>(kThreads * 4 + 1));
    for (const auto& [tag, codes] : m_completions.byTag)
    {
        ASSERT_EQ(codes.size(), 1u) << "call " << tag;
        EXPECT_TRUE(codes[0] == 0 || codes[0] == nimbar::result::kCancelled) << "call " << tag << ": " << codes[0];
    }
}

}  // namespace
