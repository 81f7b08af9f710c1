#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/core/rect.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/culling/SViewFrustum.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class TrailGroup;
class TextureRenderTarget;

namespace ombrel::scene
{
class CSceneGraphCuller;
class IRenderReceiver;
}  // namespace ombrel::scene

namespace ombrel::video
{
class ITexture;
}

/// The passes in which the game's scene manager draws the scene.
enum class ScenePass : int
{
    Main = 0,
    Paraboloid = 1,     ///< the reflection of the surroundings, from above the player's car
    RenderTexture = 2,  ///< the rear-view mirror, the showroom car's mirror image and the specular glow
};

/// The game's own render lists, as registration types after the engine's.
namespace GameRenderList
{
inline constexpr int NearSolid = 11;            ///< main pass, near range, right after the far range
inline constexpr int CarSolid = 12;             ///< main pass, car projection, after the road objects
inline constexpr int RoadObjects = 13;          ///< into the road reflection when it is on, else the main pass
inline constexpr int FarSolid = 14;             ///< first, far range, then a depth clear; also in the mirror passes
inline constexpr int UnusedSolid = 15;          ///< kept, but drawn by no pass
inline constexpr int Transparent = 16;          ///< after the car list, back to front
inline constexpr int InfiniteSolid = 17;        ///< last, with an infinite far plane
inline constexpr int InfiniteTransparent = 18;  ///< after that, in registration order
inline constexpr int LastTransparent = 19;      ///< after list 18
inline constexpr int Unsorted = 20;             ///< kept, but drawn by no pass
/// A node whose own layer is this goes to the headlight list while the headlight reflections are on.
inline constexpr int kHeadlightSortKey = 20;
}  // namespace GameRenderList

/// The game's scene manager: the engine's, with the game's pass sequence, six layer nodes culled each their own
/// way, a depth range split into a far and a near part, and render lists sorted by material so that neighbouring
/// draws can share driver state. It lives as long as the device.
class GameSceneManager : public ombrel::scene::CSceneManager
{
public:
    /// (near, far) in world units.
    using DepthRange = std::pair<float, float>;

    /// The far and the near depth range overlap by this much.
    static constexpr float kDepthOverlap = 15.0f;
    static constexpr float kNearPlane = 0.2f;
    /// How far the near layer's nodes are drawn.
    static constexpr float kNearLayerDistance = 500.0f;

    GameSceneManager(boost::intrusive_ptr<ombrel::video::IVideoDriver> driver,
                     boost::intrusive_ptr<ombrel::io::IFileSystem> fileSystem,
                     boost::intrusive_ptr<ombrel::scene::CSceneGraphCuller> culler);
    ~GameSceneManager() override;

    /// The device's, while it lives; null before and after.
    static GameSceneManager* GetInstance() { return s_instance; }

    // Engine operations that the game replaces

    bool addToRenderList(ombrel::scene::ISceneNode& node, uint32_t part, const ombrel::video::CMaterial* material,
                         int32_t data, ombrel::scene::E_RENDER_LIST list,
                         const ombrel::core::vector3df* point = nullptr,
                         int32_t layer = ombrel::scene::kNodeLayer) override;
    /// The whole scene with the game's passes; a given root is drawn the engine's way.
    void drawAll(const ombrel::scene::SceneNodePtr& root = nullptr, bool skipRegistration = false,
                 bool clearLists = true) override;
    using CSceneManager::drawAll;
    void animate(float stepMs = kTimerTime, bool timed = false) override;

    /// The frame of the 3D world: the render-to-texture passes that are switched on, then the main pass.
    void DrawScene();
    /// The per-pass registration walk over the layers.
    void CullAndRegister();
    /// Hands the draws of the nodes to the receiver, after emptying every list but the engine's second one.
    void RenderSubtree(std::span<const ombrel::scene::SceneNodePtr> nodes, ombrel::scene::IRenderReceiver& receiver);
    /// The same for one subtree, the root's when none is given, with driver state sharing on.
    void RenderSubtreeShared(const ombrel::scene::SceneNodePtr& node, ombrel::scene::IRenderReceiver& receiver);

    // Settings

    /// True while some material renderer has a parameter for the paraboloid reflection's texture: without one its
    /// picture is never read, and the pass is not drawn.
    bool IsReflectionSampled();
    void SetPlanarReflection(bool on)
    {
        m_planarReflection = on;
        m_reflectionRenderersSeen = kNoRenderersSeen;
    }
    void SetCockpitView(bool on) { m_cockpitView = on; }
    bool IsCockpitViewOn() const { return m_cockpitView; }
    void SetSpecularGlow(bool on) { m_specularGlow = on; }
    void SetHeadlightReflections(bool on) { m_headlightReflections = on; }
    void SetMenuCarMirror(bool on) { m_menuCarMirror = on; }
    void SetCaptureMode(bool on) { m_captureMode = on; }
    /// "use_low_end_shaders" and "use_road_reflection_rtt"; once, at the game's initialisation.
    void ReadDeviceOptions();

    int GetCurrentPass() const { return m_currentPass; }
    bool IsPlanarReflectionPass() const { return m_currentPass == static_cast<int>(ScenePass::Paraboloid); }
    /// The car shows its rear-view mirror texture while the cockpit view is on.
    bool IsMirrorPassEnabled() const { return m_cockpitView; }
    /// The near range's frustum, or the far range's.
    const ombrel::scene::SViewFrustum& GetViewFrustum(bool nearRange) const
    {
        return nearRange ? m_nearFrustum : m_farFrustum;
    }
    /// Ranges 0 (far part), 1 (near part), 2 (whole), 3 (0.2 to 200), of the last pass.
    const std::array<DepthRange, 4>& GetDepthRanges() const { return m_depthRanges; }
    const ombrel::core::matrix4f& GetNearProjection() const { return m_nearProjection; }

    /// The background of the paraboloid reflection; "paraboloid_base.tga" when the file cannot be loaded.
    void SetReflectionBackground(const std::string& textureFile);
    /// Two 10 x 10 grids over `g_sceneBounds`, and the object culler over them; once per scene load.
    void CreateCullingGrids();
    /// Empties the layers and the grids, and puts the engine's culler back; when a scene is destroyed.
    void ResetSceneGraph();
    /// Every list, the engine's and the game's.
    void ClearRenderLists();
    /// Recomputes the depth ranges, the projections and the two frusta for the active camera.
    void UpdateDepthRanges();

    // Layers

    ombrel::scene::ISceneNode& GetGridLayer() const { return *m_gridLayer; }
    ombrel::scene::ISceneNode& GetReflectionGridLayer() const { return *m_reflectionGridLayer; }
    ombrel::scene::ISceneNode& GetObjectLayer() const { return *m_objectLayer; }
    ombrel::scene::ISceneNode& GetUnculledLayer() const { return *m_unculledLayer; }
    ombrel::scene::ISceneNode& GetReflectedLayer() const { return *m_reflectedLayer; }
    /// The cars hang under it.
    ombrel::scene::ISceneNode& GetCarGateNode() const { return *m_carGateNode; }
    /// The scene's skid marks and racing line.
    TrailGroup& GetTrailGroup() const { return *m_trailGroup; }
    /// Lets the culling-grid classes replace the engine's culler for the layers; null puts the default back.
    void SetCullingGrids(boost::intrusive_ptr<ombrel::scene::ICuller> grid,
                         boost::intrusive_ptr<ombrel::scene::ICuller> reflectionGrid,
                         boost::intrusive_ptr<ombrel::scene::ICuller> objectCuller);

    // Pass steps

    void SetupPassCamera(const ombrel::core::vector3df& eye, const ombrel::core::vector3df& target, float fov,
                         const ombrel::core::vector3df& up);
    void DrawMirrorPass(TextureRenderTarget& target, bool mirror, bool withCars);
    /// The mirror image of the showroom's second car, drawn alone into "CarMirrorRTT".
    void DrawCarMirrorPass(ombrel::scene::ISceneNode& mirror);
    /// What glows, into its target for the post effects' glow pass.
    void DrawSpecularPass(TextureRenderTarget& target, bool withCars);
    void DrawMainPass(bool postEffects);
    void DrawOpaqueLists();
    /// The entries of the engine's solid list on the in-front layer or above (`GameRenderLayer`), before the road.
    void DrawSolidInFront();
    /// The engine's sky list, once a pass.
    void DrawSky();
    void DrawReflectionMapPass();
    void DrawHeadlightReflections();
    void DrawCarsAfterWeather();
    /// In the cockpit view the rain falls between the scenery and the cars: these hide the cars, then draw the
    /// drops and the cars over them. Outside it the drops fall over everything.
    void HideCarsForWeather();
    void DrawWeather();
    /// The splashes on the screen, unless the camera is inside the car.
    void DrawWeatherSplashes();
    /// Whether `DrawWeatherSplashes` draws: it blends them before the scenery, over what the sky has drawn.
    bool HasWeatherSplashes() const;
    void DrawReflectionBackground();
    void SortRenderLists();
    void CullReflectionGrid(int rangeIndex);

private:
    struct GameLists;

    static inline GameSceneManager* s_instance = nullptr;

    void TakeDepthRange(int rangeIndex);
    /// The current state shows the showroom's second car.
    static bool IsSecondShowroomShown();
    /// The car-mirror and specular passes, from the camera as it is.
    void DrawShowroomPasses(bool carMirror, bool specular, const ombrel::core::vector3df& eye,
                            const ombrel::core::vector3df& target, float fov, const ombrel::core::vector3df& up);
    /// To transparent black, without drawing.
    void ClearTarget(TextureRenderTarget& target);
    void RunCullers(const boost::intrusive_ptr<ombrel::scene::ICuller>& first, ombrel::scene::ISceneNode& layer);
    void RegisterLayerChildren(ombrel::scene::ISceneNode& layer, uint32_t part);
    void DrawGameSolid(std::vector<ombrel::scene::SDefaultNodeEntry>& list, ombrel::scene::E_RENDER_LIST pass,
                       bool emptyAfter);
    void DrawGameTransparent(std::vector<ombrel::scene::STransparentNodeEntry>& list, ombrel::scene::E_RENDER_LIST pass,
                             bool emptyAfter);
    void SetProjection(const ombrel::core::matrix4f& projection);
    ombrel::core::vector3df CameraSortPosition() const;

    ombrel::scene::SceneNodePtr m_carGateNode;
    boost::intrusive_ptr<ombrel::scene::CSceneGraphCuller> m_defaultCuller;
    boost::intrusive_ptr<ombrel::scene::ICuller> m_grid;
    boost::intrusive_ptr<ombrel::scene::ICuller> m_reflectionGrid;
    boost::intrusive_ptr<ombrel::scene::ICuller> m_objectCuller;
    ombrel::scene::SceneNodePtr m_gridLayer;
    ombrel::scene::SceneNodePtr m_reflectionGridLayer;
    ombrel::scene::SceneNodePtr m_objectLayer;
    ombrel::scene::SceneNodePtr m_nearLayer;
    ombrel::scene::SceneNodePtr m_unculledLayer;
    ombrel::scene::SceneNodePtr m_reflectedLayer;

    ombrel::core::matrix4f m_farProjection;
    ombrel::core::matrix4f m_nearProjection;
    ombrel::core::matrix4f m_carProjection;
    ombrel::scene::SViewFrustum m_farFrustum;
    ombrel::scene::SViewFrustum m_nearFrustum;
    std::array<DepthRange, 4> m_depthRanges{};
    int m_currentPass = 0;

    boost::intrusive_ptr<ombrel::video::ITexture> m_reflectionBackground;
    ombrel::core::recti m_reflectionSource;

    std::unique_ptr<GameLists> m_gameLists;
    std::vector<ombrel::scene::SDefaultNodeEntry> m_solidInFront;  ///< kept to reuse its storage
    std::unique_ptr<TrailGroup> m_trailGroup;

    bool m_planarReflection = false;
    /// Whether a material renderer reads the paraboloid reflection, as found when the manager held this many.
    static constexpr size_t kNoRenderersSeen = SIZE_MAX;
    size_t m_reflectionRenderersSeen = kNoRenderersSeen;
    bool m_reflectionSampled = false;
    bool m_cockpitView = false;
    bool m_specularGlow = false;
    bool m_headlightReflections = false;
    bool m_menuCarMirror = true;
    bool m_lowEndShaders = false;
    bool m_roadReflection = true;
    bool m_captureMode = false;
};

/// Builds a scene file under a parent node, or under the manager's root with `attachToRoot`, optionally dropping
/// its lights and placing it. Null when the file cannot be built.
ombrel::scene::SceneNodePtr LoadSceneObject(GameSceneManager& manager, ombrel::scene::ISceneNode* parent,
                                            const std::string& fileName, uint32_t loadingFlags = 0,
                                            const ombrel::core::vector3df* position = nullptr,
                                            const ombrel::core::quaternion* rotation = nullptr,
                                            const ombrel::core::vector3df* scale = nullptr, bool removeLights = true,
                                            bool attachToRoot = false);
