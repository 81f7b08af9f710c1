#pragma once

#include "ombrel/scene/INodeRegisterer.h"
#include "ombrel/scene/RenderListEntries.h"
#include "ombrel/scene/culling/ICuller.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/SColor.h"

#include <span>

namespace ombrel::io
{
class IFileSystem;
class IReadFile;
class IWriteFile;
}  // namespace ombrel::io

namespace ombrel::scene
{

class CSceneCollisionManager;
class IRenderReceiver;
class IRenderTargetView;
class ISceneNodeFactory;
class ISceneUserDataSerializer;

/// Owns one scene. A frame is `animate`, then `drawAll`, in which the nodes that pass the cullers enter the render
/// lists, and the lists are sorted and drawn. For the main thread.
class CSceneManager : public INodeRegisterer, public io::IAttributeExchangingObject
{
public:
    /// As the time of `animate`: follow the engine's virtual clock.
    static constexpr float kTimerTime = -123456.0f;

    struct SStatistics
    {
        int tested = 0;
        int culled = 0;
        int animatedAtTime = 0;
        int animatedByStep = 0;
        int visited = 0;
    };

    /// An entry of the list that is being drawn.
    struct SRenderEntry
    {
        ISceneNode* node = nullptr;
        int32_t data = 0;
        int32_t layer = 0;  ///< 0 in the lists that have no layers
    };

    CSceneManager(boost::intrusive_ptr<video::IVideoDriver> driver, boost::intrusive_ptr<io::IFileSystem> fileSystem,
                  boost::intrusive_ptr<ICuller> culler);
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;
    ~CSceneManager() override;

    /// The driver that is drawn with: the manager's own, or a render receiver's while that is being fed.
    video::IVideoDriver* getVideoDriver() const { return m_driver; }
    io::IFileSystem* getFileSystem() const { return m_fileSystem.get(); }
    CSceneCollisionManager& getSceneCollisionManager() const { return *m_collisionManager; }

    // The graph

    const SceneNodePtr& getRootSceneNode() const { return m_root; }
    /// Null when there is none.
    const boost::intrusive_ptr<CCameraSceneNode>& getActiveCamera() const { return m_camera; }
    void setCurrentCamera(boost::intrusive_ptr<CCameraSceneNode> camera);
    /// Removes the root's children and the render-target views.
    virtual void clear();

    /// A null start means the root.
    SceneNodePtr getSceneNodeFromName(std::string_view name, ISceneNode* start = nullptr) const;
    SceneNodePtr getSceneNodeFromUID(std::string_view uid, ISceneNode* start = nullptr) const;
    SceneNodePtr getSceneNodeFromId(int32_t id, ISceneNode* start = nullptr) const;
    SceneNodePtr getSceneNodeFromType(SceneNodeType type, ISceneNode* start = nullptr) const;
    void getSceneNodesFromType(SceneNodeType type, std::vector<SceneNodePtr>& out, ISceneNode* start = nullptr) const;

    /// Asks the factories, the newest first. A null parent means the root.
    SceneNodePtr addSceneNode(std::string_view typeName, ISceneNode* parent = nullptr);
    ISceneNodeFactory* getDefaultSceneNodeFactory() const { return m_factories.front().get(); }
    void addSceneNodeFactory(boost::intrusive_ptr<ISceneNodeFactory> factory);
    /// Empty when no factory names the type.
    const char* getSceneNodeTypeName(SceneNodeType type) const;

    void drainDeletionQueue();

    /// The scene as an XML document. Loading adds to what is there. Both answer false for a damaged file.
    bool saveScene(const std::string& fileName, ISceneUserDataSerializer* serializer = nullptr);
    bool saveScene(const boost::intrusive_ptr<io::IWriteFile>& file, ISceneUserDataSerializer* serializer = nullptr);
    bool loadScene(const std::string& fileName, ISceneUserDataSerializer* serializer = nullptr);
    bool loadScene(const boost::intrusive_ptr<io::IReadFile>& file, ISceneUserDataSerializer* serializer = nullptr);
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    // Animation; times are milliseconds

    /// Advances by a time step, runs the animators and updates the world transformations. With `timed`, the visible
    /// nodes only get `animateAtTime` with the scene time.
    virtual void animate(float stepMs = kTimerTime, bool timed = false);
    float getSceneTime() const { return m_sceneTime; }
    float getFrameDelta() const { return m_frameDelta; }
    /// Animates the subtrees of the root's children on the worker threads; they must not share anything that changes.
    void setThreadedAnimation(bool threaded) { m_threadedAnimation = threaded; }

    // Drawing

    /// Draws the subtree, or with null the scene, between the driver's `beginScene` and `endScene`.
    virtual void drawAll(const SceneNodePtr& root = nullptr, bool skipRegistration = false, bool clearLists = true);
    virtual void drawAll(std::span<const SceneNodePtr> roots, bool skipRegistration = false, bool clearLists = true);
    /// Both hand every visible node to the receiver, without culling and sorted by material alone.
    void drawIntoTarget(std::span<const SceneNodePtr> roots, IRenderReceiver& target);
    void drawSubtreeIntoTarget(const SceneNodePtr& root, IRenderReceiver& target);

    /// The steps of `drawAll`.
    virtual void beginFrame(video::IVideoDriver& driver);
    virtual void setupCamera();
    virtual void registerWithCullers(const SceneNodePtr& root);
    virtual void registerListWithCullers(std::span<const SceneNodePtr> roots);
    virtual void drawRenderTargetViews();
    virtual void drawRenderLists(video::IVideoDriver& driver, bool clearLists);

    /// The steps of `drawIntoTarget`.
    virtual void registerSubtree(const SceneNodePtr& root);
    virtual void registerList(std::span<const SceneNodePtr> roots);
    virtual void drawRenderListsUnmarked(video::IVideoDriver& driver);

    bool addToRenderList(ISceneNode& node, uint32_t part, const video::CMaterial* material, int32_t data,
                         E_RENDER_LIST list, const core::vector3df* point = nullptr,
                         int32_t layer = kNodeLayer) override;

    E_RENDER_LIST getCurrentPass() const { return m_currentPass; }
    const SRenderEntry& getCurrentRenderEntry() const { return m_currentEntry; }
    /// Its node is null while the last entry of a list is drawn.
    const SRenderEntry& getNextRenderEntry() const { return m_nextEntry; }
    /// Where the active camera was at `setupCamera`.
    const core::vector3df& getCameraPosition() const { return m_cameraPosition; }

    const std::vector<boost::intrusive_ptr<ICuller>>& getCullers() const { return m_cullers; }
    /// Since `beginFrame`.
    const SStatistics& getStatistics() const { return m_statistics; }
    void addRenderTargetView(boost::intrusive_ptr<IRenderTargetView> view);
    const video::SColorf& getAmbientLight() const { return m_ambientLight; }
    void setAmbientLight(const video::SColorf& color) { m_ambientLight = color; }
    /// Darkens the screen where the shadow volumes have marked the stencil buffer; without it they have no effect.
    void setShadowQuadMaterial(boost::intrusive_ptr<video::CMaterial> material);
    bool isTransparentAsSolid() const { return m_transparentAsSolid; }

    /// Lets the particle systems adjust their batches after every registration pass of every scene manager.
    using ParticleBatchUpdate = void (*)(float frameTimeMs);
    static void setParticleBatchUpdate(ParticleBatchUpdate update);

protected:
    struct SRenderLists
    {
        void clear() { *this = {}; }

        std::vector<SUnsortedNodeEntry> beforeCamera;
        std::vector<SUnsortedNodeEntry> cameras;
        std::vector<SDrawLayerDistanceNodeEntry> lights;
        std::vector<SDefaultNodeEntry> solid;
        std::vector<SDefaultNodeEntry> secondSolid;
        std::vector<SUnsortedNodeEntry> skyBoxes;
        std::vector<SRenderDataSortNodeEntry> shadowVolumes;
        std::vector<SRenderDataSortNodeEntry> afterShadows;
        std::vector<STransparentNodeEntry> transparent;
        std::vector<SUnsortedNodeEntry> renderTargetViews;
    };

    enum class E_DRAW_MODE
    {
        Keep,      ///< `renderInternal` between the profiler's marks; the list keeps its entries
        Clear,     ///< the same, and the list is emptied
        Unmarked,  ///< `render`, and the list is emptied
    };

    /// Draws a list in the order that it has. `beforeEntry(index)` runs ahead of each entry.
    template <class Entry, class BeforeEntry>
    void drawList(E_RENDER_LIST pass, std::vector<Entry>& list, E_DRAW_MODE mode, BeforeEntry&& beforeEntry);
    template <class Entry>
    void drawList(E_RENDER_LIST pass, std::vector<Entry>& list, E_DRAW_MODE mode)
    {
        drawList(pass, list, mode, [](size_t) {});
    }
    /// Resets the driver's lights, sets the ambient light and draws as many of the light list as the driver takes.
    void drawLights(video::IVideoDriver& driver, E_DRAW_MODE mode);
    void drawShadows(video::IVideoDriver& driver, E_DRAW_MODE mode);
    /// Tells the particle nodes of a sorted list where their batches end.
    static void markParticleBatches(std::span<const STransparentNodeEntry> list);
    /// Registers the visible nodes of the subtree for drawing, without culling.
    void registerNodes(const SceneNodePtr& root);
    void updateParticleBatches() const;
    void countCulling(const ICuller& culler);

    std::vector<boost::intrusive_ptr<ICuller>> m_cullers;
    SRenderLists m_lists;
    E_RENDER_LIST m_currentPass = ERL_NONE;
    core::vector3df m_cameraPosition;
    SStatistics m_statistics;

private:
    friend class ISceneNode;

    ISceneNode& orRoot(ISceneNode* node) const { return node ? *node : *m_root; }
    void advanceTime(float stepMs);
    bool animateByCullers(bool timed);
    void drawRegistered(bool clearLists);
    void drawMirroredView(IRenderTargetView& view);
    void drawPlainView(IRenderTargetView& view);
    void drawScenePasses(video::IVideoDriver& driver, E_DRAW_MODE mode);
    void drawCurrentEntry(E_DRAW_MODE mode);
    E_RENDER_LIST chooseList(const video::CMaterial* material) const;

    boost::intrusive_ptr<video::IVideoDriver> m_ownerDriver;
    video::IVideoDriver* m_driver = nullptr;
    boost::intrusive_ptr<io::IFileSystem> m_fileSystem;
    std::shared_ptr<CSceneManager*> m_cell;  ///< how nodes, which may outlive the manager, refer to it
    SceneNodePtr m_root;
    boost::intrusive_ptr<CCameraSceneNode> m_camera;
    boost::intrusive_ptr<CSceneCollisionManager> m_collisionManager;
    std::vector<boost::intrusive_ptr<ISceneNodeFactory>> m_factories;
    std::vector<boost::intrusive_ptr<IRenderTargetView>> m_views;
    std::vector<SceneNodePtr> m_deletionQueue;

    SRenderEntry m_currentEntry;
    SRenderEntry m_nextEntry;
    video::SColorf m_ambientLight;
    boost::intrusive_ptr<video::CMaterial> m_shadowQuadMaterial;
    bool m_transparentAsSolid = false;

    float m_sceneTime = 0.0f;
    float m_frameDelta = 0.0f;
    int m_animateCount = 0;
    bool m_threadedAnimation = false;
};

template <class Entry, class BeforeEntry>
void CSceneManager::drawList(E_RENDER_LIST pass, std::vector<Entry>& list, E_DRAW_MODE mode, BeforeEntry&& beforeEntry)
{
    const auto entryAt = [&list](size_t index) -> SRenderEntry {
        if (index >= list.size())
            return {};
        if constexpr (std::is_base_of_v<SDefaultNodeEntry, Entry>)
            return {list[index].node, list[index].data, list[index].layer};
        else
            return {list[index].node, list[index].data};
    };

    m_currentPass = pass;
    for (size_t i = 0, count = list.size(); i < count && i < list.size(); ++i)
    {
        m_currentEntry = entryAt(i);
        m_nextEntry = i + 1 < count ? entryAt(i + 1) : SRenderEntry();
        beforeEntry(i);
        drawCurrentEntry(mode);
    }
    if (mode != E_DRAW_MODE::Keep)
        list.clear();
}

}  // namespace ombrel::scene
