/*
 * Runs the reward fetchers against a scripted service that signs its items with a key made for the
 * test run. retrieveItems sends the request; the next update reads the answer, credits the cash,
 * records the ids and, for fetchers that clear, sends clearItems; one more update reads that
 * answer and drops the confirmed ids. The record under "credited_rewards" is what stops an item
 * still listed from being paid again. The tests break this path at different points: bad
 * signatures, replayed replies, refused clears and a game that ends halfway.
 */
#include "FakeAdServices.h"
#include "Online/Ads/AdRewards.h"
#include "Online/Ads/CRewardFetcher.h"

#include "cvwebtools/Base64.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlEncoding.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

namespace
{

std::map<std::string, std::string> ParseForm(const std::string& data)
{
    std::map<std::string, std::string> out;
    size_t start = 0;
    // With <= an empty text still gives one entry with an empty key. For "a=1&b=2", 7 long, start
    // goes 0, 4, 8 and the loop ends.
    while (start <= data.size())
    {
        // find gives npos for the last pair, which min turns into the end of the text.
        const size_t end = std::min(data.find('&', start), data.size());
        const std::string pair = data.substr(start, end - start);
        const size_t equals = pair.find('=');
        std::string key, value;
        // Decoding comes after the split, so an encoded "&" or "=" stays part of its value.
        // Without an "=" the whole pair is the key and the value is empty.
        cvwebtools::UrlDecode(pair.substr(0, equals), key);
        if (equals != std::string::npos)
            cvwebtools::UrlDecode(pair.substr(equals + 1), value);
        // A repeated key keeps its last value.
        out[key] = value;
        start = end + 1;
    }
    return out;
}

/// The signing half of the reward key, made once for the whole program; its public half is the game's setting.
class RewardKey
{
public:
    RewardKey()
    {
        m_key = EVP_RSA_gen(1024);
        // With a null pointer i2d_PUBKEY allocates the buffer itself, which is why it is released
        // with OPENSSL_free below.
        unsigned char* der = nullptr;
        const int size = i2d_PUBKEY(m_key, &der);
        // The process id keeps test programs running side by side from writing the same file.
        m_path = std::filesystem::temp_directory_path() / ("reward-key-" + std::to_string(getpid()) + ".der");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the variable that names it is set.
        std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(der), size);
        OPENSSL_free(der);
        ::setenv("SPEEDHALL_REWARD_KEY", m_path.c_str(), 1);
    }
    ~RewardKey()
    {
        EVP_PKEY_free(m_key);
        std::filesystem::remove(m_path);
    }

    std::string sign(const std::string& text) const
    {
        // No digest is set on the context, so the text is padded and signed as it stands. PKCS#1
        // padding takes at least 11 of the key's 128 bytes, which leaves room for 117 bytes of
        // text.
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(m_key, nullptr);
        EVP_PKEY_sign_init(context);
        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
        std::vector<unsigned char> out(static_cast<size_t>(EVP_PKEY_get_size(m_key)));
        // Holds the buffer's room going in and the signature's real length coming out; only that
        // length is encoded.
        size_t size = out.size();
        EVP_PKEY_sign(context, out.data(), &size, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        EVP_PKEY_CTX_free(context);
        std::string encoded;
        cvwebtools::Base64Encode(out.data(), size, encoded);
        return encoded;
    }

private:
    EVP_PKEY* m_key = nullptr;
    std::filesystem::path m_path;
};

const RewardKey& Key()
{
    // Made at the first call and destroyed at program exit, which also removes the key file.
    static RewardKey key;
    return key;
}

/// A reward script: the pending items of one player, signed for each retrieval, removed by a clear.
struct RewardScript
{
    struct Item
    {
        std::string id;
        std::string type;
        // A Json::Value and not a string, so that a case can send the amount as a number.
        Json::Value amount;
        // When false, the item carries a real signature of a slightly different text.
        bool signedByUs = true;
    };

    std::pair<int, std::string> answer(const SentRequest& request)
    {
        // The at() calls below throw when a field is missing, so a request without its action,
        // user or nonce cannot pass unnoticed.
        const auto form = ParseForm(request.data);
        if (form.at("action") == "clearItems")
        {
            // Counted before the refusal, so clears includes the requests answered with 503. Those
            // leave the items in place.
            ++clears;
            if (failClears)
                return {503, ""};
            // The added comma ends the last id like the others: "v1,v2" becomes "v1,v2," and the
            // loop finds two ids.
            std::string ids = form.at("items") + ",";
            Json::Value reply;
            Json::Value& cleared = reply["cleared"] = Json::Value(Json::arrayValue);
            for (size_t start = 0, end; (end = ids.find(',', start)) != std::string::npos; start = end + 1)
            {
                const std::string id = ids.substr(start, end - start);
                // Only ids that were really removed are named in the reply; an unknown or already
                // cleared id is left out.
                if (std::erase_if(items, [&](const Item& item) { return item.id == id; }) > 0)
                    cleared.append(id);
            }
            return {200, cvwebtools::json::Write(reply)};
        }
        Json::Value reply;
        // Set to an array first, so a player with nothing pending gets an empty list and not a
        // null. Listing removes nothing: an item comes back at each retrieval until it is cleared.
        Json::Value& list = reply["items"] = Json::Value(Json::arrayValue);
        for (const Item& item : items)
        {
            Json::Value& entry = list.append(Json::objectValue);
            entry["id"] = item.id;
            entry["type"] = item.type;
            entry["amount"] = item.amount;
            // An amount that is not a string is signed as empty text.
            const std::string amount = item.amount.isString() ? item.amount.asString() : "";
            // The user and the nonce of this request are part of the signed text, so a signature
            // fits only the retrieval it was made for.
            const std::string text = RewardSignedText(item.id, item.type, amount, form.at("user"), form.at("nonce"));
            entry["signature"] = item.signedByUs ? Key().sign(text) : Key().sign(text + "x");
        }
        return {200, cvwebtools::json::Write(reply)};
    }

    std::vector<Item> items;
    bool failClears = false;
    int clears = 0;
};

void Serve(FakeAdServices& services, RewardScript& script)
{
    services.addresses["cvlive-ope"] = "https://127.0.0.1:8443/ope/";
    services.addresses["tapjoy"] = "https://127.0.0.1:8443/tapjoy/";
    // The script is captured by reference, so changes a test makes to it later show in the next
    // answer.
    services.handler = [&script](const SentRequest& request) { return script.answer(request); };
}

// Each request passed in must carry an action, or at() throws.
int Count(const std::vector<SentRequest>& requests, std::string_view action)
{
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const SentRequest& r) {
        return ParseForm(r.data).at("action") == action;
    }));
}

TEST(RewardFetcher, VideoRewardsCreditOnceAndSendOneClear)
{
    // Makes the key, and with it the environment variable naming its public half, before a fetcher
    // exists.
    Key();
    FakeAdServices services;
    RewardScript script;
    script.items = {{"v1", "cash", "150"}, {"v2", "coins", "20"}};
    Serve(services, script);

    CVideoRewardFetcher fetcher(&services);
    fetcher.retrieveItems();
    EXPECT_TRUE(services.requests.empty()) << "nothing is sent before the start";
    fetcher.start();
    EXPECT_EQ(fetcher.getUrl(), "https://127.0.0.1:8443/ope/adcolony/");
    fetcher.retrieveItems();
    fetcher.update();  // the retrieval: credits, then starts the clear
    fetcher.update();  // the clear's answer

    EXPECT_EQ(services.cash, 170u);
    ASSERT_EQ(services.requests.size(), 2u);
    const SentRequest& retrieve = services.requests[0];
    EXPECT_EQ(retrieve.method, RewardTransport::kPost);
    EXPECT_EQ(retrieve.url, "https://127.0.0.1:8443/ope/adcolony/");
    const auto form = ParseForm(retrieve.data);
    // The comparison stops before the nonce, of which only the length, 32, is checked. The colons
    // of the user's address appear as %3A.
    EXPECT_EQ(retrieve.data.substr(0, retrieve.data.find("&nonce=")),
              "action=retrieveItems&game=5011&user=0A%3A1B%3A2C%3A3D%3A4E%3A5F"
              "&idfa=6d1f3a2e-0000-4000-8000-00000000a11d&idfv=00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(form.at("nonce").size(), 32u);
    // One clear names both ids, joined by an encoded comma, and carries no nonce.
    EXPECT_EQ(services.requests[1].data,
              "action=clearItems&game=5011&user=0A%3A1B%3A2C%3A3D%3A4E%3A5F"
              "&idfa=6d1f3a2e-0000-4000-8000-00000000a11d&idfv=00000000-0000-0000-0000-000000000000&items=v1%2Cv2");
    EXPECT_EQ(script.clears, 1);
    EXPECT_TRUE(fetcher.getCreditedIds().empty()) << "the confirmed clear drops the record";

    ASSERT_EQ(services.events.size(), 2u);
    EXPECT_EQ(services.events[1].first, kAdRewardEvent);
    EXPECT_EQ(services.events[1].second["provider"].asInt(), kProviderVideo);
    // There is one event for each item. The second reports its own 20 and the balance after both,
    // 150 + 20 = 170.
    EXPECT_EQ(services.events[1].second["cash_earned"].asInt(), 20);
    EXPECT_EQ(services.events[1].second["cash_balance"].asUInt(), 170u);

    // Nothing pending: a second retrieval pays nothing and clears nothing.
    fetcher.retrieveItems();
    fetcher.update();
    EXPECT_EQ(services.cash, 170u);
    EXPECT_EQ(Count(services.requests, "clearItems"), 1);
}

TEST(RewardFetcher, OfferRewardsUseTheirOwnAddressesAndUsers)
{
    FakeAdServices services;
    RewardScript script;
    script.items = {{"w1", "cash", "75"}};
    Serve(services, script);
    services.mac = "0A:1B:2C:3D:4E:5F";

    COfferWallRewardFetcher wall(&services);
    wall.start();
    wall.retrieveItems();
    wall.update();
    wall.update();
    EXPECT_EQ(services.cash, 75u);
    EXPECT_EQ(services.requests[0].url, "https://127.0.0.1:8443/tapjoy/");
    // The wall sends a derived id of "mac:" and 32 hex digits, where the house offers below send
    // the address itself.
    EXPECT_EQ(ParseForm(services.requests[0].data).at("user"), "mac:66256634485ca98459166443f8491d88");
    EXPECT_EQ(OfferWallUserId("0A:1B:2C:3D:4E:5F"), "mac:66256634485ca98459166443f8491d88");
    // Without an address to derive from, the id is 36 characters long instead.
    EXPECT_EQ(OfferWallUserId("").size(), 36u);
    EXPECT_EQ(Count(services.requests, "clearItems"), 1);
    EXPECT_EQ(services.events.back().second["provider"].asInt(), kProviderOfferWall);

    // House offers: a GET on the ads host, no clear; the record keeps the id, so the item pays once.
    ::setenv("SPEEDHALL_ADS_HOST", "127.0.0.1:8443", 1);
    script.items = {{"h1", "cash", "40"}};
    services.requests.clear();
    CHouseOfferRewardFetcher house(&services);
    house.start();
    ::unsetenv("SPEEDHALL_ADS_HOST");
    EXPECT_EQ(house.getUrl(), "https://127.0.0.1:8443/redir/rewards.php");
    // The script lists h1 in all three rounds because nothing clears it. Only the record keeps the
    // total at 75 + 40 = 115.
    for (int i = 0; i < 3; ++i)
    {
        house.retrieveItems();
        house.update();
    }
    EXPECT_EQ(services.cash, 115u);
    EXPECT_EQ(services.requests.size(), 3u);
    EXPECT_EQ(services.requests[0].method, RewardTransport::kGet);
    const auto form = ParseForm(services.requests[0].data);
    EXPECT_EQ(form.at("game_code"), "SPH2");
    EXPECT_EQ(form.at("game_ver"), "2.0.1");
    EXPECT_EQ(form.at("lang"), "en");
    EXPECT_EQ(form.at("user"), "0A:1B:2C:3D:4E:5F");
    EXPECT_EQ(Count(services.requests, "clearItems"), 0);
    EXPECT_EQ(house.getCreditedIds(), std::vector<std::string>{"h1"});

    // Once the script no longer lists it, the record lets it go.
    script.items.clear();
    house.retrieveItems();
    house.update();
    EXPECT_TRUE(house.getCreditedIds().empty());
}

TEST(RewardFetcher, ItemsWithoutAValidSignatureCreditNothing)
{
    FakeAdServices services;
    RewardScript script;
    Serve(services, script);
    CAdSpaceRewardFetcher fetcher(&services);
    fetcher.start();

    // tamper changes the reply after the script has signed it and may be null; cash is the total
    // expected for the case.
    struct Case
    {
        const char* name;
        std::function<void(RewardScript&)> prepare;
        std::function<std::string(std::string)> tamper;
        uint32_t cash;
    };
    // The cases share one fetcher and its record, so each has an id of its own; a repeated id
    // could be turned down as already paid and hide the check under test.
    const Case cases[] = {
        {"forged",
         [](RewardScript& s) {
             s.items = {{"f1", "cash", "500", false}};
         },
         nullptr, 0},
        {"amount raised",
         [](RewardScript& s) {
             // The script signs "5" and the reply is then changed to "50000", so the signature no
             // longer fits the amount.
             s.items = {{"f2", "cash", "5"}};
         },
         [](std::string body) { return body.replace(body.find("\"5\""), 3, "\"50000\""); }, 0},
        {"unsigned",
         [](RewardScript& s) {
             // The reply is cut before the signature, and the item, the list and the object are
             // closed again to keep it valid JSON.
             s.items = {{"f3", "cash", "9"}};
         },
         [](std::string body) { return body.substr(0, body.find(",\"signature\"")) + "}]}"; }, 0},
        {"bad id",
         [](RewardScript& s) {
             // The signature is good here; the id itself is what gets refused.
             s.items = {{"../x", "cash", "9"}};
         },
         nullptr, 0},
        {"not json",
         [](RewardScript& s) {
             s.items = {{"f4", "cash", "9"}};
         },
         [](std::string) { return std::string("<html>"); }, 0},
        {"numeric amount",
         [](RewardScript& s) {
             s.items = {{"n1", "cash", Json::Value(150)}};
         },
         nullptr, 0},
        {"over the cap",
         [](RewardScript& s) {
             // A signed amount above the limit is cut down to kMaxRewardCash, not refused.
             s.items = {{"c1", "cash", "2000000000"}};
         },
         nullptr, uint32_t(kMaxRewardCash)},
        {"digits only",
         [](RewardScript& s) {
             // The leading 12 must not be paid: an amount counts only if the whole text is digits.
             s.items = {{"d1", "cash", "12abc"}};
         },
         nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.prepare(script);
        services.cash = 0;
        services.handler = [&](const SentRequest& request) {
            auto answer = script.answer(request);
            // Only retrievals are changed; a clear gets the script's own answer.
            if (c.tamper && ParseForm(request.data).at("action") == "retrieveItems")
                answer.second = c.tamper(answer.second);
            return answer;
        };
        fetcher.retrieveItems();
        fetcher.update();
        // The second update reads the answer to a clear where the case led to one.
        fetcher.update();
        EXPECT_EQ(services.cash, c.cash);
    }

    // A signature made for another request's nonce does not verify either.
    script.items = {{"r1", "cash", "30"}};
    std::string replayed;
    services.handler = [&](const SentRequest& request) {
        auto answer = script.answer(request);
        // Keeps the first reply, which fits the first nonce, and sends that same body for each
        // later request.
        if (replayed.empty())
            replayed = answer.second;
        else
            answer.second = replayed;
        return answer;
    };
    services.cash = 0;
    // The refused clear leaves r1 on the script's list and in the record.
    script.failClears = true;
    fetcher.retrieveItems();
    fetcher.update();
    fetcher.update();
    EXPECT_EQ(services.cash, 30u);
    // With the record gone the id alone would no longer stop a payment, so the total stays at 30
    // only because the old signature does not fit the new nonce.
    services.pointcut = Json::Value();  // even with the record gone, the old reply pays nothing
    fetcher.retrieveItems();
    fetcher.update();
    EXPECT_EQ(services.cash, 30u);
}

TEST(RewardFetcher, OnlyIdsThatTheServiceNamesAsClearedLeaveTheRecord)
{
    FakeAdServices services;
    RewardScript script;
    script.items = {{"k1", "cash", "10"}, {"k2", "cash", "20"}};
    Serve(services, script);
    // A clear answered with status 200 but naming no ids confirms nothing, so both ids must stay
    // in the record.
    std::string clearAnswer = "{}";
    services.handler = [&](const SentRequest& request) {
        auto answer = script.answer(request);
        if (ParseForm(request.data).at("action") == "clearItems")
            answer.second = clearAnswer;
        return answer;
    };
    CVideoRewardFetcher fetcher(&services);
    fetcher.start();
    fetcher.retrieveItems();
    fetcher.update();
    fetcher.update();
    EXPECT_EQ(fetcher.getCreditedIds(), (std::vector<std::string>{"k1", "k2"}));

    clearAnswer = R"({"cleared": ["k2", "other"]})";
    // The script dropped both items at the first clear, although the reply did not say so, and k1
    // is listed again here. It is still in the record, so the cash stays at 10 + 20 = 30. The
    // unknown "other" has no effect.
    script.items = {{"k1", "cash", "10"}};
    fetcher.retrieveItems();
    fetcher.update();
    fetcher.update();
    EXPECT_EQ(fetcher.getCreditedIds(), std::vector<std::string>{"k1"}) << "k2 was no longer listed, k1 not cleared";
    EXPECT_EQ(services.cash, 30u);
}

TEST(RewardFetcher, PlainHttpAddressesAreRefused)
{
    FakeAdServices services;
    RewardScript script;
    Serve(services, script);
    services.addresses["cvlive-ope"] = "http://127.0.0.1:8080/ope/";
    CVideoRewardFetcher fetcher(&services);
    fetcher.start();
    fetcher.retrieveItems();
    // An address that does not start with https leaves the fetcher without one, and so without a
    // request.
    EXPECT_TRUE(fetcher.getUrl().empty());
    EXPECT_TRUE(services.requests.empty());
}

// The game ends at any point between the credit and the confirmed clear, then starts again from what it saved.
TEST(RewardFetcher, AKillBetweenCreditAndClearNeverPaysTwice)
{
    // A fixed seed gives the same runs each time, so a failing run number can be repeated.
    std::mt19937 random(32);
    for (int run = 0; run < 200; ++run)
    {
        SCOPED_TRACE(run);
        FakeAdServices::Disk disk;
        RewardScript script;
        uint32_t expected = 0;
        // One to three items of 1 to 500 each. The run number in the id keeps ids apart between
        // runs.
        const int count = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < count; ++i)
        {
            const uint32_t amount = 1 + random() % 500;
            script.items.push_back(
                {"r" + std::to_string(run) + "_" + std::to_string(i), "cash", std::to_string(amount)});
            expected += amount;
        }

        const int killAfter = static_cast<int>(random() % 3);  // 0: before the clear leaves, 1: its answer is lost
        // When set, the script answers the clear with 503 and keeps the items. Otherwise it
        // removes them, even if the game ends before it reads the answer.
        script.failClears = random() % 2 == 0;
        {
            FakeAdServices services(&disk);
            Serve(services, script);
            // Status 0 with an empty body stands for a clear that never reached the script, which
            // therefore still lists the items.
            if (killAfter == 0)
                services.handler = [&](const SentRequest& request) {
                    return ParseForm(request.data).at("action") == "clearItems" ? std::pair<int, std::string>(0, "")
                                                                                : script.answer(request);
                };
            CVideoRewardFetcher fetcher(&services);
            fetcher.start();
            fetcher.retrieveItems();
            fetcher.update();
            // For 2 the answer to the clear is read as well, whether it was a confirmation or a
            // 503.
            if (killAfter == 2)
                fetcher.update();
        }  // killed: only the disk remains

        script.failClears = false;
        // The first launch finishes what was left open: items still listed are cleared without a
        // second payment, and recorded ids no longer listed are dropped. The second launch shows
        // that nothing more is paid after that.
        for (int launch = 0; launch < 2; ++launch)
        {
            FakeAdServices services(&disk);
            Serve(services, script);
            CVideoRewardFetcher fetcher(&services);
            fetcher.start();
            fetcher.retrieveItems();
            fetcher.update();
            fetcher.update();
        }
        // Read from the disk, as that is what the launches have in common.
        EXPECT_EQ(disk.cash, expected);
        EXPECT_TRUE(script.items.empty());
        EXPECT_TRUE(cvwebtools::json::ArraySize(disk.pointcut["credited_rewards"]["adcolony"]) == 0);
    }
}

}  // namespace
