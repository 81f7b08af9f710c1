#pragma once

#include "ombrel/scene/ISceneNode.h"
#include "ombrel/video/SColor.h"

#include <vector>

class Trail;

/// A vertex of a trail: 36 bytes.
struct TrailVertex
{
    ombrel::core::vector3df position;
    float u = 0.0f;
    float v = 0.0f;
    ombrel::core::vector3df above;  ///< the point 1 unit above the ribbon's centre
    ombrel::video::SColor colour;
};
static_assert(sizeof(TrailVertex) == 36);

/// One ribbon of a trail, laid behind the node as it moves. It writes its own slice of the trail's vertices and keeps
/// its own triangle list; its trail draws it.
class TrailSceneNode : public ombrel::scene::ISceneNode
{
public:
    TrailSceneNode();
    ~TrailSceneNode() override;

    const ombrel::core::aabbox3df& getBoundingBox() const override { return m_box; }
    void getCullingData(ombrel::scene::ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }

    /// Adds a pair of vertices once the node has moved the minimum distance; once a frame.
    virtual void Update();
    /// Starts a new strip with the next point.
    void Reset();

    /// Written into new vertices; the car sets its alpha to the skid intensity.
    ombrel::video::SColor colour{0, 0, 0, 0};
    float vIncrement = 1.0f;
    bool swapU = false;

    Trail* GetTrail() const { return m_trail; }
    uint16_t GetVertexCount() const { return m_vertexCount; }
    uint16_t GetIndexCount() const { return m_indexCount; }
    const uint16_t* GetIndices() const { return m_indices.data(); }
    const TrailVertex* GetVertices() const { return m_vertices; }

protected:
    friend class Trail;

    /// Appends the pair left and right of the point; `lift` raises pairs after the first.
    void AddPair(const ombrel::core::vector3df& point, const ombrel::core::vector3df& side, float v, float lift,
                 bool fadeOld, const ombrel::video::SColor* colours);
    void Wrap(bool fadeOld);

    Trail* m_trail = nullptr;
    float m_currentV = 0.0f;
    float m_uFirst = 0.0f;
    float m_uSecond = 1.0f;
    ombrel::core::aabbox3df m_box{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    bool m_restart = false;
    ombrel::core::vector3df m_lastPoint;
    uint16_t m_firstVertex = 0;
    uint16_t m_indexCapacity = 0;
    uint16_t m_indexCount = 0;
    std::vector<uint16_t> m_indices;  ///< absolute vertex indices
    uint16_t m_indexWrite = 0;
    TrailVertex* m_vertices = nullptr;  ///< this node's slice of the trail's array
    uint16_t m_vertexCapacity = 0;
    uint16_t m_vertexCount = 0;
    float m_width = 0.0f;
    float m_minimumDistance = 0.0f;
};
