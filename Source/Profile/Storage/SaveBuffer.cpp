/*
 * Keeps a whole save file in memory, so that callers handle the payload in plain form. Open takes
 * a program-wide lock and, when reading, loads the image, deciphers it and then checksums the
 * plain bytes. Read and Write advance one position that starts at the header. Flush seals and
 * replaces the file in writing mode, then releases the lock.
 */
#include "Profile/Storage/SaveBuffer.h"

#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Xxtea.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <span>

namespace
{

static_assert(std::endian::native == std::endian::little, "the file's words are copied as they lie in memory");

constexpr size_t kChecksumOffset = 4;
constexpr size_t kPayloadOffset = 12;
constexpr size_t kInitialCapacity = 65536;
constexpr const char* kKeySetting = "SPEEDHALL_SAVE_KEY";
constexpr const char* kDefaultKey = "apexkerbslipstreamchequeredlap";

std::mutex g_mutex;

/// The first 16 bytes of the key text; a shorter text is padded with zeros.
cvwebtools::XxteaKey GetKey()
{
    const char* setting = std::getenv(kKeySetting);
    const std::string_view text = setting && *setting ? setting : kDefaultKey;
    cvwebtools::XxteaKey key{};
    std::memcpy(key.data(), text.data(), std::min(text.size(), sizeof(key)));
    return key;
}

std::span<uint8_t> GetPayload(std::vector<uint8_t>& image)
{
    // An image shorter than the 12-byte header gives an empty span, not an offset past its end.
    return std::span(image).subspan(std::min(kPayloadOffset, image.size()));
}

uint32_t ComputeChecksum(std::span<const uint8_t> bytes)
{
    return static_cast<uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

/// Runs the cipher over the payload's whole words, when there are enough. The bytes after them stay plain.
template <typename Cipher>
void ApplyCipher(Cipher cipher, std::span<uint8_t> payload)
{
    // The cipher works on 32-bit words: of a 23-byte payload, at most 20 bytes go through it.
    if (const size_t size = payload.size() - payload.size() % sizeof(uint32_t); size >= cvwebtools::kXxteaMinimumSize)
        cipher(payload.data(), size, payload.data(), size, GetKey());
}

}  // namespace

bool SaveBuffer::Open(const std::string& path, Mode mode)
{
    m_lock = std::unique_lock(g_mutex);
    m_path = path;
    m_mode = mode;
    if (mode == Mode::Writing)
    {
        m_image.reserve(kInitialCapacity);
        return true;
    }
    // A failed read must release the lock here, or the next Open would wait on it.
    if (!IOManager::ReadFile(path, m_image))
    {
        Release();
        return false;
    }
    Unseal();
    return true;
}

bool SaveBuffer::Flush()
{
    bool succeeded = true;
    if (m_mode == Mode::Writing)
    {
        Seal();
        succeeded = IOManager::ReplaceFile(m_path, m_image);
    }
    Release();
    return succeeded;
}

size_t SaveBuffer::Read(void* destination, size_t size)
{
    const size_t count = std::min(size, GetUnreadSize());
    std::copy_n(m_image.data() + m_position, count, static_cast<uint8_t*>(destination));
    m_position += count;
    return count;
}

size_t SaveBuffer::Write(const void* source, size_t size)
{
    // In writing mode the position is at the image's end, so each call appends.
    m_image.resize(m_position + size);
    std::copy_n(static_cast<const uint8_t*>(source), size, m_image.data() + m_position);
    m_position += size;
    return size;
}

void SaveBuffer::Unseal()
{
    ApplyCipher(cvwebtools::XxteaDecrypt, GetPayload(m_image));
    m_checksum = ComputeChecksum(GetPayload(m_image));
}

void SaveBuffer::Seal()
{
    const std::span<uint8_t> payload = GetPayload(m_image);
    // Past this check the image has at least 16 bytes, so the checksum word exists. A shorter
    // payload keeps the header as the caller wrote it.
    if (payload.size() < sizeof(uint32_t))
        return;
    const uint32_t checksum = ComputeChecksum(payload);
    std::memcpy(&m_image[kChecksumOffset], &checksum, sizeof(checksum));
    ApplyCipher(cvwebtools::XxteaEncrypt, payload);
}

// Move-assigning a fresh object also replaces the lock, which unlocks the mutex.
void SaveBuffer::Release()
{
    *this = SaveBuffer();
}
