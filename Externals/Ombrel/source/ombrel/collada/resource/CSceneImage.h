#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ombrel::io
{
class IReadFile;
}

namespace ombrel::collada
{

struct SRootRecord;

/// The resident part of a scene file: read, relocated and checked once, and constant from then on. Every pointer
/// field has become a distance, so the image holds no address and can be copied as bytes.
class CSceneImage
{
public:
    /// Gives the image of the shared file of that name, or null. It must last until `load` returns.
    using DependencyLookup = std::function<const CSceneImage*(const std::string& name)>;

    /// Returns why the file is refused, or null when it has been loaded.
    [[nodiscard]] const char* load(io::IReadFile& file, const DependencyLookup& findDependency);

    std::span<const uint8_t> getBytes() const { return m_bytes; }
    /// A shared file holds texts and records for the scene files that depend on it, and has no root record.
    bool isShared() const { return m_isShared; }
    const SRootRecord& getRoot() const;

private:
    struct SHeader;

    /// Where the bytes of one file lie in the image.
    struct SAddressSpace
    {
        /// The position of a file offset, or -1 when the image has no such byte.
        int64_t locate(uint32_t offset) const;

        uint32_t base = 0;
        uint32_t tableSize = 0;  ///< of the relocation table, which the image leaves out
        size_t start = 0;
        size_t size = 0;
    };

    const char* appendDependency(io::IReadFile& file, const SHeader& header, const DependencyLookup& findDependency);
    const char* relocate(const SHeader& header, std::span<const uint32_t> entries);
    const char* validate() const;
    const SHeader& getHeader() const;

    std::vector<uint8_t> m_bytes;  ///< the file's own, then a private copy of its shared file's
    SAddressSpace m_own;
    SAddressSpace m_foreign;
    bool m_isShared = false;
};

}  // namespace ombrel::collada
