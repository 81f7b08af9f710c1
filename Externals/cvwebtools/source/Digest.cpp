#include "cvwebtools/Digest.h"

#include "Hex.h"

#include <openssl/evp.h>

namespace cvwebtools
{
namespace
{

bool DigestHex(const EVP_MD* algorithm, const void* data, size_t size, char* out)
{
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (!data || size == 0 || !out || EVP_Digest(data, size, digest, &length, algorithm, nullptr) != 1)
        return false;
    for (unsigned i = 0; i < length; ++i)
        out = WriteHexByte(digest[i], out);
    return true;
}

}  // namespace

bool Md5Hex(const void* data, size_t size, char* out)
{
    return DigestHex(EVP_md5(), data, size, out);
}

bool Sha256Hex(const void* data, size_t size, char* out)
{
    return DigestHex(EVP_sha256(), data, size, out);
}

std::string Sha256Hex(std::string_view text)
{
    std::string hex(kSha256HexLength, '\0');
    return Sha256Hex(text.data(), text.size(), hex.data()) ? hex : std::string();
}

Md5Context::Md5Context() : m_context(EVP_MD_CTX_new(), &EVP_MD_CTX_free)
{
    Init();
}

void Md5Context::Init()
{
    EVP_DigestInit_ex(m_context.get(), EVP_md5(), nullptr);
}

void Md5Context::Update(const void* data, size_t size)
{
    EVP_DigestUpdate(m_context.get(), data, size);
}

std::array<uint8_t, 16> Md5Context::Final()
{
    std::array<uint8_t, 16> digest{};
    EVP_DigestFinal_ex(m_context.get(), digest.data(), nullptr);
    return digest;
}

}  // namespace cvwebtools
