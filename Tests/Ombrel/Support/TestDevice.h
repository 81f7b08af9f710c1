#pragma once

#include "Dravo/Support/TestApp.h"
#include "ombrel/IDevice.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/material/CMaterial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <span>

namespace ombrel::video
{
void PrintTo(const SColor& color, std::ostream* out);
}

namespace test
{

/// An engine device on an offscreen window, with the real OpenGL ES driver and the built-in effects. One at a time;
/// declare it before whatever holds its resources. An OpenGL error that is still pending at its end fails the test.
class TestDevice
{
public:
    using PassState = ombrel::video::detail::renderpass::SRenderState;

    enum class Output
    {
        OpenGL,
        None  ///< the null driver
    };

    explicit TestDevice(int width = 64, int height = 48, Output output = Output::OpenGL);
    ~TestDevice();

    RunningApp& App() { return m_app; }
    ombrel::IDevice& Device() const { return *m_device; }
    ombrel::video::IVideoDriver& Driver() const { return *m_device->getVideoDriver(); }

    /// Begins a scene and clears the current target.
    void BeginFrame(ombrel::video::SColor background = ombrel::video::kBlack);

    /// The current target as it is now, top row first.
    ombrel::video::ImagePtr Screenshot() const { return Driver().createScreenshot(); }
    ombrel::video::SColor PixelAt(int x, int y) const;

    /// An R8G8B8A8 texture without filtering or mipmaps; the texels are given top row first.
    ombrel::video::TexturePtr CreateTexture(int width, int height, std::span<const ombrel::video::SColor> texels);

    /// A material with one pass for each state, whose parameters are named after the shaders' uniforms.
    /// Both sources get `precision mediump float;` in front.
    boost::intrusive_ptr<ombrel::video::CMaterial> CreateMaterial(const std::string& vertexSource,
                                                                  const std::string& fragmentSource,
                                                                  const std::vector<PassState>& passes = {{}});

private:
    RunningApp m_app;
    boost::intrusive_ptr<ombrel::IDevice> m_device;
    int m_nextName = 0;
};

/// Whether red, green and blue each lie within `tolerance`.
testing::AssertionResult ColorsMatch(ombrel::video::SColor actual, ombrel::video::SColor expected, int tolerance = 2);

/// The number of pixels that ColorsMatch would tell apart; all of them when the sizes differ.
int CountDifferentPixels(const ombrel::video::CImage& a, const ombrel::video::CImage& b, int tolerance = 2);

/// Writes the image, made opaque, for a person to look at.
bool SavePng(const ombrel::video::CImage& image, const std::filesystem::path& path);

}  // namespace test
