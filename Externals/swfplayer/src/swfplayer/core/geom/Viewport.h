#pragma once

namespace swfplayer
{

/// A rectangle of the window or render target in pixels, from its top left.
struct Viewport
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Viewport&) const = default;
};

}  // namespace swfplayer
