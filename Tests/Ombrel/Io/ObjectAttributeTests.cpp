/*
 * Checks that a texture attribute saved as text leads back to the same texture, looked up through
 * the driver given to the container.
 */
#include "Ombrel/Support/TestDevice.h"
#include "host/Log.h"
#include "ombrel/io/CAttributes.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <gtest/gtest.h>

namespace ombrel::io
{
namespace
{

TEST(TextureAttribute, FindsItsTextureAgainByItsText)
{
    const test::TestDevice device;
    const host::LogCapture log;
    const video::TexturePtr texture =
        device.Driver().getTextureManager()->addTextureEmpty({4, 4}, "paint", video::E_PIXEL_FORMAT::R8G8B8A8).texture;
    ASSERT_NE(texture, nullptr);

    CAttributes attributes(&device.Driver());
    attributes.addTexture("saved", texture);
    EXPECT_EQ(attributes.getStringW("saved"), L"<null>;paint");

    for (const wchar_t* text : {L"<null>;paint", L"paint"})
    {
        // Cleared first, so that the old value can't pass for a successful lookup.
        attributes.setStringW("saved", L"");
        EXPECT_FALSE(attributes.getBool("saved"));
        attributes.setStringW("saved", text);
        EXPECT_EQ(attributes.getTexture("saved"), texture);
    }
    // Neither part names a known texture, so the attribute becomes null instead of keeping the
    // last one.
    attributes.setString("saved", "missing.png;missing");
    EXPECT_EQ(attributes.getTexture("saved"), nullptr);
}

}  // namespace
}  // namespace ombrel::io
