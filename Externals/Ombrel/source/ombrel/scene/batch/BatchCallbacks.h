#pragma once

#include "ombrel/scene/batch/CBatchMesh.h"

namespace ombrel::scene
{

class CAppendMeshBuffer;

/// One draw, or one segment cut from it.
struct SCompileInfo
{
    ISceneNode* node = nullptr;  ///< may be null
    int32_t renderData = 0;      ///< of the node's render-list entry
    MaterialPtr material{};
    const video::CVertexStreams* streams = nullptr;
    const video::CPrimitiveStream* primitives = nullptr;
    MeshBufferPtr meshBuffer{};    ///< null unless the geometry is a whole mesh buffer
    uint32_t segmentId = 0;        ///< set by the compiler
    uint16_t flags = ESF_VISIBLE;  ///< the segment's; a callback may change them
};

// For each batch the order of calls is its start, its segments, its end.

class IStartOfBatchCallback
{
public:
    virtual ~IStartOfBatchCallback() = default;
    virtual void operator()(const MaterialPtr& material) = 0;
};

class ISegmentCompileCallback
{
public:
    virtual ~ISegmentCompileCallback() = default;
    virtual void operator()(SCompileInfo& segment) = 0;
};

class IEndOfBatchCallback
{
public:
    virtual ~IEndOfBatchCallback() = default;
    virtual void operator()(const CAppendMeshBuffer& geometry, const MaterialPtr& material) = 0;
};

/// Says whether a draw may be cut into several segments.
class ISegmentFilter
{
public:
    virtual ~ISegmentFilter() = default;
    virtual bool operator()(const SCompileInfo& draw) = 0;
};

}  // namespace ombrel::scene
