/*
 * Converts colours to one number or hexadecimal text and back; the setters reverse the layout of
 * the getters.
 */
#include "ombrel/io/attributes/NumbersAttributes.h"

#include "ombrel/core/Text.h"

#include <bit>
#include <cstdio>

namespace ombrel::io
{

int CColorfAttribute::getInt() const
{
    // The packed form 0xAABBGGRR is turned left by 8 bits, which moves alpha to the low byte:
    // 0xBBGGRRAA.
    return static_cast<int>(std::rotl(getColor().toPacked(), 8));
}

void CColorfAttribute::setInt(const int& packed)
{
    setColorf(video::SColorf(video::SColor::fromPacked(std::rotr(static_cast<uint32_t>(packed), 8))));
}

std::wstring CColorAttribute::getStringW() const
{
    char text[sizeof("aarrggbb")];
    std::snprintf(text, sizeof(text), "%08x", getColor().toARGB());
    return core::widen(text);
}

void CColorAttribute::setString(const std::string& text)
{
    // The zeros stay where sscanf stops early: "ff80" gives alpha 255, red 128, green 0 and blue
    // 0.
    unsigned alpha = 0, red = 0, green = 0, blue = 0;
    std::sscanf(text.c_str(), "%02x%02x%02x%02x", &alpha, &red, &green, &blue);
    setColor({int(red), int(green), int(blue), int(alpha)});
}

}  // namespace ombrel::io
