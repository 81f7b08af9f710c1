/*
 * Turns key and value pairs into the query text of an ad link, either plain or encrypted.
 * Query::text checks each pair as UTF-8 and URL-encodes it; carriage passes that text through
 * Encrypt and Encode and wraps the result as a parameter of its own. Failures travel up as
 * nullopt, so a caller gets a complete query or none. The cipher is set up once, on first use, and
 * shared by later calls.
 */
#include "Online/Ads/AdLinkQuery.h"

#include "cvwebtools/Base64.h"
#include "cvwebtools/UrlEncoding.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace AdLink
{
namespace
{

/// The default shared with the reference service; deployments set their own.
constexpr std::string_view kDefaultLinkKey = "Sh2LnkQz";

/// DES lives in OpenSSL's legacy provider. It is loaded into a library context of the ads' own, so that nothing
/// else in the process (TLS above all) sees the legacy algorithms.
class DesCipher
{
public:
    // A step that fails leaves m_cipher null, which Encrypt reports as nullopt. The default
    // provider is loaded by name as well, because loading any provider explicitly stops OpenSSL
    // from supplying the default one by itself.
    DesCipher()
    {
        m_context = OSSL_LIB_CTX_new();
        if (m_context == nullptr)
            return;
        m_legacy = OSSL_PROVIDER_load(m_context, "legacy");
        m_default = OSSL_PROVIDER_load(m_context, "default");
        if (m_legacy != nullptr && m_default != nullptr)
            m_cipher = EVP_CIPHER_fetch(m_context, "DES-ECB", nullptr);
    }
    // Releases in reverse order of creation: the cipher comes from a provider, and the providers
    // live in the context. The two OpenSSL free calls accept null, so a half-finished set-up is
    // cleaned up too.
    ~DesCipher()
    {
        EVP_CIPHER_free(m_cipher);
        if (m_default != nullptr)
            OSSL_PROVIDER_unload(m_default);
        if (m_legacy != nullptr)
            OSSL_PROVIDER_unload(m_legacy);
        OSSL_LIB_CTX_free(m_context);
    }
    DesCipher(const DesCipher&) = delete;
    DesCipher& operator=(const DesCipher&) = delete;

    const EVP_CIPHER* get() const { return m_cipher; }

private:
    OSSL_LIB_CTX* m_context = nullptr;
    OSSL_PROVIDER* m_legacy = nullptr;
    OSSL_PROVIDER* m_default = nullptr;
    EVP_CIPHER* m_cipher = nullptr;
};

// The static is initialised once even when threads race for it, and it keeps ownership of the
// returned cipher. Null means that DES could not be had.
const EVP_CIPHER* Des()
{
    static DesCipher cipher;
    return cipher.get();
}

struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

}  // namespace

std::string LinkKey()
{
    // A variable that is set but empty counts as unset.
    const char* value = std::getenv("SPEEDHALL_AD_LINK_KEY");
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(kDefaultLinkKey);
}

std::optional<std::vector<uint8_t>> Encrypt(std::string_view key, std::span<const uint8_t> plain)
{
    const EVP_CIPHER* cipher = Des();
    if (cipher == nullptr)
        return std::nullopt;
    // DES takes exactly 8 key bytes: a shorter key is filled up with zeros, and anything past the
    // eighth character is ignored.
    std::array<unsigned char, 8> keyBytes{};
    for (size_t i = 0; i < keyBytes.size() && i < key.size(); ++i)
        keyBytes[i] = static_cast<unsigned char>(key[i]);

    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex2(context.get(), cipher, keyBytes.data(), nullptr, nullptr) != 1)
        return std::nullopt;
    // Padding adds 1 to 8 bytes to reach a multiple of 8, so 12 bytes become 16 and 16 become 24;
    // eight spare bytes are enough for every length.
    std::vector<uint8_t> out(plain.size() + 8);
    int written = 0;
    int last = 0;
    if (EVP_EncryptUpdate(context.get(), out.data(), &written, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1)
        return std::nullopt;
    // Cut to what was really written, since the buffer was sized for the longest padding.
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::string Encode(std::span<const uint8_t> bytes)
{
    std::string out;
    if (!bytes.empty())
        cvwebtools::Base64Encode(bytes.data(), bytes.size(), out);
    return out;
}

// Decodes each sequence instead of only matching byte patterns. E2 82 AC, for example, has a lead
// byte that announces three bytes and contributes 2; the next two bring the code to 0x82 and then
// to 0x20AC.
bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
            length = 2, code = lead & 0x1Fu;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, code = lead & 0x0Fu;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, code = lead & 0x07u;
        else
            return false;
        // A sequence cut off by the end of the text is invalid; this also keeps the loop below
        // within bounds.
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Indexed by sequence length, the smallest code that needs that many bytes. C0 80 decodes
        // to 0, below 0x80, and is refused as overlong; surrogates and codes above 0x10FFFF are
        // refused too.
        static constexpr std::array<uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

Query& Query::add(std::string_view key, std::string_view value)
{
    m_pairs.emplace_back(key, value);
    return *this;
}

// One invalid key or value voids the whole text, while a query without pairs gives an empty string
// rather than nullopt.
std::optional<std::string> Query::text() const
{
    std::string out;
    for (const auto& [key, value] : m_pairs)
    {
        if (!IsValidUtf8(key) || !IsValidUtf8(value))
            return std::nullopt;
        // Every pair writes at least its '=', so `out` is empty only before the first one, even if
        // that pair's key is empty.
        if (!out.empty())
            out += '&';
        cvwebtools::UrlEncode(key, out);
        out += '=';
        cvwebtools::UrlEncode(value, out);
    }
    return out;
}

// URL encoding comes before encryption, so what the receiver decrypts is itself a query string,
// separators included.
std::optional<std::string> Query::carriage(std::string_view key) const
{
    const std::optional<std::string> plain = text();
    if (!plain)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uint8_t*>(plain->data());
    const std::optional<std::vector<uint8_t>> encrypted = Encrypt(key, {bytes, plain->size()});
    if (!encrypted)
        return std::nullopt;
    return "data=" + Encode(*encrypted) + "&enc=2";
}

// Gives 32 lower-case digits, the high half of each byte first (0xA7 becomes "a7"), or an empty
// string when the digest fails.
std::string Md5Hex(std::string_view text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i)
    {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string_view LanguageCode(int languageIndex)
{
    static constexpr std::array<std::string_view, 12> kCodes = {"EN", "FR", "DE", "IT", "SP", "JP",
                                                                "KR", "CN", "BR", "RU", "TR", "AR"};
    // Any index outside the table, negative ones included, falls back to "EN".
    return languageIndex >= 0 && languageIndex < static_cast<int>(kCodes.size()) ? kCodes[languageIndex] : kCodes[0];
}

}  // namespace AdLink
