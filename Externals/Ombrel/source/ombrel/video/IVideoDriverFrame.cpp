/*
 * Runs the frame of each screen and the stack of render targets drawn into. Clears are not carried
 * out when asked for but queued with a copy of the render state, and they run before the next
 * draw, read-back, pop or swap. The bottom of the target stack stands for the current screen,
 * while pushed targets lie above it and own the clears queued after their push. A frame goes from
 * beginSceneForScreen through endSceneForScreen to swapBuffers, which returns to screen 0.
 */
#include "dravo/app/App.h"
#include "ombrel/Log.h"
#include "ombrel/Timer.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/target/IMultipleRenderTarget.h"

#include <utility>

namespace ombrel::video
{

bool IVideoDriver::beginSceneForScreen(int screen)
{
    // Screens above 0 are refused until they have been given a size.
    if (screen < 0 || screen >= kScreenCount || (screen > 0 && m_screens[screen].size == core::dimension2d<int>()))
        return false;
    m_inScene = true;
    m_frameCounters = {};

    dravo::App& app = *dravo::App::GetInstance();
    SScreen& shown = m_screens[screen];
    if (screen > 0)
    {
        // The framebuffer of a further screen is created at its first scene and then reused.
        if (!shown.framebuffer)
            shown.framebuffer = createFramebuffer(shown.size, app.GetFrameBuffer(screen));
        m_targets.front().target = shown.framebuffer;
        m_currentScreen = screen;
    }
    // Screen 0 needs preparing just when another screen was presented last.
    if (screen > 0 || m_lastPresentedScreen > 0)
        app.Prepare(screen);
    return true;
}

bool IVideoDriver::endSceneForScreen()
{
    // This must run before swapBuffers, which sets the current screen back to 0 and would credit
    // the counters to the wrong screen.
    m_screens[m_currentScreen].statistics.update(timer::getRealTime(), m_frameCounters);
    m_inScene = false;
    return true;
}

const SFrameStatistics& IVideoDriver::getStatistics(int screen) const
{
    // Out of range numbers fall to the nearest screen, so -1 reads screen 0.
    return m_screens[std::clamp(screen, 0, kScreenCount - 1)].statistics;
}

int IVideoDriver::swapBuffers(uint32_t clearMask)
{
    // Batched triangles first, then waiting clears, so that a frame with clears but no draws still
    // shows them.
    flushOpenBatch();
    applyQueuedClears();
    present(clearMask);
    // The platform may bind framebuffers of its own while it presents.
    if (m_boundTarget == getFramebuffer())
        m_boundTarget = nullptr;
    m_lastPresentedScreen = std::exchange(m_currentScreen, 0);
    m_targets.front().target = m_screens[0].framebuffer;
    return 0;
}

void IVideoDriver::present(uint32_t clearMask)
{
    dravo::App::GetInstance()->Present(m_currentScreen);
    // Queued after presenting, so this clear belongs to what is drawn next.
    clearBuffers(clearMask);
}

// Queues a clear. The flush keeps earlier triangles ahead of it, and the copied state means a
// later setClearColor does not alter it. A zero mask flushes but queues nothing.
void IVideoDriver::clearBuffers(uint32_t mask)
{
    flushOpenBatch();
    if (mask != 0)
        m_clears.push_back({mask, m_renderState});
}

bool IVideoDriver::hasQueuedClears() const
{
    // All targets share one list. If 2 clears were waiting when the current target was pushed, its
    // own start at index 2, and a size of 3 means one is queued.
    return m_clears.size() > m_targets.back().firstClear;
}

// Binds the top target unless it is bound and unchanged. The render state is marked changed so
// that it is set again for the new target.
void IVideoDriver::bindCurrentTarget()
{
    const boost::intrusive_ptr<IRenderTarget>& target = m_targets.back().target;
    if (target == m_boundTarget && !target->isDirty())
        return;
    if (m_boundTarget)
        m_boundTarget->unbind();
    target->bind();
    m_boundTarget = target;
    m_renderStateChanged = true;
}

// Binds the current target even when no clear is waiting, which drawNow relies on. The flag stops
// readFramebuffer from starting this again from within.
void IVideoDriver::applyQueuedClears()
{
    m_applyingClears = true;
    bindCurrentTarget();
    if (hasQueuedClears())
    {
        const detail::driver::SRenderState saved = m_renderState;
        const size_t first = m_targets.back().firstClear;
        for (size_t i = first; i < m_clears.size(); ++i)
        {
            m_renderState = m_clears[i].state;
            m_renderStateChanged = true;
            clearBuffersImpl(m_clears[i].mask);
        }
        // Removes just this target's clears; those of the targets below stay queued.
        m_clears.resize(first);
        m_renderState = saved;
        m_renderStateChanged = true;
    }
    m_applyingClears = false;
}

// Resolves an inherited setting from the application's, then falls back to None with a warning if
// the driver lacks multisampled targets.
E_ANTIALIASING_SETTING IVideoDriver::checkAntialiasing(E_ANTIALIASING_SETTING setting) const
{
    if (setting == E_ANTIALIASING_SETTING::Inherited)
        setting = toAntialiasingSetting(dravo::App::GetInstance()->GetCreationSettings().multisampling);
    if (setting == E_ANTIALIASING_SETTING::None || hasFeature(E_DRIVER_FEATURE::MultisampledTargets))
        return setting;
    logf(ELL_WARNING, "render target multisampling not supported, using %s instead of %s",
         getAntialiasingSettingName(E_ANTIALIASING_SETTING::None), getAntialiasingSettingName(setting));
    return E_ANTIALIASING_SETTING::None;
}

boost::intrusive_ptr<IMultipleRenderTarget> IVideoDriver::createRenderTarget(const TexturePtr& texture,
                                                                             uint8_t mipLevel,
                                                                             E_ANTIALIASING_SETTING antialiasing)
{
    return createRenderTargetImpl(texture, mipLevel, checkAntialiasing(antialiasing));
}

boost::intrusive_ptr<IMultipleRenderTarget> IVideoDriver::createMultipleRenderTarget(
    E_ANTIALIASING_SETTING antialiasing)
{
    return createMultipleRenderTargetImpl(checkAntialiasing(antialiasing));
}

void IVideoDriver::pushRenderTarget(const boost::intrusive_ptr<IRenderTarget>& target)
{
    // Flushed before the push, so batched triangles land in the target they were meant for.
    flushOpenBatch();
    // A target that could not be created still takes a place, so that the caller's pop stays balanced.
    m_targets.push_back({target ? target : m_targets.back().target, m_clears.size()});
    m_renderStateChanged = true;
}

// Returns the removed target, or null if just the bottom entry is left, which is never popped.
boost::intrusive_ptr<IRenderTarget> IVideoDriver::popRenderTarget()
{
    flushOpenBatch();
    if (m_targets.size() <= 1)
        return nullptr;
    // Left in the list, these clears would count as belonging to the target below.
    if (hasQueuedClears())
        applyQueuedClears();
    boost::intrusive_ptr<IRenderTarget> target = std::move(m_targets.back().target);
    m_targets.pop_back();
    m_renderStateChanged = true;
    return target;
}

IRenderTarget* IVideoDriver::getRenderTarget() const
{
    return m_targets.empty() ? nullptr : m_targets.back().target.get();
}

void IVideoDriver::onResize(const core::dimension2d<int>& size)
{
    IFramebuffer& framebuffer = *getFramebuffer();
    // A sideways framebuffer has its sides swapped, so a window of 800 by 480 gives 480 by 800.
    framebuffer.resize(framebuffer.isSideways() ? core::dimension2d<int>(size.Height, size.Width) : size);
    if (m_currentScreen != 0)
        m_screens[m_currentScreen].size = framebuffer.getSize();
}

void IVideoDriver::setExternalScreenSize(const core::dimension2d<int>& size)
{
    SScreen& external = m_screens[1];
    external.size = size;
    // Without a framebuffer the stored size is enough, as beginSceneForScreen creates it from
    // that.
    if (external.framebuffer)
        external.framebuffer->resize(size);
}

// Turns the projection in place to match the screen's rotation; other targets get no turn. Calling
// it twice on one matrix adds the turns up.
void IVideoDriver::applyScreenRotation(core::CMatrix4<float>& projection) const
{
    const uint32_t quarterTurns = isDrawingToScreen() ? getFramebuffer()->getRotation() : 0;
    for (uint32_t turn = 0; turn < quarterTurns; ++turn)
    {
        // One turn makes the pair (a, b) into (-b, a); two turns give (-a, -b), a half turn.
        for (size_t column = 0; column < 4; ++column)
            projection(1, column) = std::exchange(projection(0, column), -projection(1, column));
    }
}

// Reads pixels of the current target into data. Pending work is drawn first unless noSync is set
// or clears are being applied. Returns false if nothing of the rectangle lies on the screen.
bool IVideoDriver::readFramebuffer(const core::rect<int>& rect, E_PIXEL_FORMAT format, uint32_t pitch, void* data,
                                   E_READ_FLIP flip, E_READ_ROTATION rotation, bool noSync)
{
    if (!noSync && !m_applyingClears)
    {
        flushOpenBatch();
        applyQueuedClears();
    }

    core::rect<int> area = rect;
    int rowWidth = rect.getWidth();
    if (isDrawingToScreen())
    {
        const IFramebuffer& screen = *getFramebuffer();
        area.clipTo({{0, 0}, screen.getSize()});
        screen.screen2Device(area);

        using enum E_READ_ROTATION;
        // Indexed by the screen's quarter turns: one turn is undone by three more, and three by
        // one.
        constexpr E_READ_ROTATION kUndoing[] = {None, ThreeQuarters, Half, Quarter};
        if (rotation == Upright)
            rotation = kUndoing[screen.getRotation()];
        // If just one of screen and read-back is turned, rows run along the other side: a 100 by
        // 50 rectangle on a sideways screen read with None has rows of 50 pixels.
        if (screen.isSideways() != (rotation == Quarter || rotation == ThreeQuarters))
            rowWidth = rect.getHeight();
    }
    else
    {
        rotation = E_READ_ROTATION::None;
    }
    if (area.isEmpty())
        return false;
    // A zero pitch is derived from the requested rectangle, not the clipped one, so rows keep the
    // spacing the caller expects.
    return readFramebufferImpl(area, format, pitch != 0 ? pitch : pixel_format::computePitch(format, rowWidth), flip,
                               rotation, data);
}

// Copies a part of the current target, or all of it for an empty rectangle. Returns null if the
// image cannot be created or the read fails.
boost::intrusive_ptr<CImage> IVideoDriver::createScreenshot(const core::rect<int>& rect)
{
    const core::rect<int> area = rect.isEmpty() ? core::rect<int>({0, 0}, getRenderTarget()->getSize()) : rect;
    const ImagePtr image = CImage::create(E_PIXEL_FORMAT::R8G8B8A8, area.getSize());
    return image && readFramebuffer(area, E_PIXEL_FORMAT::R8G8B8A8, image->getPitch(), image->getData()) ? image
                                                                                                         : nullptr;
}

}  // namespace ombrel::video
