#pragma once

#include <cstddef>
#include <cstdint>

namespace ombrel::gui
{

/// The built-in font "#DefaultFont": a BMP of 128 by 128 pixels at 4 bits, in the corner-pixel format, holding the
/// 247 glyphs of the characters 32 to 278; glyphs 225 to 246 are the skin's icons. The build draws it.
extern const uint8_t kBuiltInFontImage[];
extern const size_t kBuiltInFontImageSize;

}  // namespace ombrel::gui
