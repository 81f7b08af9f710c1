/*
 * Keeps a buffer's client copy and host copy in step, leaving the graphics work to the Impl
 * methods. setData and reset replace the client copy and mark it for upload, and bind then brings
 * the host copy up to date. map prefers the client copy, and the outermost unmap passes written
 * bytes on to a bound host copy. getClientCopyReason tells whether a usage can do without client
 * data; where it cannot, setUsage, bind and a null setData allocate or keep a block.
 */
#include "ombrel/video/buffer/IBuffer.h"

#include "ombrel/Log.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ombrel::video
{
namespace
{

/// Such as "Dynamic (R,W+)".
std::string getUsageName(E_BUFFER_USAGE usage)
{
    constexpr std::pair<E_BUFFER_USAGE, const char*> kFlags[] = {
        {E_BUFFER_USAGE::Read, "R"}, {E_BUFFER_USAGE::Write, "W"}, {E_BUFFER_USAGE::Update, "W+"}};
    std::string flags;
    for (const auto& [flag, letters] : kFlags)
    {
        // Invalid is 255 and so has every flag bit set; without the test it would be shown with
        // all three flags.
        if (usage != E_BUFFER_USAGE::Invalid && hasAccess(usage, flag))
            flags.append(flags.empty() ? " (" : ",").append(letters);
    }
    return getEnumName(getBufferUsageNames(), static_cast<unsigned>(getUsageClass(usage))) + flags +
           (flags.empty() ? "" : ")");
}

}  // namespace

// A host buffer count of 0 becomes 1 and 5 becomes 3, with a warning. markDirty comes last because
// it reads the usage and the client data.
IBuffer::IBuffer(IVideoDriver* driver, SBufferDesc desc)
    : m_countedApart(desc.countedApart), m_driver(driver), m_clientData(desc.data), m_size(desc.size),
      m_type(desc.type), m_usage(desc.usage),
      m_hostBufferCount(std::clamp<uint8_t>(desc.hostBufferCount, 1, OMBREL_MAX_HOST_BUFFER_COUNT))
{
    if (desc.ownedData)
        adopt(std::move(desc.ownedData));
    if (m_hostBufferCount != desc.hostBufferCount)
        logf(ELL_WARNING, "buffer count %d clamped between 1 and OMBREL_MAX_HOST_BUFFER_COUNT (= %d)",
             desc.hostBufferCount, OMBREL_MAX_HOST_BUFFER_COUNT);
    markDirty();
}

const char* IBuffer::getClientCopyReason(E_BUFFER_USAGE usage) const
{
    if (hasAccess(usage, E_BUFFER_USAGE::Read) && !m_driver->hasFeature(E_DRIVER_FEATURE::MapBufferForReading))
        return "driver does not support mapping buffers in read mode";
    if (hasAccess(usage, E_BUFFER_USAGE::Write) && !m_driver->hasFeature(E_DRIVER_FEATURE::MapBuffer))
        return "driver does not support mapping buffers";
    if (hasAccess(usage, E_BUFFER_USAGE::Update) && m_hostBufferCount > 1)
        return "syncing multiple host buffers is currently only possible via client data";
    return nullptr;
}

void IBuffer::adopt(memory::Block block)
{
    m_ownedData = std::move(block);
    m_clientData = m_ownedData.get();
}

// Without client data a full-size block is allocated, but nothing is read back from the host copy.
// Borrowed data is copied, so that it no longer depends on the caller's memory; owned data simply
// stays.
void IBuffer::keepClientCopy(const char* reason)
{
    const char* remedy = "current data kept";
    if (!m_clientData)
    {
        adopt(memory::allocateBlock(m_size));
        remedy = m_bound ? "new client data allocated but host content is lost" : "forced allocation of client data";
    }
    else if (copyClientData())
    {
        remedy = "created a copy of current client data for safety";
    }
    logf(ELL_ERROR, "can not assign null client data to buffer with usage %s because %s; %s",
         getUsageName(m_usage).c_str(), reason, remedy);
}

void IBuffer::dropClientData()
{
    if (m_size != 0)
    {
        if (const char* reason = getClientCopyReason(m_usage))
            return keepClientCopy(reason);
        if (m_bound && isOutOfDate())
            log("setting data of buffer to NULL but buffer is bound and dirty; did you forget to bind?", ELL_WARNING);
    }
    adopt(nullptr);
}

// Passing the current pointer again leaves ownership as it is and only marks the content as
// changed.
void IBuffer::setData(void* borrowed)
{
    if (!borrowed)
    {
        dropClientData();
    }
    else if (borrowed != m_clientData)
    {
        m_ownedData.reset();
        m_clientData = borrowed;
    }
    markDirty();
}

void IBuffer::setData(memory::Block owned)
{
    if (owned)
        adopt(std::move(owned));
    else
        dropClientData();
    markDirty();
}

// A bound buffer without client data has nothing to upload from, so its flag is left alone.
void IBuffer::markDirty()
{
    const bool hostCopyIsTheOnlyOne = m_bound && !m_clientData;
    if (!isClientOnly() && !hostCopyIsTheOnlyOne)
        m_dirty = true;
}

void IBuffer::releaseHostCopy()
{
    if (m_bound)
        unbindImpl();
    // Cleared before markDirty, which would otherwise skip a bound buffer without client data.
    m_bound = false;
    m_bindFailed = false;
    m_rangesPending = false;
    markDirty();
}

void IBuffer::setUsage(E_BUFFER_USAGE usage)
{
    const E_BUFFER_USAGE old = m_usage;
    if (getUsageClass(usage) != getUsageClass(old))
    {
        releaseHostCopy();
        m_usage = getUsageClass(usage);
        // releaseHostCopy still judged by the old class, so the flag is set anew: from None to
        // Static it becomes true, from Static to None false.
        m_dirty = !isClientOnly();
    }

    const char* reason = getClientCopyReason(usage);
    if (reason && !m_clientData && usage != old)
    {
        logf(ELL_WARNING, "changing buffer usage from %s to %s forced reallocation of client data because %s%s",
             getUsageName(old).c_str(), getUsageName(usage).c_str(), reason,
             m_bound ? "; host copy content is lost" : "");
        setData(memory::allocateBlock(m_size));
    }
    m_usage = usage;
}

bool IBuffer::resize(uint32_t size)
{
    while (isMapped())
        unmap();
    if (size == m_size)
        return false;
    releaseHostCopy();
    // The old client data is too short to be kept for a larger buffer.
    if (size > m_size)
        m_clientData = nullptr;
    m_size = size;
    return true;
}

bool IBuffer::reset(uint32_t size, void* borrowed)
{
    const bool resized = resize(size);
    // After growth m_clientData is null, so setData would take the buffer's own block for a
    // foreign pointer and free it. Restoring the pointer first makes setData see no change.
    if (borrowed && borrowed == m_ownedData.get())
        m_clientData = borrowed;
    setData(borrowed);
    return resized;
}

bool IBuffer::reset(uint32_t size, memory::Block owned)
{
    const bool resized = resize(size);
    setData(std::move(owned));
    return resized;
}

void IBuffer::bind(uint32_t flags, uint32_t timeoutMs)
{
    if ((m_bound && !isOutOfDate()) || isClientOnly())
        return;
    const char* reason = m_clientData ? nullptr : getClientCopyReason(m_usage);
    if (reason)
    {
        logf(ELL_WARNING, "binding buffer with usage %s with no client data forced reallocation of client data %s",
             getUsageName(m_usage).c_str(), reason);
        adopt(memory::allocateBlock(m_size));
    }
    bindImpl(flags, timeoutMs);
}

void* IBuffer::map(E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t length, uint32_t flags)
{
    // Added in 64 bits: offset 0xFFFFFFF0 with length 0x20 would otherwise wrap to 0x10 and pass.
    if (uint64_t{offset} + length > m_size)
        return nullptr;
    if (isMapped())
    {
        ++m_mapping.depth;
        // Addresses count from the outermost mapping: if that began at offset 64, a request for
        // offset 96 gets its pointer plus 32.
        return m_mapping.pointer + (ptrdiff_t{offset} - m_mapping.offset);
    }

    const bool byDriver = !m_clientData;
    void* pointer = nullptr;
    if (!byDriver)
        pointer = static_cast<std::byte*>(m_clientData) + offset;
    else if (m_bound)
        pointer = mapImpl(access, offset, length, flags);
    // A null result leaves the depth unchanged, so it must not be paired with an unmap.
    if (pointer)
        m_mapping = {static_cast<std::byte*>(pointer), offset, length, flags, 1, access, byDriver};
    return pointer;
}

void IBuffer::unmap()
{
    if (m_mapping.depth > 1)
    {
        --m_mapping.depth;
        return;
    }
    // A read mapping changes nothing, and an unbound buffer has no host copy to update. An unmap
    // without a mapping does nothing either, since an empty SMapping has Read access and byDriver
    // false.
    if (m_mapping.byDriver)
    {
        unmapImpl();
    }
    else if (m_bound && m_mapping.access != E_BUFFER_MAP_ACCESS::Read)
    {
        const uint32_t flags = m_mapping.flags & (EBMF_UPLOAD_AT_ONCE | EBMF_DIRTY_RANGE);
        subDataImpl(m_mapping.offset, m_mapping.length, m_mapping.pointer, flags, 0);
    }
    m_mapping = {};
}

boost::intrusive_ptr<IBuffer> IBuffer::clone()
{
    boost::intrusive_ptr<IBuffer> copy = cloneImpl(
        {.type = m_type, .usage = m_usage, .size = m_size, .data = m_clientData, .hostBufferCount = m_hostBufferCount});
    // The clone was lent this buffer's pointer. An owned block can be freed with this buffer, so
    // the clone makes its own copy.
    if (copy && ownsClientData())
        copy->copyClientData();
    return copy;
}

bool IBuffer::copyClientData()
{
    if (ownsClientData() || !m_clientData || m_size == 0)
        return false;
    memory::Block copy = memory::allocateBlock(m_size);
    if (!copy)
        return false;
    std::memcpy(copy.get(), m_clientData, m_size);
    adopt(std::move(copy));
    return true;
}

}  // namespace ombrel::video
