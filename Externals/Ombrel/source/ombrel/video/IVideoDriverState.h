#pragma once

// The private records of IVideoDriver, shared by the files that implement it.

#include "ombrel/scene/mesh/CAppendMeshBuffer.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/batching/CShaderBatchingPolicy.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/material/CLookupTableTextureCollection.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "ombrel/video/texture/CTextureManager.h"

namespace ombrel::video
{

/// Each may hold what the ones before it manage, and so dies first.
struct IVideoDriver::SOwnedManagers
{
    explicit SOwnedManagers(IVideoDriver& driver) : textures(driver), lookupTables(driver), materialRenderers(driver) {}

    CTextureManager textures;
    CLookupTableTextureCollection lookupTables;
    CGlobalMaterialParameterManager globalParameters;
    CMaterialRendererManager materialRenderers;
};

struct IVideoDriver::SBatchState
{
    /// Above this, transforming a draw's vertices costs more than the draw call that it saves.
    static constexpr uint32_t kMaxVerticesPerDraw = 20;

    scene::CAppendMeshBuffer& getRecord() const { return *records[current]; }

    // The arguments of the last setMaterial.
    MaterialPtr selected;
    AttributeMapPtr selectedMap;
    bool selectedWithBatching = false;

    /// The selected material's values as they were when it was selected with batching on.
    MaterialPtr snapshot;
    uint8_t snapshotTechnique = kNoTechnique;
    bool snapshotApplied = false;
    bool passStateEdited = false;  ///< The batch material lacks the edit, so draws do not join.

    // Set once a draw has joined, and for as long as the selected materials are compatible.
    boost::intrusive_ptr<CShaderBatchingPolicy> handler;
    MaterialPtr material;
    AttributeMapPtr attributeMap;

    std::vector<boost::intrusive_ptr<scene::CAppendMeshBuffer>> records;
    size_t current = 0;
    bool layoutStale = true;  ///< The current record was laid out for another handler.
};

/// Client-only buffers that are pointed at the caller's data for the length of one draw.
struct IVideoDriver::SImmediateResources
{
    boost::intrusive_ptr<IBuffer> vertices;
    boost::intrusive_ptr<IBuffer> colors;
    boost::intrusive_ptr<IBuffer> indices;
    boost::intrusive_ptr<CVertexStreams> lineStreams;
    boost::intrusive_ptr<CVertexStreams> generalStreams;
    boost::intrusive_ptr<CVertexStreams> quadStreams;
};

struct IVideoDriver::SWarmUpResources
{
    boost::intrusive_ptr<CVertexStreams> point;
};

}  // namespace ombrel::video
