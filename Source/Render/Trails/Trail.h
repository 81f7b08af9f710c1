#pragma once

#include "Render/Trails/TrailSceneNode.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <string_view>

namespace ombrel::video
{
class CMaterial;
class CVertexStreams;
class IBuffer;
}  // namespace ombrel::video

/// The material, vertices and indices shared by the ribbons of one texture, drawn in one call.
class Trail
{
public:
    enum MaterialMode : int
    {
        kBuiltIn = 0,  ///< the engine's "Unlit Textured Blend"
        kCustom = 1,   ///< an effect of "CustomEffects.bdae"
    };

    Trail(int segments, const ombrel::video::TexturePtr& texture, float width, float minimumDistance, int mode);
    ~Trail();
    Trail(const Trail&) = delete;
    Trail& operator=(const Trail&) = delete;

    /// Restarts every ribbon of the trail. The node stays the scene graph's.
    void AddNode(TrailSceneNode& node);
    void RemoveNode(TrailSceneNode& node);
    void RebuildBuffers();
    /// Draws the visible ribbons.
    void Draw();
    void UpdateNodes();
    void ResetNodes();

    size_t GetNodeCount() const { return m_nodes.size(); }
    const boost::intrusive_ptr<ombrel::video::CMaterial>& GetMaterial() const { return m_material; }
    /// Indices gathered by the last Draw.
    uint32_t GetDrawnIndexCount() const { return m_drawnIndexCount; }

private:
    std::vector<TrailSceneNode*> m_nodes;  ///< not held
    int m_segments = 0;
    boost::intrusive_ptr<ombrel::video::CMaterial> m_material;
    float m_width = 0.0f;
    float m_minimumDistance = 0.0f;
    std::vector<TrailVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    uint32_t m_drawnIndexCount = 0;
    boost::intrusive_ptr<ombrel::video::CVertexStreams> m_streams;
    boost::intrusive_ptr<ombrel::video::IBuffer> m_vertexBuffer;
    boost::intrusive_ptr<ombrel::video::IBuffer> m_indexBuffer;
};
