#pragma once

#include "Ombrel/Support/TestDevice.h"
#include "host/Log.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/material/SCreationState.h"

#include <gmock/gmock.h>

namespace ombrel::video
{
/// Builds shaders, renderers and materials from a few lines of GLSL.
class MaterialTest : public testing::Test
{
protected:
    using Context = CMaterialRendererManager::SCreationState;
    using MaterialPtr = boost::intrusive_ptr<CMaterial>;

    IVideoDriver& Driver() { return m_device.Driver(); }
    CMaterialRendererManager& Renderers() { return *Driver().getMaterialRendererManager(); }
    CGlobalMaterialParameterManager& Globals() { return *Driver().getGlobalParameterManager(); }

    boost::intrusive_ptr<IShader> Compile(const std::string& name, const std::string& vertex,
                                          const std::string& fragment);
    /// A shader that passes positions through and paints `color`, an expression that the vertex stage works out.
    boost::intrusive_ptr<IShader> Shader(const std::string& declarations, const std::string& color);
    /// A material whose techniques "T0", "T1", ... have one automatically bound pass each.
    MaterialPtr Material(std::initializer_list<boost::intrusive_ptr<IShader>> shaders, unsigned lightLimit = 0);
    MaterialPtr Material(const std::string& declarations, const std::string& color)
    {
        return Material({Shader(declarations, color)});
    }
    TexturePtr Texture(SColor color, core::dimension2d<int> size = {1, 1});
    /// What was logged since the last call.
    std::string TakeLog()
    {
        std::string text = m_log.Text();
        m_log.Clear();
        return text;
    }

private:
    std::string NextName() { return "test" + std::to_string(m_nameCount++); }

    test::TestDevice m_device;
    host::LogCapture m_log;
    int m_nameCount = 0;
};
}  // namespace ombrel::video
