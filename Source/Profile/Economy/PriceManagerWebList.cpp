// The signed price list: a GET to the price-list service with a one-time nonce, whose reply is taken only when its
// signature, the service's RSA signature over the MD5 of the body and the nonce, verifies.

#include "Profile/Economy/PriceManager.h"

#include "App/Core/Log.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Base64.h"
#include "cvwebtools/Digest.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlEncoding.h"
#include "host/Clock.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <utility>

namespace json = cvwebtools::json;
using cvwebtools::Result;
using cvwebtools::ToCode;

namespace
{

constexpr size_t kNonceLength = 64;

uint32_t Code(Result result)
{
    return static_cast<uint32_t>(ToCode(result));
}

/// 64 distinct characters of the unreserved set, from a generator seeded once.
std::string DrawNonce()
{
    // The generator is static, so each call shuffles on from where the last one stopped and
    // successive requests get different nonces instead of repeating the first.
    static std::minstd_rand generator(host::RandomSeed());
    std::string pool(cvwebtools::kUnreservedCharacters);
    std::shuffle(pool.begin(), pool.end(), generator);
    pool.resize(std::min(kNonceLength, pool.size()));
    return pool;
}

std::string Escaped(std::string_view text)
{
    std::string out;
    cvwebtools::UrlEncode(text, out);
    return out;
}

struct KeyDeleter
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct KeyContextDeleter
{
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

/// The text that the RSA public-key operation recovers from `signature`; empty when it does not decrypt.
std::string RecoverSigned(std::string_view der, std::string_view signature)
{
    // d2i_PUBKEY moves the pointer it is given past the bytes it has read, so it gets a copy of
    // the address rather than the text's own. An empty or malformed key gives null here, and the
    // caller then sees an empty result.
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
    const std::unique_ptr<EVP_PKEY, KeyDeleter> key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der.size())));
    if (!key)
        return {};
    std::vector<unsigned char> raw(cvwebtools::Base64DecodedSize(signature));
    if (raw.empty())
        return {};
    // The size computed from the text only allocates the buffer. The decoder returns how many
    // bytes it really wrote, and the signature must be cut to that length before the RSA operation
    // sees it.
    raw.resize(cvwebtools::Base64Decode(signature, raw.data()));
    const std::unique_ptr<EVP_PKEY_CTX, KeyContextDeleter> context(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!context || EVP_PKEY_verify_recover_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1)
        return {};
    // The recovered text can't be longer than the key's modulus, so that size is enough for the
    // output. `size` goes in as the room available and comes back as the length written, which is
    // what the returned string uses. No digest type is set on the context, so the block's content
    // comes back as it is, without being unpacked as a digest structure.
    std::vector<unsigned char> recovered(static_cast<size_t>(EVP_PKEY_get_size(key.get())));
    size_t size = recovered.size();
    if (EVP_PKEY_verify_recover(context.get(), recovered.data(), &size, raw.data(), raw.size()) != 1)
        return {};
    return std::string(reinterpret_cast<const char*>(recovered.data()), size);
}

}  // namespace

PriceManager::~PriceManager()
{
    ReleaseWebObjects();
}

// Only the change from no address to a first one starts a request by itself. Later calls just
// replace the values, which the next RequestPriceList reads.
void PriceManager::SetPriceListSettings(std::string url, std::string productId, std::string applicationId,
                                        std::string applicationVersion)
{
    const bool firstAddress = m_priceListUrl.empty() && !url.empty();
    m_priceListUrl = std::move(url);
    m_productId = std::move(productId);
    m_applicationId = std::move(applicationId);
    m_applicationVersion = std::move(applicationVersion);
    if (firstAddress && !m_requestInFlight)
        RequestPriceList();
}

// The key has to be set before a reply or the cache is checked. Without one, RecoverSigned gives
// an empty text and every list is refused.
void PriceManager::SetPriceListKey(std::span<const uint8_t> der)
{
    m_priceListKey = cvwebtools::Scrambler(der.data(), der.size());
}

uint32_t PriceManager::RequestPriceList()
{
    // Without an address nothing is started: no thread, no socket.
    if (m_priceListUrl.empty())
        return Code(Result::InvalidState);
    // The builder runs inside StartWebRequest, before it returns, so capturing `this` can't
    // outlive the manager.
    return StartWebRequest([this](cvwebtools::UrlRequest request) { return BuildPriceListRequest(request); });
}

// Returns 0 once the transfer is running, otherwise the code of the step that failed.
// m_requestInFlight is set only at the very end, so PollPriceListRequest ignores a request that
// was never started.
uint32_t PriceManager::StartWebRequest(const RequestBuilder& builder)
{
    if (!m_webTools.IsInitialized())
        m_webTools.Initialize(cvwebtools::CvWebTools::CreationSettings());
    cvwebtools::UrlConnection connection = m_webTools.CreateUrlConnection();
    cvwebtools::UrlRequest request = m_webTools.CreateUrlRequest();
    if (!connection.IsValid() || !request.IsValid())
        return Code(Result::InvalidHandle);
    m_connection = connection;
    m_request = request;
    if (const uint32_t built = builder(m_request); built != 0)
        return built;
    if (const Result started = m_connection.StartRequest(m_request); started != Result::Ok)
        return Code(started);
    m_requestInFlight = true;
    return 0;
}

uint32_t PriceManager::BuildPriceListRequest(cvwebtools::UrlRequest request)
{
    if (const Result result = request.SetUrl(m_priceListUrl, 0); result != Result::Ok)
        return Code(result);
    if (const Result result = request.SetMethod(cvwebtools::UrlRequest::Get); result != Result::Ok)
        return Code(result);
    request.AddParameter("format", Escaped("json"));
    request.AddParameter("product", Escaped(m_productId));
    request.AddParameter("extid", Escaped("1"));

    const std::string drawn = DrawNonce();
    // The nonce is kept in m_nonce because the reply is checked against it later. Each new request
    // overwrites it, so only the reply to the latest request can verify.
    m_nonce = drawn.empty() ? cvwebtools::Scrambler() : cvwebtools::Scrambler(drawn.data(), drawn.size());
    std::string nonce;
    // The header is filled from the decoded m_nonce and not from `drawn`, so the service signs
    // exactly the text that verification will decode.
    m_nonce.Decode(nonce);
    request.AddHeader("X-App", m_applicationId);
    request.AddHeader("X-App-Version", m_applicationVersion);
    request.AddHeader("X-App-Nounce", nonce);
    return 0;
}

// Meant to be called repeatedly: true means the transfer is still running, false that there is
// nothing left to wait for. The reply is handled once, in the call that finds the connection
// stopped.
bool PriceManager::PollPriceListRequest()
{
    if (!m_requestInFlight)
        return false;
    if (m_connection.IsRunning())
        return true;
    m_response = m_connection.GetUrlResponse();
    if (const uint32_t handled = HandlePriceListResponse(m_response); handled != 0)
        LogWarning("prices: the price list was refused (0x%08x); the prices in force stay", handled);
    m_requestInFlight = false;
    return false;
}

uint32_t PriceManager::HandlePriceListResponse(const cvwebtools::UrlResponse& response)
{
    // An HTTP error or a missing response skips this block and still returns 0, so the poll logs
    // no refusal and the current prices stay.
    if (response.IsValid() && !response.IsHTTPError())
    {
        if (!VerifyPriceListResponse(response))
            return kSignatureMismatch;
        std::string body;
        if (const Result result = response.GetDataAsString(body); result != Result::Ok)
            return Code(result);
        std::string nonce;
        m_nonce.Decode(nonce);
        AcceptPriceList(body, nonce, response.GetHeaderField("X-InApp-Hash"));
    }
    // An answered request, listed or refused by its status, ends the use of the web tools; a transfer that failed
    // has no response, and ends it as well.
    ReleaseWebObjects();
    // `response` refers to m_response when called from the poll, and ReleaseWebObjects has just
    // reset that, so nothing may read it from here on.
    return 0;
}

bool PriceManager::VerifyPriceListResponse(const cvwebtools::UrlResponse& response) const
{
    const uint8_t* data = nullptr;
    int size = 0;
    if (response.GetData(data, size) != Result::Ok || data == nullptr || size <= 0)
        return false;
    const char* signature = response.GetHeaderField("X-InApp-Hash");
    if (signature == nullptr)
        return false;
    // The scrambled nonce carries a digest of its encoded form. If the two no longer agree, the
    // stored nonce has changed since the request was built and the reply is refused.
    if (cvwebtools::Sha256Hex(m_nonce.GetEncoded()) != m_nonce.GetDigest())
        return false;
    std::string nonce;
    m_nonce.Decode(nonce);
    return VerifyPriceListSignature(std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(size)),
                                    nonce, signature);
}

bool PriceManager::VerifyPriceListSignature(std::string_view body, std::string_view nonce,
                                            std::string_view signature) const
{
    if (body.empty())
        return false;
    // The order matters: the body comes first and the nonce follows with nothing between. For a
    // body of {"a":1} and a nonce of xyz, the MD5 is taken over {"a":1}xyz.
    std::string signedBytes(body);
    signedBytes.append(nonce);
    char expected[cvwebtools::kMd5HexLength];
    if (!cvwebtools::Md5Hex(signedBytes.data(), signedBytes.size(), expected))
        return false;
    std::string der;
    m_priceListKey.Decode(der);
    // The hexadecimal letters are raised to upper case before comparing, so a recovered 9af3
    // matches 9AF3. `expected` has no room for a terminator and must be compared by length, never
    // as a C string.
    std::string recovered = RecoverSigned(der, signature);
    std::ranges::transform(recovered, recovered.begin(),
                           [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    // The length test comes first because std::equal would otherwise read past a short text. It
    // also turns the empty result of a failed recovery into a refusal.
    return recovered.size() >= cvwebtools::kMd5HexLength &&
           std::equal(expected, expected + cvwebtools::kMd5HexLength, recovered.begin());
}

void PriceManager::AcceptPriceList(const std::string& body, const std::string& nonce, const std::string& signature)
{
    Json::Value document;
    const bool parsed = json::Parse(body, document);
    m_webDocument = document;
    if (!parsed || !document.isObject())
        return;
    OnPricesReceived(document);

    // The body is stored as the text received, not as the parsed document, because the signature
    // covers its exact bytes and writing the document out again could change them. The nonce goes
    // with it, since the signature can't be checked without it.
    Json::Value cache(Json::objectValue);
    cache["body"] = body;
    cache["nonce"] = nonce;
    cache["signature"] = signature;
    const std::string text = json::Write(cache);
    IOManager::ReplaceFile(GetDocumentFilePath(kPriceListCacheFile),
                           std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The cache passes the same signature check as a fresh reply, but with the nonce stored beside the
// body, so m_nonce plays no part. The key must already be set. False means that no prices were
// taken from the file.
bool PriceManager::LoadPriceListCache()
{
    std::vector<uint8_t> bytes;
    if (!IOManager::ReadFile(GetDocumentFilePath(kPriceListCacheFile), bytes))
        return false;
    Json::Value cache;
    if (!json::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), cache))
    {
        LogWarning("prices: %s: not a price list cache; it is ignored", kPriceListCacheFile);
        return false;
    }
    const std::string body = json::AsString(json::Member(cache, "body"));
    if (!VerifyPriceListSignature(body, json::AsString(json::Member(cache, "nonce")),
                                  json::AsString(json::Member(cache, "signature"))))
    {
        LogWarning("prices: %s: the cached price list does not verify; it is ignored", kPriceListCacheFile);
        return false;
    }
    Json::Value document;
    if (!json::Parse(body, document) || !document.isObject())
        return false;
    m_webDocument = document;
    OnPricesReceived(document);
    return true;
}

// The response, request and connection are let go before the web tools that made them are shut
// down.
void PriceManager::ReleaseWebObjects()
{
    m_response = cvwebtools::UrlResponse();
    m_request.Release();
    m_connection.Release();
    // Letting them go does not wait here: their threads end on the web tools' own reaper. The next request
    // initialises them again.
    m_webTools.Shutdown();
}
