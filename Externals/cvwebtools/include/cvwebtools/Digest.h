#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace cvwebtools
{

inline constexpr size_t kMd5HexLength = 32;
inline constexpr size_t kSha256HexLength = 64;

/// Write the digest as upper-case hexadecimal digits, with no terminator. They fail when there are no bytes.
bool Md5Hex(const void* data, size_t size, char* out);
bool Sha256Hex(const void* data, size_t size, char* out);

/// Empty for an empty text.
std::string Sha256Hex(std::string_view text);

/// MD5 over bytes that arrive in pieces.
class Md5Context
{
public:
    Md5Context();

    /// Starts a new digest. A fresh context has already started one.
    void Init();
    void Update(const void* data, size_t size);
    std::array<uint8_t, 16> Final();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_context;
};

}  // namespace cvwebtools
