#pragma once

#include "Ombrel/Support/TestDevice.h"
#include "ombrel/video/gles/CCommonGLDriver.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ombrel::video
{

using Bytes = std::vector<uint8_t>;

/// A fixture file beside which `NAME.rgba` holds its pixels.
struct SCase
{
    std::string name;
    core::dimension2d<int> size;
    int tolerance = 0;
    bool isImage = false;  ///< It also loads as a CImage.
};

std::vector<SCase> ReadCases();
Bytes ReadFixture(const std::string& name);
boost::intrusive_ptr<io::IReadFile> AsFile(const Bytes& bytes, const std::string& name);

/// The largest difference between two bytes at one position; 256 when the sizes differ.
int Difference(const Bytes& first, const Bytes& second);

class TextureTest : public testing::Test
{
protected:
    /// Draw() changes OpenGL's state behind the driver, so the driver itself must not draw.
    TextureTest() { GLDriver().setOption(EDO_TEXTURE_WARM_UP, false); }

    CCommonGLDriver& GLDriver() const { return static_cast<CCommonGLDriver&>(m_device.Driver()); }
    CTextureManager& Manager() const { return *GLDriver().getTextureManager(); }
    /// The textures that the device holds of its own, such as its GUI's built-in font.
    size_t DeviceTextureCount() const { return m_deviceTextureCount; }

    TexturePtr Load(const std::string& fixtureName);
    /// One level as a shader samples it: RGBA, top row first.
    Bytes Draw(const TexturePtr& texture, uint32_t level = 0);

private:
    test::TestDevice m_device;
    size_t m_deviceTextureCount = Manager().getTextureCount();
};

}  // namespace ombrel::video
