/*
 * Sets up an engine device on a test window and gives tests small tools for drawing and for
 * comparing pictures. The constructor settles the window's settings before it creates the device,
 * and the destructor finishes pending graphics work while the device is still alive. Textures and
 * materials take their names from one shared counter, so those made by one device do not collide.
 * The image helpers share AreClose, so single colours and whole pictures are judged by the same
 * rule.
 */
#include "Ombrel/Support/TestDevice.h"

#include "Support/TestFiles.h"
#include "dravo/task/TaskManager.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/video/gles/GL.h"
#include "ombrel/video/material/SCreationState.h"
#include "ombrel/video/shader/IShaderManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <png.h>

using namespace ombrel;
using namespace ombrel::video;

// GoogleTest finds this by argument lookup, hence the colour's own namespace. The unary plus turns
// the channels into ints, which print as numbers and not as characters.
void ombrel::video::PrintTo(const SColor& color, std::ostream* out)
{
    *out << "rgba(" << +color.R << ", " << +color.G << ", " << +color.B << ", " << +color.A << ")";
}

namespace test
{
namespace
{

// Called from the constructor's initializer list, so the stencil buffer is asked for before the
// window exists.
dravo::CreationSettings WindowSettings()
{
    dravo::CreationSettings settings = RunningApp::GameSettings();
    settings.stencilBuffer = true;
    return settings;
}

// The channels are promoted to int before the subtraction, so a difference can be negative: 10
// against 13 gives 3, not a wrapped value. Alpha is not compared.
bool AreClose(SColor a, SColor b, int tolerance)
{
    return std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)}) <= tolerance;
}

}  // namespace

TestDevice::TestDevice(int width, int height, Output output) : m_app(width, height, WindowSettings())
{
    // The switch to the null driver has to come between creating the app and creating the device,
    // which takes its settings from the app.
    if (output == Output::None)
    {
        dravo::CreationSettings settings = m_app.App().GetCreationSettings();
        settings.rendererApi = 0;
        m_app.App().SetCreationSettings(settings);
    }
    m_device = createDevice(m_app.App());
    // Throwing here skips the destructor body, which needs a device; the app member is still
    // destroyed.
    if (!m_device)
        throw std::runtime_error("no video driver");
    m_device->getFileSystem()->addUnzipArchive(DataRoot().parent_path() / "fixtures/ombrel_test_support");
}

TestDevice::~TestDevice()
{
    // Work that is left over would meet the next test's context.
    dravo::TaskManager::GetInstance<CPU_GRAPHICS_TASK>().Finish();
    // Checked after the leftover work has run, so that errors raised by that work count too. The
    // members are released after this body, so the driver is still there.
    EXPECT_FALSE(testGLError());
}

void TestDevice::BeginFrame(SColor background)
{
    Driver().beginScene();
    Driver().setClearColor(background);
    // The clear uses the colour set just before it, and it covers all buffers, not just the
    // colour.
    Driver().clearBuffers(ECF_ALL);
}

SColor TestDevice::PixelAt(int x, int y) const
{
    SColor pixel;
    // The rectangle excludes its right and lower edge, so x + 1 and y + 1 select one pixel. If
    // reading fails, the test is marked as failed and the default colour is returned.
    EXPECT_TRUE(Driver().readFramebuffer({x, y, x + 1, y + 1}, E_PIXEL_FORMAT::R8G8B8A8, 0, &pixel));
    return pixel;
}

TexturePtr TestDevice::CreateTexture(int width, int height, std::span<const SColor> texels)
{
    const std::string name = "texture" + std::to_string(m_nextName++);
    const TexturePtr texture = Driver().createTexture(name.c_str(), {.format = E_PIXEL_FORMAT::R8G8B8A8,
                                                                     .width = static_cast<uint32_t>(width),
                                                                     .height = static_cast<uint32_t>(height)});
    if (!texels.empty())
    {
        // Bounded by both sizes: 8 texels (32 bytes) given for a 4x4 texture of 64 bytes fill its
        // first two rows and leave the rest unset.
        std::memcpy(texture->map(E_TEXTURE_ACCESS::Overwrite), texels.data(),
                    std::min<size_t>(texels.size_bytes(), texture->getDataSize()));
        texture->unmap();
    }
    // Without filtering, a sample returns a texel's exact value, which tests can compare directly.
    texture->setMinFilter(E_TEXTURE_FILTER::Nearest);
    texture->setMagFilter(E_TEXTURE_FILTER::Nearest);
    return texture;
}

boost::intrusive_ptr<CMaterial> TestDevice::CreateMaterial(const std::string& vertexSource,
                                                           const std::string& fragmentSource,
                                                           const std::vector<PassState>& passes)
{
    const std::string name = "effect" + std::to_string(m_nextName++);
    // OpenGL ES has no default float precision for fragment shaders, so their sources would not
    // compile without this.
    const std::string precision = "precision mediump float;\n";
    // Named storage keeps the combined texts alive while the memory files opened on them are read.
    const std::string sources[] = {precision + vertexSource, precision + fragmentSource};
    const auto open = [](const std::string& source, const std::string& fileName) {
        return io::createMemoryFile(source.data(), static_cast<int32_t>(source.size()), fileName);
    };
    const auto shader = Driver().getShaderManager()->createShaderFromFiles(name, name + ".vert", "", name + ".frag", "",
                                                                           open(sources[0], name + ".vert").get(),
                                                                           open(sources[1], name + ".frag").get());
    // ASSERT_TRUE cannot be used in a function that returns a value, so the test is marked as
    // failed and the function carries on.
    EXPECT_TRUE(shader && shader->isLinked());

    CMaterialRendererManager& manager = *Driver().getMaterialRendererManager();
    std::unique_ptr<CMaterialRendererManager::SCreationState> context;
    manager.beginMaterialRenderer(context, name.c_str());
    context->beginTechnique("Default");
    for (const PassState& state : passes)
        context->addRenderPass(shader, state);
    // No parameter is added or bound by hand here; the argument asks the context to derive them
    // from the shader's uniforms.
    context->endTechnique(true);
    return CMaterial::allocate(manager.getRenderer(manager.endMaterialRenderer(context)), name.c_str());
}

testing::AssertionResult ColorsMatch(SColor actual, SColor expected, int tolerance)
{
    if (AreClose(actual, expected, tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not "
                                       << testing::PrintToString(expected);
}

int CountDifferentPixels(const CImage& a, const CImage& b, int tolerance)
{
    // Images of different size are not compared pixel by pixel. The larger area is returned: 4x4
    // against 8x4 gives 32.
    if (a.getSize() != b.getSize())
        return std::max(a.getSize().getArea(), b.getSize().getArea());
    int count = 0;
    for (int y = 0; y < a.getSize().Height; ++y)
    {
        for (int x = 0; x < a.getSize().Width; ++x)
            count += !AreClose(a.getPixel(x, y), b.getPixel(x, y), tolerance);
    }
    return count;
}

bool SavePng(const CImage& image, const std::filesystem::path& path)
{
    // Converting to three channels drops alpha, so pixels that were drawn transparent still show
    // their colour in a viewer.
    const CImage opaque(E_PIXEL_FORMAT::R8G8B8, image);
    // libpng requires the structure to be zeroed before use.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = opaque.getWidth();
    png.height = opaque.getHeight();
    png.format = PNG_FORMAT_RGB;
    // The zero before the null colour map is the row stride, which makes libpng take the rows as
    // tightly packed. A nonzero return means success.
    return png_image_write_to_file(&png, path.c_str(), 0, opaque.getData(), 0, nullptr) != 0;
}

}  // namespace test
