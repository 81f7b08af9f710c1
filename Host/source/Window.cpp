/*
 * Opens the SDL window and its OpenGL ES context, gives the game a picture of fixed size to draw
 * into and shows it scaled and centred at the window's current size. Open comes first: it leaves
 * the main context current, on which the picture, the second window and the shared contexts build.
 * Present ends a frame by drawing the views, blitting the picture, swapping and binding the
 * picture again for the next frame. Without a picture, framebuffer 0 is drawn to directly and the
 * window keeps its size. FitPicture serves both the blit and the mapping of window positions onto
 * the picture.
 */
#include "host/Window.h"

#include "ViewScreen.h"
#include "host/Log.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <algorithm>
#include <string_view>
#include <tuple>

#ifdef SPEEDHALL_SANITIZED
/// The leak check misreads the thread-local blocks of a loaded graphics driver, and now and then crashes on them.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

/// SDL loses a D-Bus error text on a desktop without a session bus.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
#endif

namespace host
{
namespace
{

constexpr int kBytesPerPixel = 4;

/// The main window's picture size, which the touches are mapped onto; zero before it opens.
int g_pictureWidth = 0;
// Set in Open for the main window; OpenSecond leaves both alone.
int g_pictureHeight = 0;

/// Blitting the picture to another size needs OpenGL ES 3, which desktop drivers give when asked for 2.
bool CanBlit()
{
    // Needs a current context: without one the string is null and the answer is no. "OpenGL ES
    // 3.2" passes, "OpenGL ES 2.0" does not.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && !std::string_view(version).starts_with("OpenGL ES 2");
}
constexpr const char* kDisplayAdvice = "set DISPLAY, or SDL_VIDEODRIVER=offscreen to run without one";

// The null pointer it returns converts to an empty unique_ptr, so a caller can log and give up in
// one statement.
std::nullptr_t Fail(const char* what, const char* reason)
{
    LogFormat(LogLevel::Error, "host", "%s: %s", what, reason);
    return nullptr;
}

// Must run before the window is created, as SDL picks the window's pixel format from these
// attributes.
void ChooseConfig(const WindowSettings& settings)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // SDL keeps attributes between calls, and CreateSharedContext leaves this one at 1.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_ALPHA_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, settings.stencilBits);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings)
{
    // SDL_GetHint also sees the environment variable of that name, so a driver chosen there skips
    // the two display checks.
    const bool driverChosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    if (!driverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        return Fail("no display", kDisplayAdvice);

    // Touches would otherwise arrive a second time as mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The click that brings the window to the front also counts as a click in it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Fail("no display", SDL_GetError());

    // When the display does not answer SDL falls back on a driver that shows nothing, which only a test wants.
    if (!driverChosen && !HasVisibleDisplay())
        return Fail("no display", kDisplayAdvice);

    ChooseConfig(settings);
    std::unique_ptr<Window> window(new Window);
    // Also decides whether the window may be resized, since the offscreen one gets no picture to
    // scale.
    const bool visible = HasVisibleDisplay();
    if (window->Create(settings.title.c_str(), settings.width, settings.height, visible))
        window->m_mainContext = SDL_GL_CreateContext(window->m_window);
    // Covers both a window and a context that could not be made, as the context is only tried once
    // there is a window. The error text is read before `window` is destroyed on return.
    if (!window->m_mainContext)
        return Fail("no OpenGL ES 2", SDL_GetError());

    // Contexts in this list are deleted by the destructor.
    window->m_ownedContexts.push_back(window->m_mainContext);
    window->m_showsViews = true;
    LayOutScreen(settings.width, settings.height);
    window->m_offscreen = !visible;
    g_pictureWidth = settings.width;
    g_pictureHeight = settings.height;
    // SDL_GL_CreateContext has made the context current, which the GL calls in here rely on.
    if (visible)
        window->CreatePicture();
    SDL_GL_LoadLibrary(nullptr);  // never released: Mesa leaks when it is unloaded
    // An interval of 1 waits for the screen's refresh; a software renderer swaps without that
    // wait.
    SDL_GL_SetSwapInterval(IsSoftwareRenderer() ? 0 : 1);
    SDL_StopTextInput();
    return window;
}

std::unique_ptr<Window> Window::OpenSecond(int width, int height)
{
    std::unique_ptr<Window> window(new Window);
    if (!window->Create(SDL_GetWindowTitle(m_window), width, height, false))
        return Fail("no second window", SDL_GetError());
    // Borrowed, not added to the owned contexts, so closing the second window leaves the first
    // one's context alive. The first window has to outlive the drawing in the second.
    window->m_mainContext = m_mainContext;
    return window;
}

bool Window::Create(const char* title, int width, int height, bool resizable)
{
    // This stays the size of the picture; ShowPictureScaled asks SDL for the size the window has
    // now.
    m_width = width;
    m_height = height;
    const Uint32 flags = SDL_WINDOW_OPENGL | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    return m_window != nullptr;
}

void Window::CreatePicture()
{
    if (!CanBlit())
    {
        // Open made the window resizable before the GL version could be known, so it is taken back
        // here.
        SDL_SetWindowResizable(m_window, SDL_FALSE);
        LogFormat(LogLevel::Info, "host", "the window keeps its size: OpenGL ES 2 cannot scale its picture");
        return;
    }
    glGenFramebuffers(1, &m_picture.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_picture.framebuffer);
    for (const auto& [name, format, attachment] :
         {std::tuple{&m_picture.colour, GL_RGBA8, GL_COLOR_ATTACHMENT0},
          std::tuple{&m_picture.depthStencil, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT}})
    {
        glGenRenderbuffers(1, name);
        glBindRenderbuffer(GL_RENDERBUFFER, *name);
        // Depth and stencil share one buffer of 24 and 8 bits, which serves as both attachments.
        glRenderbufferStorage(GL_RENDERBUFFER, static_cast<GLenum>(format), m_width, m_height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, static_cast<GLenum>(attachment), GL_RENDERBUFFER, *name);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        LogFormat(LogLevel::Error, "host", "the picture's frame buffer is incomplete: the window keeps its size");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_picture.framebuffer);
        glDeleteRenderbuffers(1, &m_picture.colour);
        glDeleteRenderbuffers(1, &m_picture.depthStencil);
        // A framebuffer of 0 means "no picture" to Present, ReadPixels and the destructor, so the
        // deleted names must not stay.
        m_picture = {};
        SDL_SetWindowResizable(m_window, SDL_FALSE);
        return;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // New storage has undefined contents, so it starts black. The framebuffer stays bound, and the
    // game's drawing goes into it from here on.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Window::ShowPictureScaled()
{
    int width = m_width;
    int height = m_height;
    // Asks for pixels, which can differ from the window's size in screen units.
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    const PictureRect shown = FitPicture(width, height, m_width, m_height);

    // The game's colour mask, clear colour and scissor are saved and put back, as it may set them
    // once and count on them later.
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    // A scissor would cut both the clear and the blit; a colour mask would keep the clear from
    // blackening the bars beside the picture.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Read and draw now point at different framebuffers; Present binds both to the picture again
    // after the swap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_picture.framebuffer);
    glBlitFramebuffer(0, 0, m_width, m_height, shown.x, shown.y, shown.x + shown.width, shown.y + shown.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissored)
        glEnable(GL_SCISSOR_TEST);
}

void ToggleFullscreen(uint32_t windowId)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // Only a window that scales its picture may change its size.
    if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE) == 0)
        return;
    // This flag has several bits and includes the one for plain fullscreen, so a test for non-zero
    // would also match the other mode.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        LogFormat(LogLevel::Warning, "host", "the window cannot fill the screen: %s", SDL_GetError());
}

PictureRect FitPicture(int outerWidth, int outerHeight, int innerWidth, int innerHeight)
{
    // Guards the divisions: with no usable size the answer is the whole outer area, negative sides
    // taken as 0.
    if (outerWidth <= 0 || outerHeight <= 0 || innerWidth <= 0 || innerHeight <= 0)
        return {0, 0, std::max(outerWidth, 0), std::max(outerHeight, 0)};
    // The narrower of the two scales decides; the other side keeps the picture's shape, to a whole pixel.
    const double scale =
        std::min(static_cast<double>(outerWidth) / innerWidth, static_cast<double>(outerHeight) / innerHeight);
    // A 1024x768 picture in 1920x1080 has the scales 1.875 and 1.40625; the smaller gives
    // 1440x1080, placed at x = 240, y = 0. The min keeps rounding from passing the outer side.
    const int width = std::min(outerWidth, static_cast<int>(innerWidth * scale + 0.5));
    const int height = std::min(outerHeight, static_cast<int>(innerHeight * scale + 0.5));
    return {(outerWidth - width) / 2, (outerHeight - height) / 2, width, height};
}

PictureRect MainPictureInWindow(int windowWidth, int windowHeight)
{
    // Before a main window is open, the whole window counts as the picture.
    if (g_pictureWidth <= 0 || g_pictureHeight <= 0)
        return {0, 0, windowWidth, windowHeight};
    return FitPicture(windowWidth, windowHeight, g_pictureWidth, g_pictureHeight);
}

Window::~Window()
{
    // Framebuffers belong to one context, so the main one must be current to delete them. A second
    // window has no picture and skips this.
    if (m_picture.framebuffer && m_mainContext && SDL_GL_MakeCurrent(m_window, m_mainContext) == 0)
    {
        glDeleteFramebuffers(1, &m_picture.framebuffer);
        glDeleteRenderbuffers(1, &m_picture.colour);
        glDeleteRenderbuffers(1, &m_picture.depthStencil);
    }
    // Contexts go before the window they were created for.
    for (const GlContext context : m_ownedContexts)
        SDL_GL_DeleteContext(context);
    if (m_window)
        SDL_DestroyWindow(m_window);
}

GlContext Window::CreateSharedContext()
{
    // SDL shares with whatever context is current, so the main one must be current first. Creating
    // the new context makes that one current, which is why the main one is restored below, on
    // failure too. Call this on the thread that uses the main context.
    MakeCurrent(MainContext());
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    const GlContext context = SDL_GL_CreateContext(m_window);
    // The window owns the context it returns; a caller must not delete it. Null is returned on
    // failure.
    if (context)
        m_ownedContexts.push_back(context);
    MakeCurrent(MainContext());
    return context;
}

bool Window::MakeCurrent(GlContext context)
{
    // A surface can be current on one thread only, so the shared contexts go without.
    if (SDL_GL_MakeCurrent(context == MainContext() ? m_window : nullptr, context) != 0)
        return false;
    // A thread that is done with GL passes null, which releases its context and frees what SDL
    // kept for the thread.
    if (!context)
        SDL_TLSCleanup();  // SDL only does this itself for threads that it started
    return true;
}

void Window::Present()
{
    // A swap shows the frame only once it is drawn, and so keeps the game at most a frame ahead of the driver. The
    // offscreen driver's surface takes no swap: without the wait, a software renderer queues frame after frame, each
    // with all of its geometry.
    if (m_showsViews)
        DrawViews(m_width, m_height, m_picture.framebuffer);
    if (m_picture.framebuffer)
        ShowPictureScaled();
    if (m_offscreen)
        glFinish();
    SDL_GL_SwapWindow(m_window);
    // The next frame must go into the picture again, not into the window.
    if (m_picture.framebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, m_picture.framebuffer);
}

// Reads the picture at its own size, whatever the window's is. The main context must be current,
// since the framebuffer exists in that one alone.
Image Window::ReadPixels() const
{
    const size_t pitch = static_cast<size_t>(m_width) * kBytesPerPixel;
    Image image{m_width, m_height, std::vector<uint8_t>(pitch * m_height)};

    GLint framebuffer = 0;
    GLint alignment = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glBindFramebuffer(GL_FRAMEBUFFER, m_picture.framebuffer);
    // A row is width times 4 bytes and so already a multiple of 4: no padding is added, and the
    // rows fit the vector exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, kBytesPerPixel);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    const auto row = [&](int y) { return image.pixels.begin() + y * pitch; };
    // GL gives the bottom row first, so the rows are swapped end for end. With 5 rows, 0 and 4
    // change places, then 1 and 3; row 2 stays.
    for (int y = 0; y < m_height / 2; ++y)
        std::swap_ranges(row(y), row(y + 1), row(m_height - 1 - y));
    // Alpha is every fourth byte, at 3, 7, 11 and so on. Blending leaves odd values there, which
    // would make the image partly see-through.
    for (size_t alpha = 3; alpha < image.pixels.size(); alpha += kBytesPerPixel)
        image.pixels[alpha] = 255;
    return image;
}

bool HasVisibleDisplay()
{
    // Null before SDL's video part is started, which counts as no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

GlContext CurrentGlContext()
{
    return SDL_GL_GetCurrentContext();
}

void* GetGlProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

bool IsSoftwareRenderer()
{
    // Needs a current context; without a name the renderer counts as hardware.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    return std::ranges::any_of(std::initializer_list<const char*>{"llvmpipe", "softpipe", "Software"},
                               [&](const char* mark) { return renderer.find(mark) != std::string_view::npos; });
}

}  // namespace host
