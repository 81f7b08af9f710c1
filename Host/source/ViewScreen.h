#pragma once

#include "host/Views.h"

#include <cstdint>
#include <string>
#include <utility>

/// How the views meet the main window: its size, its touches and its presenting.
namespace host
{

/// Sizes the two roots to a window of these pixels.
void LayOutScreen(int windowWidth, int windowHeight);
/// Sizes them for the phone's own screen, unless a window already has.
void LayOutOnce();
/// The main window's pixels, as last laid out.
std::pair<int, int> ScreenSize();

/// The view that a touch at these pixels of the main window lands on, or null when it goes to the game.
View* ViewAtWindowPoint(Point window);
/// Null once the view has died.
View* FindLiveView(uint64_t id);
bool HasViewsOnScreen();
/// A view controller's view covers the window; the keys are not the game's meanwhile.
bool IsViewPresented();

/// Draws the views over the window's picture, frame buffer 0 or the one given, of the current context, leaving every
/// GL state as it was. With no view on the screen it touches nothing.
void DrawViews(int windowWidth, int windowHeight, unsigned framebuffer = 0);

/// A window that scales its picture fills the screen, or becomes a window again.
void ToggleFullscreen(uint32_t windowId);

/// RGBA pictures of the given size in points, which are pixels here.
Image DrawLabelPicture(const std::string& text, float fontSize, Colour colour, float width, float height);
Image DrawButtonPicture(const std::string& title, float fontSize, bool bold, float width, float height);

}  // namespace host
