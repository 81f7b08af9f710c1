#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace host
{

struct WindowSettings
{
    std::string title = "Speedhall 2";
    int width = 1136;  ///< pixels
    int height = 640;
    int depthBits = 24;
    int stencilBits = 0;
};

/// RGBA, 8 bits a channel, top row first.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// An OpenGL ES context; it belongs to the window that made it.
using GlContext = void*;

/// A window of fixed size with an OpenGL ES 2 context. Its picture is frame buffer 0.
class Window
{
public:
    /// The context is current on the calling thread afterwards. Null, with the reason logged in one line, when there
    /// is no display or no OpenGL ES. `SDL_VIDEODRIVER=offscreen` needs no display.
    static std::unique_ptr<Window> Open(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// A further window that is drawn with this one's main context, and must not outlive it; or null.
    std::unique_ptr<Window> OpenSecond(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    GlContext MainContext() const { return m_mainContext; }
    /// A further context that shares the main one's objects, or null. The main context is current afterwards.
    GlContext CreateSharedContext();
    /// On the calling thread; null leaves it without a context.
    bool MakeCurrent(GlContext context);

    /// Shows frame buffer 0, whose content is undefined afterwards, with the views (host/Views.h) drawn over the main
    /// window's. Returns once the frame is drawn.
    void Present();

    /// Frame buffer 0 as it is now, made opaque. Leaves the GL state as it was.
    Image ReadPixels() const;

private:
    Window() = default;

    bool Create(const char* title, int width, int height);

    SDL_Window* m_window = nullptr;
    GlContext m_mainContext = nullptr;
    std::vector<GlContext> m_ownedContexts;
    int m_width = 0;
    int m_height = 0;
    bool m_offscreen = false;   ///< its swap does not wait for the frame
    bool m_showsViews = false;  ///< the main window, which the phone's views lie on
};

/// False before a window has opened, and with the offscreen driver.
bool HasVisibleDisplay();

/// The calling thread's context, or null.
GlContext CurrentGlContext();

/// An OpenGL ES function by name. Non-null does not mean supported: check the extension first.
void* GetGlProcAddress(const char* name);

/// Asks the calling thread's context.
bool IsSoftwareRenderer();

}  // namespace host
