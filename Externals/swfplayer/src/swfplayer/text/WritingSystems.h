#pragma once

#include <string>

namespace swfplayer
{

// The application sets these two for the whole process when its language changes.

/// Text is shaped as Arabic and drawn from right to left.
inline bool rightToLeft = false;

/// "|" is an invisible place at which a line may break, for languages without spaces.
inline bool barLineBreaks = false;

/// Gives each Arabic letter the form that joins it to its neighbours.
void shapeArabic(std::u16string& text);

/// Prepares text for being drawn mirrored: reverses what is not Arabic, and swaps the parentheses.
void reorderForMirroring(std::u16string& text);

}  // namespace swfplayer
