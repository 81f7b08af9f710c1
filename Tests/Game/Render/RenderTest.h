/*
 * Supplies what the render tests share: a scene manager that holds the game's own lists beside the
 * engine's, render services that install themselves for as long as they live, and a node with a
 * fixed world box that counts its registrations. The services keep references to the device and
 * the scene manager, so both must outlive them; a fixture declares the device first, then the
 * scene manager, then the services. A test changes the services' public fields, and code under
 * test sees the new value at its next query.
 */
#pragma once

#include "Ombrel/Support/TestDevice.h"
#include "Render/Nodes/RenderServices.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/culling/CSceneGraphCuller.h"

#include <functional>
#include <map>
#include <vector>

/// A scene manager that keeps the game's own render lists (from 11 on) and draws them after the engine's, in the
/// order of their numbers.
class ListSceneManager : public ombrel::scene::CSceneManager
{
public:
    /// With the engine's culler unless another is given.
    explicit ListSceneManager(ombrel::IDevice& device, boost::intrusive_ptr<ombrel::scene::ICuller> culler = nullptr)
        : CSceneManager(device.getVideoDriver(), device.getFileSystem(),
                        culler ? culler : ombrel::makeCounted<ombrel::scene::CSceneGraphCuller>())
    {
    }

    bool addToRenderList(ombrel::scene::ISceneNode& node, uint32_t part, const ombrel::video::CMaterial* material,
                         int32_t data, ombrel::scene::E_RENDER_LIST list, const ombrel::core::vector3df* point,
                         int32_t layer) override
    {
        // Lists below 11 get the engine's full handling, with point and layer passed on. From 11
        // on only the node and its data are stored, in order of registration; part, material,
        // point and layer are dropped.
        if (list < 11)
            return CSceneManager::addToRenderList(node, part, material, data, list, point, layer);
        m_gameLists[list].push_back({&node, data});
        return true;
    }

    void drawRenderLists(ombrel::video::IVideoDriver& driver, bool clearLists) override
    {
        CSceneManager::drawRenderLists(driver, clearLists);
        // The map iterates by ascending key, so list 11 is drawn before list 12 whatever order
        // they were filled in.
        for (auto& [list, entries] : m_gameLists)
            drawList(static_cast<ombrel::scene::E_RENDER_LIST>(list), entries,
                     clearLists ? E_DRAW_MODE::Clear : E_DRAW_MODE::Keep);
    }

    /// Entries registered so far in one of the game's lists.
    size_t CountEntries(int32_t list) const
    {
        // Uses find, since operator[] would insert an empty list and cannot be called on a const
        // map. A list that was never filled counts as 0.
        const auto found = m_gameLists.find(list);
        return found == m_gameLists.end() ? 0 : found->second.size();
    }
    void ClearGameLists() { m_gameLists.clear(); }

private:
    std::map<int32_t, std::vector<ombrel::scene::SUnsortedNodeEntry>> m_gameLists;
};

/// Render services of a test: the test device, and a view number that a test may set.
class TestRenderServices : public RenderServices
{
public:
    explicit TestRenderServices(ombrel::IDevice& device, ombrel::scene::CSceneManager& scene)
        : m_device(device), m_scene(scene)
    {
        // The destructor installs null without checking which object is installed, so two of these
        // must not overlap in lifetime: the end of either would leave none.
        Install(this);
    }
    ~TestRenderServices() override { Install(nullptr); }

    ombrel::IDevice* GetDevice() const override { return &m_device; }
    ombrel::scene::CSceneManager* GetSceneManager() const override { return &m_scene; }
    RenderView GetCurrentPass() const override { return view; }
    // The raw pointer gives the caller no ownership; the scene manager has to keep the camera
    // alive while it is used.
    ombrel::scene::CCameraSceneNode* GetCameraNode() const override { return m_scene.getActiveCamera().get(); }
    PostEffects* GetPostEffects() const override { return postEffects; }
    bool IsNavLineShown() const override { return navLineShown; }
    bool UsesDefaultUnits() const override { return defaultUnits; }
    ombrel::core::dimension2d<int> GetWindowSize() const override
    {
        return m_device.getVideoDriver()->getFramebuffer()->getSize();
    }

    RenderView view = RenderView::Main;
    bool navLineShown = true;
    bool defaultUnits = true;
    PostEffects* postEffects = nullptr;

private:
    ombrel::IDevice& m_device;
    ombrel::scene::CSceneManager& m_scene;
};

/// A node with one box in world space, which records its registrations.
class BoxNode : public ombrel::scene::ISceneNode
{
public:
    explicit BoxNode(const ombrel::core::aabbox3df& box,
                     ombrel::scene::E_CULLING_TYPE culling = ombrel::scene::ECT_FRUSTUM_BOX)
        : m_box(box)
    {
        setAutomaticCulling(culling);
    }

    const ombrel::core::aabbox3df& getBoundingBox() const override { return m_box; }
    // Returns the same box as getBoundingBox, so moving the node's transform does not move the
    // box; SetBox does.
    const ombrel::core::aabbox3df& getTransformedBoundingBox() const override { return m_box; }
    using ISceneNode::getTransformedBoundingBox;
    void getCullingData(ombrel::scene::ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    bool onRegisterSceneNodeInternal(uint32_t /*part*/) override
    {
        // Only counts the call and adds nothing to a render list.
        ++registrations;
        return enterChildren;
    }

    void SetBox(const ombrel::core::aabbox3df& box) { m_box = box; }

    int registrations = 0;
    bool enterChildren = true;

private:
    ombrel::core::aabbox3df m_box;
};
