/*
 * Shows one level of detail at a time, each level being a list of meshes. animate first lets the
 * selector choose the level, then updates that level's meshes. Registration packs level, mesh and
 * buffer into the integer of each render-list entry, and renderInternal unpacks it, points m_mesh
 * at the right mesh and leaves the drawing to the base class. The boxes cover the current level
 * only, so a level change has to renew them.
 */
#include "ombrel/collada/nodes/CLODMeshSceneNode.h"

#include "ombrel/Timer.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/culling/ICuller.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/material/CMaterial.h"

namespace ombrel::collada
{
namespace
{

/// The data of a render-list entry.
struct SEntry
{
    static SEntry unpack(int32_t data) { return std::bit_cast<SEntry>(data); }

    // Level 2, mesh 1, buffer 0 becomes the fields 1, 1, 2. The fields fill exactly the 32 bits
    // that bit_cast needs, so levels and meshes must stay below 256 and buffer indices below
    // 65535.
    static int32_t pack(size_t level, size_t mesh, uint32_t buffer)
    {
        return std::bit_cast<int32_t>(
            SEntry{static_cast<uint16_t>(buffer + 1), static_cast<uint8_t>(mesh), static_cast<uint8_t>(level)});
    }

    // It counts from one because the base class's renderInternal subtracts one from its data.
    uint16_t bufferNumber = 0;  ///< the index plus one
    uint8_t mesh = 0;
    uint8_t level = 0;
};

scene::E_RENDER_LIST chooseList(const video::CMaterial& material)
{
    return material.getPass().renderState.blend ? scene::ERL_TRANSPARENT : scene::ERL_SOLID;
}

}  // namespace

// The selector must not be null: its level count fixes the size of m_levels for good. The base
// class starts without a mesh, as m_mesh is set later for each mesh handled.
CLODMeshSceneNode::CLODMeshSceneNode(boost::intrusive_ptr<scene::ILODSelector> selector, const char* uid, int32_t id,
                                     const core::vector3df& position, const core::quaternion& rotation,
                                     const core::vector3df& scale)
    : CMeshSceneNode(nullptr, uid, id, position, rotation, scale), m_selector(std::move(selector)),
      m_levels(m_selector->getLevelCount())
{
}

void CLODMeshSceneNode::addMesh(uint32_t level, boost::intrusive_ptr<IMesh> mesh)
{
    if (level >= m_levels.size())
        return;
    // The mesh must not be null, since updateBox and the other loops follow the pointer untested.
    m_levels[level].push_back(std::move(mesh));
    updateBox();
}

const char* CLODMeshSceneNode::getUID() const
{
    if (getGivenUID())
        return getGivenUID();
    if (m_mesh)
        return m_mesh->getName();
    return m_levels[m_level].empty() ? "" : m_levels[m_level].front()->getName();
}

scene::SceneNodePtr CLODMeshSceneNode::clone() const
{
    const auto copy =
        makeCounted<CLODMeshSceneNode>(m_selector, getGivenUID(), getID(), getPosition(), getRotation(), getScale());
    copy->copyFrom(*this);
    return copy;
}

void CLODMeshSceneNode::updateBox()
{
    m_box = {};
    for (const auto& mesh : m_levels[m_level])
        m_box.addInternalBox(mesh->getBoundingBox());
    setFlags(scene::ESNF_WORLD_BOX_DIRTY);
}

const core::aabbox3df& CLODMeshSceneNode::getTransformedBoundingBox() const
{
    if (hasFlags(scene::ESNF_WORLD_BOX_DIRTY))
    {
        m_worldBox = {};
        for (const auto& mesh : m_levels[m_level])
            m_worldBox.addInternalBox(mesh->getTransformedBoundingBox(getWorldTransform()));
        // Children are part of the world box but not of m_box, which holds the level's meshes
        // alone.
        addChildBoxes(m_worldBox);
        m_flags &= ~scene::ESNF_WORLD_BOX_DIRTY;
    }
    return m_worldBox;
}

void CLODMeshSceneNode::selectLevel()
{
    scene::CSceneManager* manager = getSceneManager();
    // exchange stores the current tick and returns the one before. After tick 41, the first call
    // in tick 42 compares 41 with 42 and goes on; a second one finds 42 and stops.
    if (!manager || std::exchange(m_selectionTick, timer::getTickCount()) == timer::getTickCount())
        return;

    if (const auto camera = manager->getActiveCamera())
    {
        // A level without meshes has no box to measure; the node's position stands in, or it would never come back.
        const core::aabbox3df& box = getTransformedBoundingBox();
        const core::aabbox3df measured = box.isEmpty() ? core::aabbox3df(getWorldTransform().getTranslation()) : box;
        const auto level = static_cast<uint32_t>(m_selector->select(camera.get(), measured, static_cast<int>(m_level)));
        // A negative answer from the selector turns into a huge unsigned number, -1 into
        // 4294967295, and fails the range test, so the current level stays.
        if (level != m_level && level < m_levels.size())
        {
            m_level = level;
            updateBox();
        }
    }
    // This follows the level change, so a culler that asks for the box gets that of the new level.
    // It runs even if the level stayed the same or there is no camera.
    for (const auto& culler : manager->getCullers())
        culler->onTreeChanged(getParent(), *this);
}

void CLODMeshSceneNode::animate(float timeMs)
{
    // The level has to be settled first, or the loop below would animate the meshes of the old
    // one.
    selectLevel();
    // CMeshSceneNode::animate is bypassed on purpose: it would animate m_mesh, which the loop may
    // reach again.
    IMeshSceneNode::animate(timeMs);
    for (const auto& mesh : m_levels[m_level])
    {
        m_mesh = mesh;
        if (hasFlags(scene::ESNF_UPDATES_ENABLED))
            mesh->onAnimate(timeMs);
    }
}

bool CLODMeshSceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    video::IVideoDriver* driver = getVideoDriver();
    const Meshes& meshes = m_levels[m_level];
    for (size_t k = 0; driver && k < meshes.size(); ++k)
    {
        for (uint32_t i = 0; i < meshes[k]->getMeshBufferCount(); ++i)
        {
            if (!prepareForRegistration(*meshes[k], *driver, i))
                continue;
            const scene::MaterialPtr material = meshes[k]->getMaterial(i);
            // The material can be followed without a test because prepareForRegistration turns
            // down buffers that lack one.
            addEntries(part, material.get(), SEntry::pack(m_level, k, i), chooseList(*material));
        }
    }
    return true;
}

bool CLODMeshSceneNode::onRegisterSceneNode(uint32_t part)
{
    scene::CSceneManager* manager = getSceneManager();
    // No buffer is prepared here, so the material needs its own null test; preparation is left to
    // the draw stage in renderInternal.
    for (size_t level = 0; manager && level < m_levels.size(); ++level)
        for (size_t k = 0; k < m_levels[level].size(); ++k)
            for (uint32_t i = 0; i < m_levels[level][k]->getMeshBufferCount(); ++i)
                if (const scene::MaterialPtr material = m_levels[level][k]->getMaterial(i))
                    manager->addToRenderList(*this, part, material.get(), SEntry::pack(level, k, i),
                                             chooseList(*material));
    return true;
}

// Gives null when the level or mesh number is out of range, and both callers handle that.
IMesh* CLODMeshSceneNode::getEntryMesh(int32_t data) const
{
    const SEntry entry = SEntry::unpack(data);
    const bool exists = entry.level < m_levels.size() && entry.mesh < m_levels[entry.level].size();
    return exists ? m_levels[entry.level][entry.mesh].get() : nullptr;
}

void CLODMeshSceneNode::renderInternal(int32_t data)
{
    // m_mesh must be set before the call, because the base class draws whatever it points at and
    // returns early on null. The buffer number already has the form that the base class expects.
    m_mesh = getEntryMesh(data);
    CMeshSceneNode::renderInternal(SEntry::unpack(data).bufferNumber);
}

uint32_t CLODMeshSceneNode::getRenderDataSortKey(int32_t data) const
{
    const IMesh* mesh = getEntryMesh(data);
    const scene::MeshBufferPtr buffer = mesh ? mesh->getMeshBuffer(SEntry::unpack(data).bufferNumber - 1) : nullptr;
    return buffer ? buffer->getVertexStreams()->getVertexCount() : 0;
}

}  // namespace ombrel::collada
