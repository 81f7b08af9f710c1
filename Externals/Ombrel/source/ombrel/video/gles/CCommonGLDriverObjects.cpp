/*
 * Creates the driver's GL objects other than textures and shaders, and reads pixels back from the
 * current target. Factories check the feature flags or the pixel format table first and return
 * null when the device can't provide the object, so callers must test the result. Queries and
 * fences carry their own copy of the extension entry points and hand their deletion to
 * runWithGraphicsContext. The begin, end and push calls cast the interface to the class made here,
 * so they accept only objects from this driver's own factories.
 */
#include "dravo/app/App.h"
#include "ombrel/Log.h"
#include "ombrel/core/ProcessBuffer.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/gles/CBuffer.h"
#include "ombrel/video/gles/CCommonGLDriver.h"
#include "ombrel/video/gles/CRenderBuffer.h"
#include "ombrel/video/gles/CRenderTarget.h"
#include "ombrel/video/image/PixelConversion.h"

namespace ombrel::video
{
namespace
{

// Wraps a framebuffer name that it doesn't own: the class neither generates nor deletes it.
class CFramebuffer final : public IFramebuffer
{
public:
    CFramebuffer(CCommonGLDriver& driver, const core::dimension2d<int>& size, GLuint name)
        : IFramebuffer(&driver, size), m_glDriver(driver), m_name(name)
    {
    }

    // The viewport is state of the context and not of the framebuffer object, so it has to be set
    // again after each bind. Clearing m_dirty comes last, once the viewport has been applied.
    void bind() override
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_name);
        m_glDriver.setUpsideDown(false);
        m_glDriver.setViewportImpl(m_viewport);
        m_dirty = false;
    }

    void unbind() override {}

private:
    CCommonGLDriver& m_glDriver;
    GLuint m_name;
};

class CQuery final : public IQuery
{
public:
    CQuery(const SGLFunctions& gl, E_QUERY_TYPE type) : IQuery(type), m_gl(gl) { gl.genQueries(1, &m_name); }

    // The closure copies the function pointer and the name, so it needs nothing of this object
    // when it runs.
    ~CQuery() override
    {
        runWithGraphicsContext([destroy = m_gl.deleteQueries, name = m_name] { destroy(1, &name); });
    }

    void begin() const { m_gl.beginQuery(getTarget(), m_name); }
    void end() const { m_gl.endQuery(getTarget()); }
    // Asking for the result makes GL wait until it is ready. Callers that must not stall should
    // ask isResultAvailableImpl first.
    uint32_t getResultImpl() override { return read(GL_QUERY_RESULT_EXT); }
    bool isResultAvailableImpl() override { return read(GL_QUERY_RESULT_AVAILABLE_EXT) != 0; }

private:
    // GL requires the same target for begin and end, so both take it from here. The table starts
    // at enumerator value 1: type 2 reads index 1, GL_ANY_SAMPLES_PASSED_EXT. Value 0 would index
    // outside the table, and the order must follow E_QUERY_TYPE.
    GLenum getTarget() const
    {
        constexpr GLenum kSamplesPassed = 0x8914;
        constexpr GLenum kPrimitivesWritten = 0x8C88;
        constexpr GLenum kTargets[] = {kSamplesPassed,
                                       GL_ANY_SAMPLES_PASSED_EXT,
                                       GL_ANY_SAMPLES_PASSED_CONSERVATIVE_EXT,
                                       GL_PRIMITIVES_GENERATED_EXT,
                                       kPrimitivesWritten,
                                       GL_TIME_ELAPSED_EXT};
        return kTargets[static_cast<size_t>(getType()) - 1];
    }

    GLuint read(GLenum what) const
    {
        GLuint value = 0;
        m_gl.getQueryObjectuiv(m_name, what, &value);
        return value;
    }

    const SGLFunctions m_gl;
    GLuint m_name = 0;
};

// Holds at most one fence. A null m_fence means there is nothing left to wait for: either nothing
// was pushed or the last fence has been reached.
class CSync final : public ISync
{
public:
    CSync(const SGLFunctions& gl, E_SYNC_TYPE type) : ISync(type), m_gl(gl) {}
    ~CSync() override { deleteFence(); }

    // Pushing again drops the previous fence, so a later wait concerns only the newest one.
    void push()
    {
        deleteFence();
        m_fence = m_gl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE_APPLE, 0);
    }

    bool waitImpl(uint64_t timeoutNs) override
    {
        if (!m_fence)
            return true;
        // A timeout of 0 only polls and doesn't flush. With a real timeout the flush is needed, as
        // the fence might otherwise sit in an unsent command buffer and never signal.
        const GLenum answer =
            m_gl.clientWaitSync(m_fence, timeoutNs != 0 ? GL_SYNC_FLUSH_COMMANDS_BIT_APPLE : 0, timeoutNs);
        if (answer == GL_ALREADY_SIGNALED_APPLE || answer == GL_CONDITION_SATISFIED_APPLE)
            deleteFence();
        // A reached fence was deleted just above, so the answer is true and later waits return at
        // once without a GL call. After a timeout or an error the fence stays and the answer is
        // false.
        return !m_fence;
    }

private:
    void deleteFence()
    {
        // Resetting the pointer afterwards makes a second call do nothing, as when the destructor
        // follows a successful wait.
        if (m_fence)
            runWithGraphicsContext([destroy = m_gl.deleteSync, fence = m_fence] { destroy(fence); });
        m_fence = nullptr;
    }

    const SGLFunctions m_gl;
    GLsync m_fence = nullptr;
};

}  // namespace

boost::intrusive_ptr<IBuffer> CCommonGLDriver::createBuffer(SBufferDesc desc)
{
    return makeCounted<CBuffer>(*this, std::move(desc));
}

boost::intrusive_ptr<IFramebuffer> CCommonGLDriver::createFramebuffer(const core::dimension2d<int>& size, uint32_t name)
{
    // Name 0 stands for the application's framebuffer 0, whose real GL name the application knows.
    return makeCounted<CFramebuffer>(*this, size, name != 0 ? name : dravo::App::GetInstance()->GetFrameBuffer(0));
}

boost::intrusive_ptr<IRenderBuffer> CCommonGLDriver::createRenderBuffer(const core::dimension2d<int>& size,
                                                                        E_PIXEL_FORMAT format, bool countedApart)
{
    constexpr const char* kUnsupported = "Render buffer format not supported";
    const E_PIXEL_FORMAT stored = getGLPixelFormat(format).renderSubstitute;
    if (stored == E_PIXEL_FORMAT::None)
    {
        logWithHint(kUnsupported, getPixelFormatName(format), ELL_ERROR);
        return nullptr;
    }
    // The storage doesn't exist yet, so a replacement format is acceptable with a warning. The
    // buffer receives both the stored and the requested format.
    if (stored != format)
    {
        const std::string hint =
            std::string("using ") + getPixelFormatName(stored) + " instead of " + getPixelFormatName(format);
        logWithHint(kUnsupported, hint.c_str(), ELL_WARNING);
    }
    return makeCounted<CRenderBuffer>(*this, size, stored, format, countedApart);
}

boost::intrusive_ptr<IMultipleRenderTarget> CCommonGLDriver::createRenderTargetImpl(const TexturePtr& texture,
                                                                                    uint8_t mipLevel,
                                                                                    E_ANTIALIASING_SETTING antialiasing)
{
    if (!texture)
        return nullptr;
    const E_PIXEL_FORMAT format = texture->getPixelFormat();
    const E_PIXEL_FORMAT suggested = getGLPixelFormat(format).renderSubstitute;
    // Unlike a render buffer, the texture already has its format, so nothing can be replaced and
    // any difference is an error.
    if (suggested != format)
    {
        logf(ELL_ERROR, "Texture has an unsupported render target pixel format: %s (%s is suggested instead)",
             getPixelFormatName(format), getPixelFormatName(suggested));
        return nullptr;
    }
    auto target = makeCounted<CRenderTarget>(*this, antialiasing);
    // If the texture can't be attached, the counted pointer releases the new target on return.
    return target->setTarget(EAT_COLOR, texture, 0, mipLevel) ? target : nullptr;
}

boost::intrusive_ptr<IMultipleRenderTarget> CCommonGLDriver::createMultipleRenderTargetImpl(
    E_ANTIALIASING_SETTING antialiasing)
{
    if (antialiasing == E_ANTIALIASING_SETTING::None)
        return makeCounted<CRenderTarget>(*this, antialiasing);
    return makeCounted<CRenderTargetMSAA>(*this, antialiasing);
}

boost::intrusive_ptr<IQuery> CCommonGLDriver::createQueryImpl(E_QUERY_TYPE type)
{
    return hasFeature(E_DRIVER_FEATURE::OcclusionQueries) ? makeCounted<CQuery>(m_functions, type) : nullptr;
}

// Draws batched before this call must reach GL before the query starts, or they would be counted
// in it. endQueryImpl flushes for the opposite reason: draws still waiting there belong inside the
// query.
void CCommonGLDriver::beginQueryImpl(IQuery& query)
{
    flushOpenBatch();
    static_cast<CQuery&>(query).begin();
}

void CCommonGLDriver::endQueryImpl(IQuery& query)
{
    flushOpenBatch();
    static_cast<CQuery&>(query).end();
}

boost::intrusive_ptr<ISync> CCommonGLDriver::createSyncImpl(E_SYNC_TYPE type)
{
    return hasFeature(E_DRIVER_FEATURE::SyncObjects) ? makeCounted<CSync>(m_functions, type) : nullptr;
}

void CCommonGLDriver::pushSyncImpl(ISync& sync)
{
    static_cast<CSync&>(sync).push();
}

// Reads as RGBA bytes, which OpenGL ES 2.0 guarantees for normalized colour buffers, then converts
// to the requested format, pitch, row order and rotation. Returns false for a depth or stencil
// format, a GL error or a failed conversion.
bool CCommonGLDriver::readFramebufferImpl(const core::rect<int>& rect, E_PIXEL_FORMAT format, uint32_t pitch,
                                          E_READ_FLIP flip, E_READ_ROTATION rotation, void* destination)
{
    if (pixel_format::getDescription(format).has(SPixelFormatDesc::Depth | SPixelFormatDesc::Stencil))
    {
        log("readFramebufferImpl: reading depth/stencil not supported", ELL_ERROR);
        return false;
    }

    const bool screen = isDrawingToScreen();
    // TopDown needs a flip only on the screen, while Flip asks for one on either kind of target.
    const bool flipped = flip == E_READ_FLIP::Flip || (flip == E_READ_FLIP::TopDown && screen);
    const int targetHeight = screen ? getFramebuffer()->getDeviceHeight() : getRenderTarget()->getSize().Height;
    // GL counts rows from the bottom. For a flipped read of rows 10 to 110 on a target 480 high, y
    // is 480 - 110 = 370.
    const int y = flipped ? targetHeight - rect.LowerRight.Y : rect.UpperLeft.Y;
    const auto [width, height] = rect.getSize();

    constexpr E_PIXEL_FORMAT kReadFormat = E_PIXEL_FORMAT::R8G8B8A8;
    const uint32_t readPitch = pixel_format::computePitch(kReadFormat, width);
    // If the result already has the layout that GL writes, GL writes straight into the destination
    // and the scratch buffer stays empty. The conversion below then works in place and has at most
    // the flip left to do.
    const bool direct = format == kReadFormat && pitch == readPitch && rotation == E_READ_ROTATION::None;
    core::ProcessVector<uint8_t> scratch(direct ? 0 : size_t{readPitch} * height);
    void* pixels = direct ? destination : scratch.data();

    testGLError();  // so that an earlier error does not fail this read
    glReadPixels(rect.UpperLeft.X, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (testGLError())
        return false;
    // A single row needs no flip. The two rotation enums are numbered one apart, hence the
    // subtraction.
    return pixel_format::convert(kReadFormat, pixels, readPitch, format, destination, pitch, width, height,
                                 flipped && height > 1 ? E_FRAMEBUFFER_FLIP::Vertical : E_FRAMEBUFFER_FLIP::None,
                                 static_cast<E_FRAMEBUFFER_ROTATION>(static_cast<int>(rotation) - 1));
}

bool CCommonGLDriver::writeFramebufferImpl(const core::rect<int>&, E_PIXEL_FORMAT, uint32_t, E_READ_FLIP, const void*)
{
    log("writeFramebufferImpl: writing color/depth/stencil not supported", ELL_ERROR);
    return false;
}

}  // namespace ombrel::video
