#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/SIDedCollection.h"
#include "ombrel/video/shader/SShaderParameterDef.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace ombrel::io
{
class IAttributes;
}

namespace ombrel::video
{
class CShaderBatchingPolicy;
class IVideoDriver;

enum E_SHADER_STAGE : uint8_t
{
    ESS_VERTEX,
    ESS_FRAGMENT,
    ESS_COUNT,
};

/// Describes a linked program: its vertex inputs and the parameters of its two stages.
/// GLSL programs have one name space for uniforms and list them all under `ESS_VERTEX`.
class IShader : public IReferenceCounted
{
public:
    enum E_FLAG : uint16_t
    {
        EF_LINKED = 1 << 0,
        EF_HAS_DISCARD = 1 << 1,
        EF_SKINNED = 1 << 2,    ///< by bone matrices
        EF_BATCHABLE = 1 << 3,  ///< not skinned, so its vertices can be moved to world space ahead of the draw
    };

    IShader(uint16_t id, std::string name, IVideoDriver* driver);

    const std::string& getName() const { return m_name; }
    IVideoDriver* getDriver() const { return m_driver; }
    /// The id in the shader manager's collection; passes are sorted by it.
    uint16_t getId() const { return m_id; }
    uint16_t getFlags() const { return m_flags; }
    bool hasFlag(E_FLAG flag) const { return m_flags & flag; }
    bool isLinked() const { return hasFlag(EF_LINKED); }

    /// Sorted by attribute.
    std::span<const SShaderVertexAttributeDef> getVertexAttributes() const { return m_vertexAttributes; }
    uint32_t getVertexAttributeMask() const { return m_vertexAttributeMask; }
    /// The parameters that belong to the vertex input at `input`: its transform first, then the textures it samples.
    std::span<const uint16_t> getVertexAttributeLinks(size_t input) const;

    /// The automatic parameters come first; materials can bind those from `getAutomaticCount` on.
    std::span<const SShaderParameterDef> getParameters(E_SHADER_STAGE stage) const
    {
        return m_stages[stage].parameters;
    }
    uint16_t getAutomaticCount(E_SHADER_STAGE stage) const { return m_stages[stage].automaticCount; }
    /// The lowest light number among the light parameters; `kNoUnit` when there is none.
    uint8_t getFirstLightNumber() const { return m_firstLightNumber; }

    /// Both answer `core::kInvalidId` when nothing at or after `start` matches.
    uint16_t getParameterIndexByType(E_SHADER_PARAMETER_TYPE type, E_SHADER_STAGE stage = ESS_VERTEX,
                                     uint16_t start = 0) const;
    uint16_t getParameterIndexByName(std::string_view name, E_SHADER_STAGE stage = ESS_VERTEX,
                                     uint16_t start = 0) const;
    /// Gives a parameter the meaning that an effect binds it with.
    void setParameterType(E_SHADER_STAGE stage, uint16_t index, E_SHADER_PARAMETER_TYPE type);

    /// How the driver batches geometry for this program; null when the shader is not registered.
    boost::intrusive_ptr<CShaderBatchingPolicy> getProgramBinding() const;

    virtual void updateFlags();
    virtual void writeAttributes(io::IAttributes& out) const;
    /// Reads into the existing inputs and parameters, which it finds by name.
    virtual void readAttributes(io::IAttributes& in);
    virtual void onDriverShutdown() {}

protected:
    struct SStage
    {
        std::vector<SShaderParameterDef> parameters;
        uint16_t automaticCount = 0;
    };

    std::vector<SShaderVertexAttributeDef> m_vertexAttributes;
    std::vector<std::vector<uint16_t>> m_vertexAttributeLinks;
    std::array<SStage, ESS_COUNT> m_stages;
    uint32_t m_vertexAttributeMask = 0;
    uint16_t m_flags = 0;
    uint8_t m_firstLightNumber = SShaderParameterDef::kNoUnit;

private:
    friend class IShaderManager;

    IVideoDriver* m_driver = nullptr;
    std::string m_name;
    uint16_t m_id = core::kInvalidId;
};
}  // namespace ombrel::video
