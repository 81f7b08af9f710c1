/*
 * Checks that a price list changes prices only when its signature fits both the body and the
 * nonce, whether the list comes from the cache file or from a running service. A key pair
 * generated in the test signs lists for the cache tests, while the service tests use the key file
 * that the service keeps beside its state. A list that passes shows up in the prices and the web
 * document after a frame has run. One that fails must leave the earlier prices as they were.
 */
#include "ProfileTest.h"

#include "Online/GameIdentification.h"
#include "Online/Support/ServiceConfiguration.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Base64.h"
#include "cvwebtools/Digest.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace
{

using enum ePriceType;

/// An RSA key pair that signs as the price-list service does.
class Signer
{
public:
    // The bit count travels through a variadic call in which OpenSSL reads a size_t, so the type
    // has to be spelled out; a plain int would not match.
    Signer() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{1024}), EVP_PKEY_free) {}

    std::vector<uint8_t> PublicDer() const
    {
        unsigned char* der = nullptr;
        // Given a null pointer, i2d_PUBKEY allocates the buffer itself, and the caller has to
        // release it with OPENSSL_free. A failure returns a negative size, which the clamp below
        // turns into an empty key.
        const int size = i2d_PUBKEY(m_key.get(), &der);
        std::vector<uint8_t> out(der, der + std::max(size, 0));
        OPENSSL_free(der);
        return out;
    }

    /// Base64 of the PKCS #1 v1.5 type 1 block of `message`, raised to the private exponent.
    std::string Sign(const std::string& message) const
    {
        std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> context(EVP_PKEY_CTX_new(m_key.get(), nullptr),
                                                                       EVP_PKEY_CTX_free);
        EVP_PKEY_sign_init(context.get());
        // No digest algorithm is set on the context, so the message is padded as it stands, with
        // no algorithm prefix. A 1024-bit key gives 128-byte blocks, of which the padding needs at
        // least 11, leaving up to 117 for the message.
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING);
        std::vector<unsigned char> signature(static_cast<size_t>(EVP_PKEY_get_size(m_key.get())));
        // The size is read as the room in the buffer and written back as the length of the
        // signature, which is why the encoding below uses it and not the vector's size.
        size_t size = signature.size();
        EVP_PKEY_sign(context.get(), signature.data(), &size, reinterpret_cast<const unsigned char*>(message.data()),
                      message.size());
        std::string text;
        cvwebtools::Base64Encode(signature.data(), size, text);
        return text;
    }

    // Hashes the body with the nonce directly behind it, so a signature belongs to one answer and
    // cannot be reused for the same body under a different nonce.
    static std::string Digest(const std::string& body, const std::string& nonce)
    {
        const std::string bytes = body + nonce;
        std::string hex(cvwebtools::kMd5HexLength, '\0');
        cvwebtools::Md5Hex(bytes.data(), bytes.size(), hex.data());
        return hex;
    }

private:
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> m_key;
};

// The price of 640 coins is what the tests look for; they compare it with the built-in price of
// the same car to tell which list is in force.
const std::string kBody =
    R"({"prices": [{"item": "car1", "billing_methods": [{"price": [{"currency": "coins", "price": 640}]}]}]})";
const std::string kNonce = "n0nce-._~abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123";

class PriceListTest : public ProfileTest
{
protected:
    PriceListTest() { prices().SetPriceListKey(signer.PublicDer()); }

    PriceManager& prices() { return run->prices; }

    // Stores the three parts as given and checks nothing, which lets a test pair a body with the
    // signature of another.
    void WriteCache(const std::string& body, const std::string& nonce, const std::string& signature)
    {
        Json::Value cache(Json::objectValue);
        cache["body"] = body;
        cache["nonce"] = nonce;
        cache["signature"] = signature;
        const std::string text = cvwebtools::json::Write(cache);
        ASSERT_TRUE(IOManager::ReplaceFile(GetDocumentFilePath(PriceManager::kPriceListCacheFile),
                                           std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    }

    Signer signer;
};

TEST_F(PriceListTest, OnlyTheServiceSignatureOverBodyAndNonceVerifies)
{
    const std::string digest = Signer::Digest(kBody, kNonce);
    std::string lower = digest;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string oneOff = digest;
    // Swaps the last of the 32 digits for another valid one, so the text still looks like a digest
    // and differs in value alone.
    oneOff[31] = oneOff[31] == '0' ? '1' : '0';
    const Signer stranger;

    // Each refused case breaks one thing. The empty body carries a correct signature, so its
    // refusal is a rule of its own, and the digest in clear is the expected text without the
    // private key applied.
    const struct
    {
        const char* name;
        std::string body;
        std::string nonce;
        std::string signature;
        bool verifies;
    } cases[] = {
        {"the service's own", kBody, kNonce, signer.Sign(digest), true},
        {"lower-case digits", kBody, kNonce, signer.Sign(lower), true},
        {"answered to another nonce", kBody, kNonce + "x", signer.Sign(digest), false},
        {"another body", kBody + " ", kNonce, signer.Sign(digest), false},
        {"one digit off", kBody, kNonce, signer.Sign(oneOff), false},
        {"signed by another key", kBody, kNonce, stranger.Sign(digest), false},
        {"an empty body", "", kNonce, signer.Sign(Signer::Digest("", kNonce)), false},
        {"no signature", kBody, kNonce, "", false},
        {"not Base64", kBody, kNonce, "%%%", false},
        {"the digest in clear", kBody, kNonce, digest, false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(prices().VerifyPriceListSignature(item.body, item.nonce, item.signature), item.verifies) << item.name;

    // The same arguments passed as the first case above; with an empty key nothing verifies.
    prices().SetPriceListKey({});
    EXPECT_FALSE(prices().VerifyPriceListSignature(kBody, kNonce, signer.Sign(digest))) << "no key";
}

TEST_F(PriceListTest, ACachedListPricesOnlyWhileItVerifies)
{
    RunFrames(1);
    const int32_t defaultPrice = prices().GetPrice(1, Coins);
    // If the built-in price were 640 too, the checks below could not tell whether the list had
    // been applied.
    ASSERT_NE(defaultPrice, 640);

    WriteCache(kBody, kNonce, signer.Sign(Signer::Digest(kBody, kNonce)));
    EXPECT_TRUE(prices().LoadPriceListCache());
    RunFrames(1);
    EXPECT_EQ(prices().GetPrice(1, Coins), 640);
    EXPECT_EQ(prices().GetWebDocument(), ParseJson(kBody));

    // A list changed where it is kept, or a damaged file, changes nothing.
    const std::string changed =
        R"({"prices": [{"item": "car1", "billing_methods": [{"price": [{"currency": "coins", "price": 1}]}]}]})";
    // The first text is JSON that breaks off inside an object, the second is two bytes that are
    // not JSON at all.
    for (const std::string& bytes : {std::string("{\"body\": "), std::string("\x01\x02", 2)})
    {
        const std::string path = GetDocumentFilePath(PriceManager::kPriceListCacheFile);
        ASSERT_TRUE(
            IOManager::ReplaceFile(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
        EXPECT_FALSE(prices().LoadPriceListCache());
    }
    // The signature is genuine but belongs to kBody, while the stored body asks for 1 coin; the
    // price must stay at the 640 loaded before.
    WriteCache(changed, kNonce, signer.Sign(Signer::Digest(kBody, kNonce)));
    EXPECT_FALSE(prices().LoadPriceListCache());
    RunFrames(1);
    EXPECT_EQ(prices().GetPrice(1, Coins), 640);
}

TEST_F(PriceListTest, NothingIsAskedForBeforeTheServiceIsKnown)
{
    // A result of 0 means that a request was started, so any other value here means that none was.
    EXPECT_NE(prices().RequestPriceList(), 0u);
    EXPECT_FALSE(prices().IsPriceListRequestInFlight());
}

/// The price-list service of a reference service that serves `kBody` as the list.
class PriceServiceTest : public PriceListTest
{
protected:
    PriceServiceTest() : service(ServiceArguments(listFolder)) { service.ExportSettings(); }
    ~PriceServiceTest() override
    {
        // Environment variables belong to the whole process and would otherwise still be set for
        // the tests that follow.
        unsetenv("SPEEDHALL_SERVER");
        unsetenv("SPEEDHALL_CA_FILE");
    }

    // Static because it runs while the service member is still being constructed. The temporary
    // stream closes at the end of its statement, so the list is complete on disk before the
    // service gets its path.
    static std::vector<std::string> ServiceArguments(const test::TempDir& folder)
    {
        const std::string path = folder.Path() / "prices.json";
        std::ofstream(path) << kBody;
        return {"--price-list", path};
    }

    /// The price list's address, as the service's configuration names it.
    std::string PriceListUrl()
    {
        const Json::Value located =
            cvwebtools::json::Member(test::FetchServiceConfiguration(service, GetClientId()), "pricelist");
        return GetLocatedServiceUrl(cvwebtools::json::AsString(located), "/pricelist");
    }

    std::vector<uint8_t> ServiceKey() const
    {
        std::vector<uint8_t> der;
        EXPECT_TRUE(IOManager::ReadFile(service.StateFile().parent_path() / "price-key.der", der));
        return der;
    }

    /// Runs frames until the running request has been handled.
    void AwaitPriceList()
    {
        // The limit is measured on the steady clock, since the game's own clock stands still and
        // would never reach a deadline.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (prices().IsPriceListRequestInFlight() && std::chrono::steady_clock::now() < deadline)
        {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(prices().IsPriceListRequestInFlight());
        RunFrames(1);
    }

    // Must be declared before the service: members are built in this order, and the service's
    // arguments write the list into this folder. The folder is also removed after the service has
    // gone.
    test::TempDir listFolder;
    test::ReferenceService service;
};

TEST_F(PriceServiceTest, TheServiceListPricesOnceItVerifiesAndARefusedOneChangesNothing)
{
    RunFrames(1);
    const int32_t defaultPrice = prices().GetPrice(1, Coins);
    const std::string url = PriceListUrl();

    // Another key than the service's: the list is refused.
    prices().SetPriceListKey(Signer().PublicDer());
    // Passing the settings starts a request by itself, as the next check shows, so the wrong key
    // has to be in place before this call.
    prices().SetPriceListSettings(url, GetProductId(), "game.speedhall2", GetGameVersion());
    ASSERT_TRUE(prices().IsPriceListRequestInFlight());
    AwaitPriceList();
    EXPECT_EQ(prices().GetPrice(1, Coins), defaultPrice);
    EXPECT_TRUE(prices().GetWebDocument().isNull());
    // A refused list must not reach the cache either, or the next start would find it there.
    EXPECT_FALSE(IOManager::FileExists(GetDocumentFilePath(PriceManager::kPriceListCacheFile)));

    prices().SetPriceListKey(ServiceKey());
    ASSERT_EQ(prices().RequestPriceList(), 0u);
    AwaitPriceList();
    EXPECT_EQ(prices().GetPrice(1, Coins), 640);
    EXPECT_EQ(prices().GetWebDocument(), ParseJson(kBody));

    // The next start prices from the kept list, with no service.
    service.Stop();
    // The new run has a new price manager, so the key is set again before the cache is loaded; the
    // price of 640 can then come only from the file kept by the earlier run.
    Restart();
    prices().SetPriceListKey(ServiceKey());
    EXPECT_TRUE(prices().LoadPriceListCache());
    RunFrames(1);
    EXPECT_EQ(prices().GetPrice(1, Coins), 640);
}

}  // namespace
