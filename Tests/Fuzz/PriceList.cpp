// The signed price list as the game reads it back from its cache: the signature over the body and its nonce is
// checked, and a list that verifies is parsed into the catalogue's prices and promotions.
//
// Input: one byte that chooses how the rest is used. A first byte that is even takes the rest as the cache file
// itself, so that the signature check sees damaged signatures, nonces and keys; an odd one takes the rest as the body
// and the nonce, and signs them with the fuzzer's own key first, so that the parser behind the check is reached.

#include "Fuzz/Support/FuzzInput.h"
#include "Online/COnlineManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Base64.h"
#include "cvwebtools/Digest.h"
#include "cvwebtools/Json.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace
{

EVP_PKEY* g_key = nullptr;
PriceManager* g_prices = nullptr;

std::vector<uint8_t> PublicDer()
{
    unsigned char* der = nullptr;
    const int size = i2d_PUBKEY(g_key, &der);
    std::vector<uint8_t> out(der, der + std::max(size, 0));
    OPENSSL_free(der);
    return out;
}

/// What the price-list service sends in "X-InApp-Hash": the MD5 of body and nonce, signed.
std::string Sign(const std::string& body, const std::string& nonce)
{
    const std::string bytes = body + nonce;
    std::string digest(cvwebtools::kMd5HexLength, '\0');
    cvwebtools::Md5Hex(bytes.data(), bytes.size(), digest.data());
    std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> context(EVP_PKEY_CTX_new(g_key, nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY_sign_init(context.get());
    EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING);
    std::vector<unsigned char> signature(static_cast<size_t>(EVP_PKEY_get_size(g_key)));
    size_t size = signature.size();
    EVP_PKEY_sign(context.get(), signature.data(), &size, reinterpret_cast<const unsigned char*>(digest.data()),
                  digest.size());
    std::string text;
    cvwebtools::Base64Encode(signature.data(), size, text);
    return text;
}

void SetUp()
{
    g_key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{1024});
    g_prices = new PriceManager;
    g_prices->SetPriceListKey(PublicDer());
    // A few items of each kind, so that prices and promotions name something the catalogue knows.
    g_prices->RegisterItem("car1", 1, eItemKind::Car, 0);
    g_prices->RegisterItem("car2", 2, eItemKind::Car, 3);
    g_prices->RegisterItem("nitro", 30, eItemKind::Upgrade);
    g_prices->RegisterItem("mechanic", 40, eItemKind::Mechanic);
    g_prices->RegisterItem("boost", 50, eItemKind::Boost, -1, true);
    g_prices->RegisterItem("coins_pack", 60, eItemKind::MiscItem, -1, true, false);
    g_prices->SetCatalogueReady(true);
}

void Read(std::string_view input)
{
    if (input.empty())
        return;
    std::string cache;
    if (static_cast<uint8_t>(input[0]) % 2 == 0)
        cache = input.substr(1);
    else
    {
        const auto files = fuzz::SplitFiles(input.substr(1));
        Json::Value document(Json::objectValue);
        document["body"] = std::string(files[0]);
        document["nonce"] = std::string(fuzz::FileAt(files, 1));
        document["signature"] = Sign(document["body"].asString(), document["nonce"].asString());
        cache = cvwebtools::json::Write(document);
    }
    IOManager::ReplaceFile(GetDocumentFilePath(PriceManager::kPriceListCacheFile),
                           std::span(reinterpret_cast<const uint8_t*>(cache.data()), cache.size()));
    if (g_prices->LoadPriceListCache())
        g_prices->Update();
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.setUp = &SetUp, .read = &Read};
