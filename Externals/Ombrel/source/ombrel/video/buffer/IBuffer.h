#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/Memory.h"
#include "ombrel/video/buffer/BufferEnums.h"

#include <boost/intrusive_ptr.hpp>

#include <cstddef>
#include <cstdint>

namespace ombrel::video
{

class CDirtyRangeSet;
class IVideoDriver;

inline constexpr uint8_t OMBREL_MAX_HOST_BUFFER_COUNT = 3;

struct SBufferDesc
{
    E_BUFFER_TYPE type = E_BUFFER_TYPE::Vertex;
    E_BUFFER_USAGE usage = E_BUFFER_USAGE::Static;
    uint32_t size = 0;                  ///< bytes
    void* data = nullptr;               ///< Client data that stays the caller's, or null.
    memory::Block ownedData = nullptr;  ///< Client data that the buffer takes over, in place of `data`.
    uint8_t hostBufferCount = 1;
    bool countedApart = false;  ///< Counts in the driver's second buffer-memory counter.
};

/// Vertex or index data, held as a client copy in main memory, as a host copy in the graphics API, or as both.
/// Used by one thread at a time.
class IBuffer : public IReferenceCounted
{
public:
    /// Replaces the client copy by memory that stays the caller's, or by a block of the buffer's own.
    /// Null drops it, unless the usage cannot do without one.
    void setData(void* borrowed);
    void setData(memory::Block owned);

    /// As setData; a new size also releases the host copy. Returns whether the size changed.
    bool reset(uint32_t size, void* borrowed);
    bool reset(uint32_t size, memory::Block owned);

    void setUsage(E_BUFFER_USAGE usage);

    /// Notes that the client copy changed, so that the next bind uploads all of it.
    void markDirty();

    /// Creates the host copy or brings it up to date. `flags` are E_BUFFER_BIND_FLAG bits.
    void bind(uint32_t flags = EBBF_DEFAULT, uint32_t timeoutMs = 0);

    /// The address of a range, or null. Mappings nest; the outermost one decides access and `flags`
    /// (E_BUFFER_MAP_FLAG bits).
    void* map(E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t length, uint32_t flags = 0);
    void unmap();

    /// A buffer with the same content. Owned client data is copied, borrowed data is shared.
    boost::intrusive_ptr<IBuffer> clone();

    /// Turns borrowed client data into a private copy; false when there was nothing to do.
    bool copyClientData();

    IVideoDriver* getDriver() const { return m_driver; }
    void* getClientData() const { return m_clientData; }
    uint32_t getSize() const { return m_size; }
    E_BUFFER_TYPE getType() const { return m_type; }
    E_BUFFER_USAGE getUsage() const { return m_usage; }
    uint8_t getHostBufferCount() const { return m_hostBufferCount; }
    bool ownsClientData() const { return m_ownedData != nullptr; }
    bool isClientOnly() const { return getUsageClass(m_usage) == E_BUFFER_USAGE::None; }
    bool isBound() const { return m_bound; }
    bool hasBindFailed() const { return m_bindFailed; }
    bool isOutOfDate() const { return m_dirty || m_rangesPending; }
    bool isMapped() const { return m_mapping.depth != 0; }

    virtual void flushMappedRangeImpl(uint32_t offset, uint32_t length) = 0;

    /// Takes a written range into the host copy: now with EBMF_UPLOAD_AT_ONCE, otherwise at the next bind.
    virtual void subDataImpl(uint32_t offset, uint32_t length, void* data, uint32_t flags, uint32_t timeoutMs) = 0;

    /// Uploads the given ranges of the client copy. EBMF_UNSYNCHRONIZED asks to do so through mappings.
    virtual void updateRangesImpl(const CDirtyRangeSet& ranges, uint32_t mergeDistance, uint32_t flags) = 0;

protected:
    struct SMapping
    {
        std::byte* pointer = nullptr;
        uint32_t offset = 0;
        uint32_t length = 0;
        uint32_t flags = 0;
        uint32_t depth = 0;
        E_BUFFER_MAP_ACCESS access = E_BUFFER_MAP_ACCESS::Read;
        bool byDriver = false;
    };

    IBuffer(IVideoDriver* driver, SBufferDesc desc);

    virtual void bindImpl(uint32_t flags, uint32_t timeoutMs) = 0;
    virtual void unbindImpl() = 0;
    virtual void* mapImpl(E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t length, uint32_t flags) = 0;
    virtual void unmapImpl() = 0;
    virtual boost::intrusive_ptr<IBuffer> cloneImpl(SBufferDesc desc) = 0;

    SMapping m_mapping;
    bool m_bound = false;  ///< The host copy exists and has been filled.
    bool m_bindFailed = false;
    bool m_dirty = false;  ///< The whole host copy is out of date.
    bool m_rangesPending = false;
    const bool m_countedApart;

private:
    /// Why the usage needs a client copy on this driver, or null when it does not.
    const char* getClientCopyReason(E_BUFFER_USAGE usage) const;
    void keepClientCopy(const char* reason);
    void adopt(memory::Block block);
    void dropClientData();
    bool resize(uint32_t size);
    void releaseHostCopy();

    IVideoDriver* m_driver = nullptr;
    void* m_clientData = nullptr;
    memory::Block m_ownedData;  ///< Holds m_clientData unless that is borrowed.
    uint32_t m_size = 0;
    E_BUFFER_TYPE m_type = E_BUFFER_TYPE::Vertex;
    E_BUFFER_USAGE m_usage = E_BUFFER_USAGE::Static;
    uint8_t m_hostBufferCount = 1;
};

/// Maps a whole buffer for the length of a scope. Tests false when there is no buffer or it cannot be mapped.
class MappedBufferRef
{
public:
    MappedBufferRef(IBuffer* buffer, E_BUFFER_MAP_ACCESS access, uint32_t flags = 0)
        : m_buffer(buffer),
          m_data(buffer ? static_cast<std::byte*>(buffer->map(access, 0, buffer->getSize(), flags)) : nullptr)
    {
    }

    ~MappedBufferRef()
    {
        if (m_data)
            m_buffer->unmap();
    }

    MappedBufferRef(const MappedBufferRef&) = delete;
    MappedBufferRef& operator=(const MappedBufferRef&) = delete;

    explicit operator bool() const { return m_data != nullptr; }
    std::byte* data() const { return m_data; }

private:
    IBuffer* m_buffer;
    std::byte* m_data;
};

}  // namespace ombrel::video
