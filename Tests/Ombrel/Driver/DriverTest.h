/*
 * Gives driver tests a fixture with a small device and helpers that turn vertex lists and colours
 * into buffers, meshes, textures and render targets. Quad and Mesh pass their data through Upload
 * into driver buffers, BuiltIn supplies a material, and Draw hands both to the driver. While a
 * test runs, the fixture's own logger stands in for the current one and gathers problems. The
 * destructor expects that store to be empty and puts the earlier logger back, so a test that
 * provokes a warning on purpose must call TakeLog before it ends.
 */
#pragma once

#include "Ombrel/Support/TestDevice.h"
#include "ombrel/ILogger.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "ombrel/video/target/IMultipleRenderTarget.h"

#include <gmock/gmock.h>

#include <cstring>

namespace ombrel::video
{

using test::ColorsMatch;
using Matrix = core::CMatrix4<float>;
using Vector3 = core::vector3d<float>;
using MeshPtr = boost::intrusive_ptr<scene::CMeshBuffer>;
using MaterialPtr = boost::intrusive_ptr<CMaterial>;

inline constexpr SColor kRed{255, 0, 0};
inline constexpr SColor kGreen{0, 255, 0};
inline constexpr SColor kBlue{0, 0, 255};
inline constexpr SColor kYellow{255, 255, 0};

// Upload copies these bytes as they stand, so the order and types of the fields are the vertex
// layout. A change here must go together with the attribute mask in Mesh.
struct SVertex
{
    Vector3 position;
    core::vector2d<float> texCoord;
    Vector3 normal{0, 0, 1};
    SColor color = kWhite;
};

/// A 64 by 48 screen. Any warning or error that a test does not take out of the log fails it.
class DriverTest : public testing::Test
{
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    // The members are ready before this body runs, so the earlier logger is already stored. What
    // the device logs while it starts goes to that logger and does not count against the test.
    DriverTest() { setCurrentLogger(m_log); }

    ~DriverTest() override
    {
        // This runs before the members are destroyed, so the log covers the test itself but not
        // the teardown of the device.
        EXPECT_EQ(TakeLog(), "");
        setCurrentLogger(m_previousLogger);
    }

    // The exchange leaves an empty string behind, so a problem is handed out once and does not
    // fail the test afterwards.
    std::string TakeLog() { return std::exchange(m_log->problems, {}); }

    // Copies the values into a block that moves into the buffer description, so the caller's
    // vector may be a temporary. T must be plain data because it is copied with memcpy. The size
    // is in bytes: six 16-bit indices give 12.
    template <class T>
    boost::intrusive_ptr<IBuffer> Upload(const std::vector<T>& values, E_BUFFER_TYPE type = E_BUFFER_TYPE::Vertex,
                                         E_BUFFER_USAGE usage = E_BUFFER_USAGE::Static, uint8_t hostBuffers = 1)
    {
        const auto size = static_cast<uint32_t>(values.size() * sizeof(T));
        memory::Block block = memory::allocateBlock(size);
        std::memcpy(block.get(), values.data(), size);
        return driver.createBuffer({.type = type,
                                    .usage = usage,
                                    .size = size,
                                    .ownedData = std::move(block),
                                    .hostBufferCount = hostBuffers});
    }

    // An empty index list means that the vertices are drawn in their own order, from 0 up to the
    // count. Otherwise a second buffer holds 16-bit indices, which can reach vertices 0 to 65535.
    MeshPtr Mesh(const std::vector<SVertex>& vertices, E_PRIMITIVE_TYPE type, const std::vector<uint16_t>& indices = {})
    {
        const auto count = static_cast<uint32_t>(vertices.size());
        const auto streams = CVertexStreams::allocate(1, attributeMask(EVA_NORMAL, EVA_COLOR0));
        streams->setStreams(Upload(vertices));
        streams->setVertexCount(count);
        if (indices.empty())
            return makeCounted<scene::CMeshBuffer>(streams, CPrimitiveStream::ofVertices(type, 0, count));
        return makeCounted<scene::CMeshBuffer>(streams, CPrimitiveStream{Upload(indices, E_BUFFER_TYPE::Index), 0,
                                                                         static_cast<uint32_t>(indices.size()), 0,
                                                                         count, E_INDEX_TYPE::U16, type});
    }

    /// Counter-clockwise from the bottom left, with y up; the texture stands upright.
    static std::vector<SVertex> Corners(float left, float bottom, float right, float top, float z, SColor color)
    {
        return {{{left, bottom, z}, {0, 1}, {0, 0, 1}, color},
                {{right, bottom, z}, {1, 1}, {0, 0, 1}, color},
                {{right, top, z}, {1, 0}, {0, 0, 1}, color},
                {{left, top, z}, {0, 0}, {0, 0, 1}, color}};
    }

    MeshPtr Quad(float left, float bottom, float right, float top, float z = 0, SColor color = kWhite)
    {
        // Both triangles share the diagonal from the bottom left to the top right and keep the
        // counter-clockwise order of Corners. The mesh has 4 vertices and 6 indices.
        return Mesh(Corners(left, bottom, right, top, z, color), EPT_TRIANGLES, {0, 1, 2, 0, 2, 3});
    }

    MaterialPtr BuiltIn(E_MATERIAL_TYPE type)
    {
        return driver.getMaterialRendererManager()->createBuiltInMaterial(type);
    }

    /// Red and green above blue and yellow.
    TexturePtr FourColors() { return device.CreateTexture(2, 2, std::array{kRed, kGreen, kBlue, kYellow}); }

    TexturePtr TargetTexture(uint32_t width = kWidth, uint32_t height = kHeight)
    {
        const TexturePtr texture = driver.createTexture(
            "target", {.format = E_PIXEL_FORMAT::R8G8B8A8, .width = width, .height = height, .isRenderTarget = true});
        // Without blending between texels, a magnified target still shows the exact colours that
        // were drawn into it.
        texture->setMagFilter(E_TEXTURE_FILTER::Nearest);
        return texture;
    }

    // The depth buffer takes its size from the texture, so the two attachments match. Creating the
    // target empties the whole log, so a test that cares about earlier problems must take them
    // first.
    boost::intrusive_ptr<IMultipleRenderTarget> Target(const TexturePtr& texture)
    {
        const auto target = driver.createMultipleRenderTarget();
        TakeLog();  // says that there is no multisampling
        EXPECT_TRUE(target->setTarget(EAT_COLOR, texture));
        EXPECT_TRUE(target->setTarget(EAT_DEPTH_STENCIL,
                                      driver.createRenderBuffer(texture->getSize(), E_PIXEL_FORMAT::DEPTH24_STENCIL8),
                                      IMultipleRenderTarget::kAdd, true));
        return target;
    }

    void Draw(const MaterialPtr& material, const MeshPtr& mesh)
    {
        driver.setMaterial(material);
        driver.drawMeshBuffer(mesh);
    }

    test::TestDevice device{kWidth, kHeight};
    // Refers into the device, which therefore has to be declared before it.
    IVideoDriver& driver = device.Driver();

private:
    struct ProblemLog : ILogger
    {
        void write(std::string_view line, E_LOG_LEVEL level) override
        {
            // Lines that name one of these two files are left out whatever their level, so their
            // absence cannot fail a test.
            const bool aboutOptionalFile = line.find("glsl.config") != line.npos || line.find("file.map") != line.npos;
            if (level >= ELL_WARNING && !aboutOptionalFile)
                problems.append(line).append("\n");
        }

        std::string problems;
    };

    // Read before the constructor body replaces the logger. The counted pointer keeps the earlier
    // logger alive until the destructor puts it back.
    boost::intrusive_ptr<ILogger> m_previousLogger = getCurrentLogger();
    boost::intrusive_ptr<ProblemLog> m_log = makeCounted<ProblemLog>();
};

}  // namespace ombrel::video
