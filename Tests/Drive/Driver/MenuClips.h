#pragma once

#include <optional>
#include <string>
#include <vector>

/// A point of the window, in fractions of its width and height from the top left.
struct WindowPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

/// The centre of the first visible clip of that name, or of that dotted path of names ("stepUnits.btnUp"), in the
/// active menu movies, in drawing order; nothing when none shows. `windowWidth` and `windowHeight` are in pixels.
std::optional<WindowPoint> FindVisibleMenuClip(const std::string& name, int windowWidth, int windowHeight);

/// The names of the visible buttons (clips named "btn..." or "mc_btn...") of the active menu movies, the movie drawn
/// last first, each name once.
std::vector<std::string> VisibleMenuButtons();
