#pragma once

#include "ombrel/collada/records/GeometryRecords.h"
#include "ombrel/collada/records/SkinRecords.h"
#include "ombrel/collada/resource/SBlockData.h"

#include <memory>

namespace ombrel::collada
{
class CResFile;

/// The loaded data of a skin controller, which all its meshes share. It does not change.
class CSkin
{
public:
    /// Joints are named by bytes.
    static constexpr uint32_t kMaxJointCount = 256;

    /// Null, with the reason logged, when the data is damaged.
    static std::shared_ptr<CSkin> acquire(CResFile& file, video::IVideoDriver& driver, const SController& controller);

    const SSkinData& getData() const { return m_data.as<SSkinData>(); }
    uint32_t getJointCount() const { return getData().jointNames.size(); }

    /// For each vertex of the source geometry four joint indices, then the weights.
    const boost::intrusive_ptr<video::IBuffer>& getInfluenceBuffer() const { return m_influenceBuffer; }
    uint16_t getInfluenceStride() const;
    /// Only for a buffer that passed `checkBuffer`.
    std::span<const SJointInfluences> getInfluences(uint32_t buffer) const;

    /// Checks that the influences fit a buffer of the source mesh. Returns the fault, or null.
    const char* checkBuffer(uint32_t buffer, uint32_t firstVertex, uint32_t vertexCount) const;

private:
    static std::shared_ptr<CSkin> load(CResFile& file, video::IVideoDriver& driver, const SOnDemandBlock& block);
    bool namesOnlyKnownJoints(std::span<const uint8_t> influenceStream) const;

    SBlockData m_data;
    SBlockData m_influenceLists;
    boost::intrusive_ptr<video::IBuffer> m_influenceBuffer;
};

}  // namespace ombrel::collada
