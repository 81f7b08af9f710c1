/*
 * Runs a two-step exchange with one reward script. A retrieval asks for pending items under a
 * fresh nonce; the verified items in its reply are credited, recorded in the profile and then
 * named in a clear request. `start` has to come first because it sets the address, and `update`
 * has to be called repeatedly because replies are handled only there. Both requests share one
 * transport, so `m_phase` tells which is in flight. Both replies rewrite the same profile list: a
 * retrieval replaces it with the verified ids it lists, a clear removes the confirmed ones.
 */
#include "Online/Ads/CRewardFetcher.h"

#include "App/Core/Log.h"
#include "Online/Ads/AdLinkQuery.h"
#include "Online/Ads/AdRewards.h"
#include "cvwebtools/Base64.h"
#include "cvwebtools/Json.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace json = cvwebtools::json;

namespace
{

// The network key also names the source's list in the profile, so changing one would hide the ids
// already recorded under it and let them be paid again.
struct SourceInfo
{
    const char* networkKey;
    const char* logName;
    int32_t provider;
};

// Indexed by the numeric value of RewardSource without a range check, so the rows must keep the
// enum's order: Video is 2 and picks the "adcolony" row.
constexpr std::array<SourceInfo, 4> kSources = {{
    {"tapjoy", "TapJoy", kProviderOfferWall},
    {"flurry", "Flurry", kProviderAdSpace},
    {"adcolony", "AdColony", kProviderVideo},
    {"corvanti", "Corvanti", kProviderHouseOffer},
}};

/// The profile's record of credited ids, one list per network.
constexpr char kLedgerMember[] = "credited_rewards";
constexpr size_t kMaxIdLength = 64;

const SourceInfo& Info(RewardSource source)
{
    return kSources[static_cast<size_t>(source)];
}

// An unset variable and an empty one both come back as an empty string, so callers need only test
// for empty.
std::string Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Two digits a byte, high half first: 0x3F becomes "3f", and a 16-byte nonce becomes 32
// characters.
std::string Hex(const unsigned char* bytes, size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i)
    {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
    }
    return out;
}

std::string DigestHex(const EVP_MD* md, const std::string& text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, md, nullptr) != 1)
        return {};
    // The buffer fits the largest digest; `size` is the length really written, 16 for MD5 and 32
    // for SHA-256, so the unused tail stays out of the text.
    return Hex(digest.data(), size);
}

/// Ids go back to the service in one comma-separated value, so they are kept to a plain alphabet.
bool IsValidId(const std::string& id)
{
    // The cast matters: `isalnum` is undefined for a negative char, which a non-ASCII byte can be.
    return !id.empty() && id.size() <= kMaxIdLength && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
}

/// A decimal integer and nothing else; anything else (another JSON type, no digits, out of range) reads as 0.
int32_t ReadAmount(const Json::Value& value)
{
    if (!value.isString())
        return 0;
    const std::string text = value.asString();
    int32_t amount = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // `from_chars` stops at the first character that it cannot use, so the end must be checked
    // too: "12x" parses as 12 with the end at "x" and reads as 0. A leading space or "+" fails
    // outright.
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return amount;
}

std::string Join(const std::vector<std::string>& ids)
{
    std::string out;
    for (const std::string& id : ids)
    {
        if (!out.empty())
            out += ',';
        out += id;
    }
    return out;
}

// Lets the early returns in the signature check free the OpenSSL objects without a call on each
// path.
struct PkeyDeleter
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyContextDeleter
{
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

// Reads the key file anew at each call. A file that cannot be opened yields no bytes, so it ends
// in the same warning and null result as a malformed key.
std::unique_ptr<EVP_PKEY, PkeyDeleter> LoadRewardKey()
{
    const std::string path = Setting("SPEEDHALL_REWARD_KEY");
    if (path.empty())
        return nullptr;
    std::ifstream file(path, std::ios::binary);
    const std::string der((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // `d2i_PUBKEY` advances the pointer it is given, so it gets a separate cursor rather than the
    // string's own data pointer.
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<EVP_PKEY, PkeyDeleter> key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der.size())));
    if (!key)
        LogWarning("%s: not a DER public key; reward items will not verify", path.c_str());
    return key;
}

}  // namespace

std::string OfferWallUserId(const std::string& macAddress)
{
    std::string lower = macAddress;
    // Lower-casing comes before hashing, so the same address written in capitals or small letters
    // gives one user id.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "mac:" + DigestHex(EVP_md5(), lower);
}

// Since the user and nonce are hashed in, a signature made for another player or an earlier
// request does not match. The field order and line feeds are part of what was signed; changing
// either makes every item fail.
std::string RewardSignedText(const std::string& id, const std::string& type, const std::string& amount,
                             const std::string& user, const std::string& nonce)
{
    return DigestHex(EVP_sha256(), id + "\n" + type + "\n" + amount + "\n" + user + "\n" + nonce);
}

// Recovers the signed text from the signature with the public key and compares it, rather than
// hashing again. No digest is set on the context, so what comes back is the bare content of the
// padded block: the 64 hex characters of RewardSignedText.
bool VerifyRewardSignature(const std::string& text, const std::string& signature)
{
    const std::unique_ptr<EVP_PKEY, PkeyDeleter> key = LoadRewardKey();
    if (!key || signature.empty())
        return false;
    std::vector<unsigned char> raw(cvwebtools::Base64DecodedSize(signature));
    if (raw.empty())
        return false;
    // The buffer is first sized from the encoded text, then cut to the count that the decoder
    // returns, so that no surplus bytes reach the verification.
    raw.resize(cvwebtools::Base64Decode(signature, raw.data()));
    std::unique_ptr<EVP_PKEY_CTX, PkeyContextDeleter> context(EVP_PKEY_CTX_new(key.get(), nullptr));
    // The padding can be set only after the operation is initialised, so the order of these calls
    // matters. A key of a type that does not support them ends here as not verified.
    if (!context || EVP_PKEY_verify_recover_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1)
        return false;
    std::vector<unsigned char> recovered(static_cast<size_t>(EVP_PKEY_get_size(key.get())));
    // Goes in as the buffer's capacity and comes out as the recovered length. With a 2048-bit key
    // that is 256 in and 64 out for a genuine text, hence the string is built from `size` and not
    // from the whole buffer.
    size_t size = recovered.size();
    if (EVP_PKEY_verify_recover(context.get(), recovered.data(), &size, raw.data(), raw.size()) != 1)
        return false;
    return std::string(reinterpret_cast<const char*>(recovered.data()), size) == text;
}

// A null `services` is accepted: `start` then leaves the fetcher unstarted, and the retrieval,
// clear and update calls return at once.
CRewardFetcher::CRewardFetcher(RewardSource source, AdServices* services) : m_source(source), m_services(services) {}

CRewardFetcher::~CRewardFetcher() = default;

const char* CRewardFetcher::getNetworkKey() const
{
    return Info(m_source).networkKey;
}

void CRewardFetcher::start()
{
    if (m_started || m_services == nullptr)
        return;
    // Set before the address is known, so a source that ends up without an address stays started
    // but idle, and a second call does not look again.
    m_started = true;
    switch (m_source)
    {
    case RewardSource::OfferWall: m_url = m_services->getServiceAddress("tapjoy"); break;
    case RewardSource::AdSpace:
    case RewardSource::Video: {
        // The located service address wins; the environment's host is only a fallback. The
        // network's folder is appended without a separator, so the base must end in "/", as the
        // fallback does.
        std::string base = m_services->getServiceAddress("cvlive-ope");
        const std::string liveHost = Setting("SPEEDHALL_ADS_LIVE_HOST");
        if (base.empty() && !liveHost.empty())
            base = "https://" + liveHost + "/ope/";
        if (!base.empty())
            m_url = base + (m_source == RewardSource::AdSpace ? "flurry/" : "adcolony/");
        break;
    }
    case RewardSource::HouseOffer: {
        const std::string adsHost = Setting("SPEEDHALL_ADS_HOST");
        if (!adsHost.empty())
            m_url = "https://" + adsHost + "/redir/rewards.php";
        break;
    }
    }
    // `rfind` with position 0 tests only the beginning of the text. Emptying the address is what
    // stops later requests, since both request methods return on an empty one.
    if (!m_url.empty() && m_url.rfind("https://", 0) != 0)
    {
        LogWarning("%s rewards: refusing the address %s, which is not https", Info(m_source).logName, m_url.c_str());
        m_url.clear();
    }
}

// The request and the check of its reply both take the user from here; were they to differ, the
// signed text would not match and no item would be credited.
std::string CRewardFetcher::getUser() const
{
    const std::string mac = m_services->getMacAddress();
    return m_source == RewardSource::OfferWall ? OfferWallUserId(mac) : mac;
}

// Creates the list when it is absent and replaces a value of the wrong type, so callers get an
// array. The result refers into the profile document: assigning to it changes the profile in
// memory, and `saveProfile` must follow.
Json::Value& CRewardFetcher::ledger()
{
    Json::Value& credited = json::MakeMember(m_services->getPointcutDocument(), kLedgerMember);
    if (!credited.isObject())
        credited = Json::Value(Json::objectValue);
    Json::Value& ids = credited[getNetworkKey()];
    if (!ids.isArray())
        ids = Json::Value(Json::arrayValue);
    return ids;
}

std::vector<std::string> CRewardFetcher::getCreditedIds() const
{
    // Unlike `ledger`, this only reads and adds nothing to the document. It is public and may be
    // called before `start`, hence its own null check.
    std::vector<std::string> out;
    if (m_services == nullptr)
        return out;
    const Json::Value& ids =
        json::Member(json::Member(m_services->getPointcutDocument(), kLedgerMember), getNetworkKey());
    for (const Json::Value& id : json::Elements(ids))
        out.push_back(json::AsString(id));
    return out;
}

void CRewardFetcher::retrieveItems()
{
    if (!m_started || m_url.empty())
        return;
    // Several calls during one request collapse into a single later retrieval. Returning before
    // the nonce is drawn also keeps `m_nonce` matched to the reply still awaited.
    if (isBusy())
    {
        m_retrieveAgain = true;
        return;
    }
    std::array<unsigned char, 16> nonce{};
    // Without random bytes nothing is asked, because the nonce is what ties the signatures to this
    // request.
    if (RAND_bytes(nonce.data(), static_cast<int>(nonce.size())) != 1)
        return;
    m_nonce = Hex(nonce.data(), nonce.size());

    AdLink::Query query;
    query.add("action", "retrieveItems");
    if (m_source == RewardSource::HouseOffer)
        query.add("game_code", m_services->getProductCode())
            .add("game_ver", m_services->getGameVersion())
            .add("user", getUser())
            .add("lang", m_services->getLanguageCode());
    else
        query.add("game", m_services->getProductId()).add("user", getUser());
    query.add("idfa", m_services->getAdvertisingId()).add("idfv", m_services->getVendorId()).add("nonce", m_nonce);
    if (const std::optional<std::string> body = query.text())
        sendRequest(Phase::Retrieving, *body);
    else
        LogWarning("%s rewards: an identifier is not valid text; nothing asked", Info(m_source).logName);
}

// Sends the whole recorded list, not just the latest items, so ids left over from a failed clear
// or an earlier session are asked for again.
void CRewardFetcher::clearItems()
{
    if (!m_started || m_url.empty() || !clears() || isBusy())
        return;
    std::vector<std::string> ids = getCreditedIds();
    if (ids.empty())
        return;
    AdLink::Query query;
    query.add("action", "clearItems")
        .add("game", m_services->getProductId())
        .add("user", getUser())
        .add("idfa", m_services->getAdvertisingId())
        .add("idfv", m_services->getVendorId())
        .add("items", Join(ids));
    // The ids are remembered only once the request has started, so that the reply can be checked
    // against what was asked for.
    if (const std::optional<std::string> body = query.text(); body && sendRequest(Phase::Clearing, *body))
        m_clearing = std::move(ids);
}

bool CRewardFetcher::sendRequest(Phase phase, const std::string& body)
{
    if (!m_transport)
        m_transport = m_services->createTransport();
    if (!m_transport)
        return false;
    const RewardTransport::Method method =
        m_source == RewardSource::HouseOffer ? RewardTransport::kGet : RewardTransport::kPost;
    // The caller's string is a local that ends soon after this call; the member keeps the text for
    // as long as the request runs.
    m_body = body;
    if (!m_transport->start(method, m_url, m_body))
        return false;
    // Set last, so a transport that is lacking or fails to start leaves the fetcher idle and free
    // to try again.
    m_phase = phase;
    return true;
}

void CRewardFetcher::update()
{
    if (!m_started || !isBusy() || !m_transport || m_transport->isRunning())
        return;
    const Phase phase = m_phase;
    // Must precede the handlers: `onResponse` ends by calling `clearItems`, which does nothing
    // while the fetcher is busy.
    m_phase = Phase::Idle;
    if (phase == Phase::Retrieving)
        onResponse();
    else
        onClearResponse();
    // When the retrieval's reply has just started a clear, the postponed retrieval waits for a
    // later `update`, after that clear has ended.
    if (m_retrieveAgain && !isBusy())
    {
        m_retrieveAgain = false;
        retrieveItems();
    }
}

// Caps each item separately: 150000 is credited as 100000.
void CRewardFetcher::credit(int32_t amount)
{
    CreditAdReward(*m_services, Info(m_source).provider, std::min(amount, kMaxRewardCash));
}

void CRewardFetcher::onResponse()
{
    const char* name = Info(m_source).logName;
    const int status = m_transport->getStatus();
    if (status != 200)
    {
        LogInfo("Get %s Reward FAIL! Response code: %d", name, status);
        return;
    }
    std::string text;
    if (!m_transport->getBody(text))
        return;
    LogInfo("Get %s Reward SUCCESS", name);
    Json::Value document;
    json::Parse(text, document);
    // Without a list nothing is paid, and the record of credited ids stays as it is.
    const Json::Value& items = json::Member(document, "items");
    if (!items.isArray())
        return;

    const std::string user = getUser();
    Json::Value& credited = ledger();
    // Grows as items are paid, so an id listed twice in one reply is credited once.
    std::vector<std::string> known;
    for (const Json::Value& id : json::Elements(credited))
        known.push_back(json::AsString(id));

    Json::Value kept(Json::arrayValue);
    bool changed = false;
    for (const Json::Value& item : json::Elements(items))
    {
        const Json::Value& amountValue = json::Member(item, "amount");
        const std::string id = json::AsString(json::Member(item, "id"));
        const std::string type = json::AsString(json::Member(item, "type"));
        const std::string amountText = amountValue.isString() ? amountValue.asString() : std::string();
        const std::string signature = json::AsString(json::Member(item, "signature"));
        if (!IsValidId(id) || !VerifyRewardSignature(RewardSignedText(id, type, amountText, user, m_nonce), signature))
        {
            LogWarning("%s rewards: an item without a valid signature was refused", name);
            continue;
        }
        // A known id is not paid again but still goes into `kept`, and so into the next clear.
        // With "a" recorded and "a" and "b" listed, only "b" is paid and both are kept.
        if (std::find(known.begin(), known.end(), id) == known.end())
        {
            // An amount that reads as 0 still records the id, so the item is cleared like the
            // others.
            credit(ReadAmount(amountValue));
            known.push_back(id);
            changed = true;
        }
        if (std::none_of(kept.begin(), kept.end(), [&](const Json::Value& k) { return k.asString() == id; }))
            kept.append(id);
    }
    // Ids that the service no longer lists were cleared there, even if that clear's answer never arrived.
    changed = changed || kept.size() != credited.size();
    // With "a" and "b" recorded and only "b" listed, the sizes 1 and 2 differ, so the shorter list
    // is saved although nothing was paid. The record is written before the clear goes out, so the
    // ids are known before the service drops them.
    credited = kept;
    if (changed)
        m_services->saveProfile();
    // Does nothing for house offers, so their ids leave the record only when a later retrieval no
    // longer lists them.
    clearItems();
}

void CRewardFetcher::onClearResponse()
{
    std::vector<std::string> cleared = std::move(m_clearing);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. If the clear
    // failed, the ids are still in the profile and the next clear sends them again.
    m_clearing.clear();
    if (m_transport->getStatus() != 200)
    {
        LogInfo("Clear %s Reward FAIL! Response code: %d", Info(m_source).logName, m_transport->getStatus());
        return;
    }
    std::string text;
    Json::Value document;
    if (!m_transport->getBody(text) || !json::Parse(text, document))
        return;
    // Only the ids that the service names as cleared, of those that were asked for, leave the record. Any other
    // stays until a retrieval no longer lists it.
    std::vector<std::string> confirmed;
    for (const Json::Value& id : json::Elements(json::Member(document, "cleared")))
        if (std::find(cleared.begin(), cleared.end(), json::AsString(id)) != cleared.end())
            confirmed.push_back(json::AsString(id));
    if (confirmed.empty())
        return;
    // With "a", "b" and "c" asked for and "a", "c" and "x" named in the answer, "a" and "c" are
    // confirmed, "x" is ignored and "b" stays.
    Json::Value& credited = ledger();
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& id : json::Elements(credited))
        if (std::find(confirmed.begin(), confirmed.end(), json::AsString(id)) == confirmed.end())
            kept.append(id);
    credited = kept;
    m_services->saveProfile();
}
