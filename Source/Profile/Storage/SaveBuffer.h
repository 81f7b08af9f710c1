#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

/// The in-memory image of an enciphered file: three plain header words, of which the second is the CRC-32 of the plain
/// payload, then the payload under XXTEA. Only one is open at a time in the whole program; opening another waits.
///
/// The key is the setting `SPEEDHALL_SAVE_KEY`. It keeps casual editors out; it is no secret from a determined player.
class SaveBuffer
{
public:
    enum class Mode
    {
        Idle,
        Reading,
        Writing,
    };

    /// Fails when the file cannot be read. In writing mode nothing touches the disk before `Flush`.
    bool Open(const std::string& path, Mode mode);

    /// Ends the use. In writing mode it replaces the file in one step; on failure the earlier file is intact.
    bool Flush();

    /// Both return the number of bytes copied.
    size_t Read(void* destination, size_t size);
    size_t Write(const void* source, size_t size);

    /// Of the payload as it was read. The caller compares it with the second header word.
    uint32_t GetChecksum() const { return m_checksum; }
    size_t GetUnreadSize() const { return m_image.size() - m_position; }

private:
    void Unseal();
    void Seal();
    void Release();

    std::unique_lock<std::mutex> m_lock;
    std::string m_path;
    std::vector<uint8_t> m_image;
    size_t m_position = 0;
    Mode m_mode = Mode::Idle;
    uint32_t m_checksum = 0;
};
