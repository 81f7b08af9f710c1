/*
 * Turns textures and user pointers into text and back. Textures go through the functions of
 * TextureText.h with the attribute's driver, while a pointer is printed and scanned as a
 * hexadecimal address.
 */
#include "ombrel/io/attributes/ObjectAttributes.h"

#include "ombrel/core/Text.h"
#include "ombrel/io/attributes/TextureText.h"
#include "ombrel/video/IVideoDriver.h"

#include <cinttypes>
#include <cstdio>

namespace ombrel::io
{

CTextureAttribute::CTextureAttribute(video::IVideoDriver* driver) : m_driver(driver) {}

CTextureAttribute::~CTextureAttribute() = default;

std::wstring CTextureAttribute::getStringW() const
{
    return core::widen(textureToText(m_texture.get(), m_driver.get()));
}

void CTextureAttribute::setString(const std::string& text)
{
    // Text that yields no texture replaces the held one with null.
    setTexture(textToTexture(text, m_driver.get()));
}

int CUserPointerAttribute::getInt() const
{
    return static_cast<int>(reinterpret_cast<uintptr_t>(m_pointer));
}

std::string CUserPointerAttribute::getString() const
{
    // The size of "0x" already counts the terminator; with 8-byte pointers the buffer has 3 + 16 =
    // 19 characters.
    char text[sizeof("0x") + 2 * sizeof(uintptr_t)];
    std::snprintf(text, sizeof(text), "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(m_pointer));
    return text;
}

void CUserPointerAttribute::setString(const std::string& text)
{
    // Text that does not start with "0x" and a hexadecimal number leaves the pointer as it was.
    if (uintptr_t address = 0; std::sscanf(text.c_str(), "0x%" SCNxPTR, &address) == 1)
        m_pointer = reinterpret_cast<void*>(address);
}

}  // namespace ombrel::io
