/*
 * Keeps a buffer's client data and its ring of OpenGL objects in step. Changes are noted as dirty
 * ranges, one set per ring entry, and an entry receives what it lacks when an update makes it
 * current. Drawing marks the current entry as used, which makes the next write move on to another.
 * Work requested on a thread without a context is handed to the graphics thread with a reference
 * that keeps the buffer alive. Objects are created by the first bind that has a context, and
 * nothing is uploaded through the ring before that.
 */
#include "ombrel/video/gles/CBuffer.h"

#include "ombrel/core/ProcessBuffer.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/gles/CCommonGLDriver.h"

#include <algorithm>
#include <cstring>

namespace ombrel::video
{
namespace
{

constexpr uint32_t kMergeDistance = 0;  ///< bytes

GLenum toGLTarget(E_BUFFER_TYPE type)
{
    // Any type but Index ends up as GL_ARRAY_BUFFER, so callers check hasGLKind before they create
    // or map host buffers.
    return type == E_BUFFER_TYPE::Index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
}

GLenum toGLUsage(E_BUFFER_USAGE usage)
{
    switch (getUsageClass(usage))
    {
    case E_BUFFER_USAGE::Static: return GL_STATIC_DRAW;
    case E_BUFFER_USAGE::Stream: return GL_STREAM_DRAW;
    default: return GL_DYNAMIC_DRAW;
    }
}

GLbitfield toGLMapBits(E_BUFFER_MAP_ACCESS access, uint32_t flags)
{
    const GLbitfield explicitFlush = (flags & EBMF_EXPLICIT_FLUSH) ? GL_MAP_FLUSH_EXPLICIT_BIT_EXT : 0;
    // Flags are dropped for reading, because OpenGL allows explicit flushing only together with
    // write access.
    if (access == E_BUFFER_MAP_ACCESS::Read)
        return GL_MAP_READ_BIT_EXT;
    // OpenGL refuses to discard, or to skip synchronising, what is to be read.
    if (access == E_BUFFER_MAP_ACCESS::ReadWrite)
        return GL_MAP_READ_BIT_EXT | GL_MAP_WRITE_BIT_EXT | explicitFlush;
    // Only the mapped range is invalidated, so the rest of the object keeps its content.
    return GL_MAP_WRITE_BIT_EXT | explicitFlush | ((flags & EBMF_DISCARD) ? GL_MAP_INVALIDATE_RANGE_BIT_EXT : 0) |
           ((flags & EBMF_UNSYNCHRONIZED) ? GL_MAP_UNSYNCHRONIZED_BIT_EXT : 0);
}

// Creation and deletion must pick the same counter, or the totals drift apart.
std::atomic<int64_t>& getCounter(SGLMemoryCounters& memory, bool countedApart)
{
    return countedApart ? memory.buffersCountedApart : memory.buffers;
}

}  // namespace

void bindGLBuffer(SGLBindings& bindings, E_BUFFER_TYPE type, GLuint name, bool force)
{
    GLuint& bound = bindings.buffers[static_cast<size_t>(type)];
    // Force is for when the cached name is right but OpenGL still has to be told, as after a
    // change made by another context.
    if (bound != name || force)
        glBindBuffer(toGLTarget(type), name);
    bound = name;
}

/// Binds the current host buffer. A loading thread leaves nothing bound, and publishes its work to the drawing thread.
class CBuffer::CScopedBinding
{
public:
    explicit CScopedBinding(CBuffer& buffer) : m_buffer(buffer)
    {
        // The exchange consumes the rebind request, so one change costs one extra bind.
        if (m_onDrawingThread)
            bindGLBuffer(*buffer.m_bindings, buffer.getType(), buffer.getGLName(),
                         buffer.m_forceRebind.exchange(false));
        else
            glBindBuffer(buffer.getTarget(), buffer.getGLName());
    }

    ~CScopedBinding()
    {
        if (m_onDrawingThread)
            return;
        glBindBuffer(m_buffer.getTarget(), 0);
        m_buffer.m_forceRebind = true;
        glFlush();
    }

private:
    CBuffer& m_buffer;
    // Asked once and kept, so that constructor and destructor take the same branch.
    const bool m_onDrawingThread = isDrawingThread();
};

CBuffer::CBuffer(CCommonGLDriver& driver, SBufferDesc desc)
    : IBuffer(&driver, std::move(desc)), m_glDriver(driver), m_bindings(driver.getSharedBindings()),
      m_memory(driver.getMemoryCounters())
{
}

CBuffer::~CBuffer()
{
    // Deleting the object ends a real mapping.
    if (m_mappingEmulated)
        unmapImpl();
    if (m_bound)
        unbindImpl();
}

GLenum CBuffer::getTarget() const
{
    return toGLTarget(getType());
}

bool CBuffer::hasFeature(E_DRIVER_FEATURE feature) const
{
    return m_glDriver.hasFeature(feature);
}

bool CBuffer::bindForDrawing()
{
    bind();
    // Still unbound when the work was only posted to the graphics thread, when the type has no
    // OpenGL kind, or when creation failed.
    if (!m_bound)
        return false;
    // The plain read comes first and spares the usual draw an atomic exchange.
    bindGLBuffer(*m_bindings, getType(), getGLName(), m_forceRebind && m_forceRebind.exchange(false));
    m_usedSinceUpload = true;
    return true;
}

void CBuffer::bindImpl(uint32_t flags, uint32_t timeoutMs)
{
    if (!hasGraphicsContext())
    {
        // The wait flag is removed because the task itself already runs where the work is done.
        auto work = [self = boost::intrusive_ptr<CBuffer>(this), flags] { self->bind(flags & ~EBBF_WAIT); };
        if (flags & EBBF_WAIT)
            runGraphicsTask(std::move(work), timeoutMs);
        else
            postGraphicsTask(std::move(work));
        return;
    }

    if (m_bound)
        update(0);
    else if (hasGLKind())
        createHostBuffers();

    // Requires m_bound, so that a failed creation does not throw away the only copy of the data.
    if ((flags & EBBF_DROP_CLIENT_DATA) && m_bound && getClientData())
        setData(nullptr);
}

void CBuffer::createHostBuffers()
{
    testGLError();  // so that an earlier error is not taken for this buffer's
    glGenBuffers(getHostBufferCount(), m_names.data());
    m_bindFailed = false;
    // The member itself is the loop counter, because CScopedBinding binds whichever entry
    // m_current names.
    for (m_current = 0; m_current < getHostBufferCount() && !m_bindFailed; ++m_current)
    {
        const CScopedBinding binding(*this);
        // Null client data is allowed and reserves storage with undefined content.
        glBufferData(getTarget(), getSize(), getClientData(), toGLUsage(getUsage()));
        m_bindFailed = testGLError();
        m_lacking[m_current].clear();
    }
    m_current = 0;
    // Counted in full even after a failure, since unbindImpl subtracts the same full amount.
    getCounter(*m_memory, m_countedApart) += int64_t{getSize()} * getHostBufferCount();

    if (m_bindFailed)
        return unbindImpl();
    m_bound = true;
    m_dirty = false;
    m_rangesPending = false;
    // Counts the new ring as used, so with three entries the first update goes to entry 1, not 0.
    m_usedSinceUpload = true;
}

void CBuffer::unbindImpl()
{
    // Everything is captured by value, because the task may run after this buffer is gone and the
    // members are reset below.
    auto destroy = [bindings = m_bindings, memory = m_memory, names = m_names, type = getType(),
                    bytes = int64_t{getSize()} * getHostBufferCount(), countedApart = m_countedApart] {
        // Deleting a bound object resets OpenGL's binding to zero. The cache must follow, or a
        // later buffer given the same name would be taken for bound already.
        const GLuint bound = bindings->buffers[static_cast<size_t>(type)];
        if (bound != 0 && std::find(names.begin(), names.end(), bound) != names.end())
            bindGLBuffer(*bindings, type, 0);
        // Unused slots hold zero, which glDeleteBuffers ignores.
        glDeleteBuffers(static_cast<GLsizei>(names.size()), names.data());
        getCounter(*memory, countedApart) -= bytes;
    };
    // Only the drawing thread may look at the binding cache.
    if (isDrawingThread() && hasGraphicsContext())
        destroy();
    else
        postGraphicsTask(std::move(destroy));

    m_names = {};
    m_forceRebind = false;
    m_usedSinceUpload = false;
}

void CBuffer::advanceIfUsed()
{
    // From entry 2 of 3, (2 + 1) % 3 leads back to 0. Writes with no draw between them stay on one
    // entry, and a ring of one always stays at 0.
    if (m_usedSinceUpload)
        m_current = (m_current + 1) % getHostBufferCount();
    m_usedSinceUpload = false;
}

void* CBuffer::mapImpl(E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t length, uint32_t flags)
{
    const bool writeOnly = access == E_BUFFER_MAP_ACCESS::Write;
    if (!hasGLKind() || !hasGraphicsContext() || (!writeOnly && !hasFeature(E_DRIVER_FEATURE::MapBufferForReading)))
        return nullptr;

    if (!hasFeature(E_DRIVER_FEATURE::MapBuffer))
    {
        // A fresh block holds none of the buffer's content, so it can stand in only when the
        // caller discards that content.
        if (!(flags & EBMF_DISCARD))
            return nullptr;
        // unmapImpl reads the same flag to choose the matching release.
        void* block =
            (flags & EBMF_HEAP_BLOCK) ? memory::allocateBlock(length).release() : core::allocProcessBuffer(length);
        m_mappingEmulated = block != nullptr;
        advanceIfUsed();
        return block;
    }

    // What is read must come from the host buffer that was written last.
    if (writeOnly)
        advanceIfUsed();
    // A mapping belongs to the object and not to the binding point, so it outlives this scope.
    const CScopedBinding binding(*this);
    const SGLFunctions& gl = m_glDriver.getGLFunctions();
    if (hasFeature(E_DRIVER_FEATURE::MapBufferRange))
        return gl.mapBufferRange(getTarget(), offset, length, toGLMapBits(access, flags));
    // This call maps the whole object, so the offset is added by hand, but never to a null result.
    auto* start = static_cast<std::byte*>(gl.mapBuffer(getTarget(), GL_WRITE_ONLY_OES));
    return start ? start + offset : nullptr;
}

void CBuffer::unmapImpl()
{
    const CScopedBinding binding(*this);
    if (!m_mappingEmulated)
    {
        m_glDriver.getGLFunctions().unmapBuffer(getTarget());
        return;
    }

    // With explicit flushing, flushMappedRangeImpl has already sent the ranges that count.
    if (!(m_mapping.flags & EBMF_EXPLICIT_FLUSH))
        glBufferSubData(getTarget(), m_mapping.offset, m_mapping.length, m_mapping.pointer);
    if (m_mapping.flags & EBMF_HEAP_BLOCK)
        memory::Block(reinterpret_cast<uint8_t*>(m_mapping.pointer)).reset();
    else
        core::releaseProcessBuffer(m_mapping.pointer);
    m_mappingEmulated = false;
}

void CBuffer::flushMappedRangeImpl(uint32_t offset, uint32_t length)
{
    const CScopedBinding binding(*this);
    // The offset is relative to the mapping. For a mapping at 256, a flush at 16 writes to byte
    // 272 of the object but reads from byte 16 of the block.
    if (m_mappingEmulated)
        glBufferSubData(getTarget(), m_mapping.offset + offset, length, m_mapping.pointer + offset);
    else if (m_mapping.byDriver && hasFeature(E_DRIVER_FEATURE::FlushMappedRange))
        m_glDriver.getGLFunctions().flushMappedBufferRange(getTarget(), offset, length);
}

void CBuffer::addDirtyRange(uint32_t offset, uint32_t length)
{
    // Each entry must receive the change in its own turn. If A is written, drawn and followed by
    // B, the first update gives A to entry 1, and the second gives both A and B to entry 2.
    for (uint32_t i = 0; i < getHostBufferCount(); ++i)
        m_lacking[i].add(offset, length, kMergeDistance);
    m_rangesPending = true;
}

void CBuffer::update(uint32_t flags)
{
    if (m_dirty)
        addDirtyRange(0, getSize());
    m_dirty = false;
    m_rangesPending = false;
    if (!getClientData())
        return;

    // Must precede the use of m_lacking, since it decides whose missing ranges are sent.
    advanceIfUsed();
    thread_local std::vector<CDirtyRangeSet::SRange> ranges;
    m_lacking[m_current].normalize(kMergeDistance);
    m_lacking[m_current].takeRanges(ranges);

    const CScopedBinding binding(*this);
    for (const CDirtyRangeSet::SRange& range : ranges)
        upload(range, flags);
}

void CBuffer::upload(const CDirtyRangeSet::SRange& range, uint32_t flags)
{
    const std::byte* source = static_cast<const std::byte*>(getClientData()) + range.start;
    if (flags & EBMF_UNSYNCHRONIZED)
    {
        const SGLFunctions& gl = m_glDriver.getGLFunctions();
        // Explicit flushing is masked out because nothing is flushed before the unmap, which would
        // leave the written bytes undefined. If mapping fails, the copy below takes over.
        const GLbitfield bits = toGLMapBits(E_BUFFER_MAP_ACCESS::Write, flags & ~EBMF_EXPLICIT_FLUSH);
        if (void* destination = gl.mapBufferRange(getTarget(), range.start, range.size, bits))
        {
            std::memcpy(destination, source, range.size);
            gl.unmapBuffer(getTarget());
            return;
        }
    }
    glBufferSubData(getTarget(), range.start, range.size, source);
}

void CBuffer::subDataImpl(uint32_t offset, uint32_t length, void* data, uint32_t flags, uint32_t timeoutMs)
{
    // Without the upload flag the range is only noted, and a later update sends it.
    if (!(flags & EBMF_UPLOAD_AT_ONCE))
        return addDirtyRange(offset, length);
    if (!hasGraphicsContext())
        return deferSubData(offset, length, data, flags, timeoutMs);
    if (!m_bound)
        return;

    // Here the bytes come from the client data, not from the argument, and the other entries
    // remember the range for their turn.
    if (getClientData())
    {
        addDirtyRange(offset, length);
        return update(0);
    }
    advanceIfUsed();
    const CScopedBinding binding(*this);
    glBufferSubData(getTarget(), offset, length, data);
}

void CBuffer::deferSubData(uint32_t offset, uint32_t length, void* data, uint32_t flags, uint32_t timeoutMs)
{
    const bool waits = !(flags & EBMF_ASYNCHRONOUS);
    std::shared_ptr<uint8_t[]> owned;
    if (flags & EBMF_TAKE_DATA)
    {
        // Released with delete[], so a caller that gives its data away must have allocated it with
        // new[].
        owned.reset(static_cast<uint8_t*>(data));
    }
    else if (waits ? timeoutMs != 0 : (flags & EBMF_COPY_DATA) != 0)
    {
        // A caller that may give up waiting cannot be trusted to keep its data either.
        owned.reset(new uint8_t[length]);
        data = std::memcpy(owned.get(), data, length);
    }

    auto work = [self = boost::intrusive_ptr<CBuffer>(this), owned, offset, length, data] {
        self->subDataImpl(offset, length, data, EBMF_UPLOAD_AT_ONCE, 0);
    };
    if (waits)
        runGraphicsTask(std::move(work), timeoutMs);
    else
        postGraphicsTask(std::move(work));
}

void CBuffer::updateRangesImpl(const CDirtyRangeSet& ranges, uint32_t mergeDistance, uint32_t flags)
{
    if (!m_bound)
        return;
    for (uint32_t i = 0; i < getHostBufferCount(); ++i)
        m_lacking[i].merge(ranges, mergeDistance);
    // Stays set when there is no context here, until an update clears it.
    m_rangesPending = true;

    // Without both features the unsynchronised flag is removed, so that upload does not call
    // mapBufferRange.
    const bool canMap =
        hasFeature(E_DRIVER_FEATURE::MapBufferRange) && hasFeature(E_DRIVER_FEATURE::MapBufferUnsynchronized);
    if (hasGraphicsContext())
        update(canMap ? flags : flags & ~EBMF_UNSYNCHRONIZED);
}

boost::intrusive_ptr<IBuffer> CBuffer::cloneImpl(SBufferDesc desc)
{
    if (!getClientData())
    {
        // The only copy is on the host, so it is read back. If mapping or allocation fails, the
        // clone is created without this content. The mapping ends with this block, before the
        // clone is made.
        const MappedBufferRef content(this, E_BUFFER_MAP_ACCESS::Read);
        desc.ownedData = content ? memory::allocateBlock(getSize()) : nullptr;
        if (desc.ownedData)
            std::memcpy(desc.ownedData.get(), content.data(), getSize());
    }
    return m_glDriver.createBuffer(std::move(desc));
}

}  // namespace ombrel::video
