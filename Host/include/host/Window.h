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

/// A rectangle of pixels, from the bottom left as OpenGL counts or the top left as windows do: it is centred.
struct PictureRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Where a picture of the inner size shows, scaled to fit whole and centred, in an area of the outer size; the bands
/// beside or above it stay black.
PictureRect FitPicture(int outerWidth, int outerHeight, int innerWidth, int innerHeight);

/// A window with an OpenGL ES 2 context, whose picture has the size asked for. The player may resize a window on a
/// display, or make it fill the screen (F11, or Alt and Enter): the picture is then drawn into a frame buffer of its
/// own and shown scaled to fit, so that it is neither cropped nor stretched. Offscreen, or without OpenGL ES 3 to
/// scale with, the picture is frame buffer 0 of a window of fixed size.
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

    /// The picture's size, which resizing the window does not change.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// The frame buffer that the picture is drawn into: 0, or the one that is shown scaled.
    unsigned PictureFramebuffer() const { return m_picture.framebuffer; }

    GlContext MainContext() const { return m_mainContext; }
    /// A further context that shares the main one's objects, or null. The main context is current afterwards.
    GlContext CreateSharedContext();
    /// On the calling thread; null leaves it without a context.
    bool MakeCurrent(GlContext context);

    /// Shows the picture, whose content is undefined afterwards, with the views (host/Views.h) drawn over the main
    /// window's. Returns once the frame is drawn; the picture's frame buffer is bound again.
    void Present();

    /// The picture as it is now, made opaque. Leaves the GL state as it was.
    Image ReadPixels() const;

private:
    Window() = default;

    bool Create(const char* title, int width, int height, bool resizable);
    /// A frame buffer of the picture's size with depth and stencil, when the context can blit it to the window.
    void CreatePicture();
    /// Copies the picture into frame buffer 0, scaled to fit the window as it is now.
    void ShowPictureScaled();

    struct Picture
    {
        unsigned framebuffer = 0;
        unsigned colour = 0;
        unsigned depthStencil = 0;
    };

    SDL_Window* m_window = nullptr;
    GlContext m_mainContext = nullptr;
    std::vector<GlContext> m_ownedContexts;
    int m_width = 0;
    int m_height = 0;
    bool m_offscreen = false;   ///< its swap does not wait for the frame
    bool m_showsViews = false;  ///< the main window, which the phone's views lie on
    Picture m_picture;
};

/// Where the main window shows its picture, in the window's own coordinates; the whole window before one opens.
PictureRect MainPictureInWindow(int windowWidth, int windowHeight);

/// False before a window has opened, and with the offscreen driver.
bool HasVisibleDisplay();

/// The calling thread's context, or null.
GlContext CurrentGlContext();

/// An OpenGL ES function by name. Non-null does not mean supported: check the extension first.
void* GetGlProcAddress(const char* name);

/// Asks the calling thread's context.
bool IsSoftwareRenderer();

}  // namespace host
