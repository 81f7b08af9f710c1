#pragma once

#include "ombrel/video/DriverFeatures.h"
#include "ombrel/video/buffer/CDirtyRangeSet.h"
#include "ombrel/video/buffer/IBuffer.h"
#include "ombrel/video/gles/GL.h"

#include <array>
#include <atomic>
#include <memory>

namespace ombrel::video
{

class CCommonGLDriver;
struct SGLBindings;
struct SGLMemoryCounters;

/// A buffer whose host copy is a ring of up to three OpenGL buffer objects. A write that follows a draw goes to the
/// next one, so that it need not wait for the GPU.
class CBuffer final : public IBuffer
{
public:
    CBuffer(CCommonGLDriver& driver, SBufferDesc desc);
    ~CBuffer() override;

    /// Brings the host copy up to date and binds it for a draw; false when there is none.
    bool bindForDrawing();

    GLuint getGLName() const { return m_names[m_current]; }

    void flushMappedRangeImpl(uint32_t offset, uint32_t length) override;
    void subDataImpl(uint32_t offset, uint32_t length, void* data, uint32_t flags, uint32_t timeoutMs) override;
    void updateRangesImpl(const CDirtyRangeSet& ranges, uint32_t mergeDistance, uint32_t flags) override;

private:
    class CScopedBinding;

    void bindImpl(uint32_t flags, uint32_t timeoutMs) override;
    void unbindImpl() override;
    void* mapImpl(E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t length, uint32_t flags) override;
    void unmapImpl() override;
    boost::intrusive_ptr<IBuffer> cloneImpl(SBufferDesc desc) override;

    bool hasGLKind() const { return getType() <= E_BUFFER_TYPE::Index; }
    GLenum getTarget() const;
    bool hasFeature(E_DRIVER_FEATURE feature) const;
    void createHostBuffers();
    void advanceIfUsed();
    void addDirtyRange(uint32_t offset, uint32_t length);
    void update(uint32_t flags);
    void upload(const CDirtyRangeSet::SRange& range, uint32_t flags);
    void deferSubData(uint32_t offset, uint32_t length, void* data, uint32_t flags, uint32_t timeoutMs);

    CCommonGLDriver& m_glDriver;
    std::shared_ptr<SGLBindings> m_bindings;
    std::shared_ptr<SGLMemoryCounters> m_memory;
    std::array<GLuint, OMBREL_MAX_HOST_BUFFER_COUNT> m_names{};
    std::array<CDirtyRangeSet, OMBREL_MAX_HOST_BUFFER_COUNT> m_lacking;  ///< What each host buffer has not been sent.
    uint32_t m_current = 0;
    bool m_usedSinceUpload = false;
    bool m_mappingEmulated = false;
    /// Another context changed the object, and the drawing context sees that only after binding it again.
    std::atomic<bool> m_forceRebind = false;
};

/// Binds a buffer object, or none, through the drawing thread's cache.
void bindGLBuffer(SGLBindings& bindings, E_BUFFER_TYPE type, GLuint name, bool force = false);

}  // namespace ombrel::video
