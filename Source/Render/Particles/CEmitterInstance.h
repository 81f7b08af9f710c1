#pragma once

#include "Race/Rewind/TimeRunsBackwards.h"
#include "Render/Particles/Affectors.h"
#include "Render/Particles/CParticleArray.h"
#include "Render/Particles/EmitterSettings.h"
#include "Render/Particles/Zones.h"
#include "ombrel/core/rect.h"
#include "ombrel/scene/ISceneNode.h"

namespace ombrel::scene
{
class CCameraSceneNode;
}

namespace ombrel::video
{
class CVertexStreams;
class IBuffer;
}  // namespace ombrel::video

namespace spark
{

/// Answers true when an emitter at that place in the world is hidden. May be null.
inline bool (*g_visibilityHook)(const vector3df& position) = nullptr;

/// What an emitter notes at the start of a draw, for its particles to make their vertices with.
struct EmitterView
{
    matrix4f cameraMatrix;  ///< The view matrix.
    vector3df cameraAxis;   ///< Of unit length, towards the viewer.
    matrix4f viewProjection;
    int32_t halfViewportWidth = 0;  ///< pixels
    int32_t halfViewportHeight = 0;
    bool hasSpinAffector = false;
};

/// One particle emitter in the scene graph: it emits and moves its particles when animated, and draws them all at once.
/// Construct it, call InitRenderResources, then Load. Those two need the effects manager.
class CEmitterInstance final : public ombrel::scene::ISceneNode
{
public:
    using MaterialPtr = boost::intrusive_ptr<ombrel::video::CMaterial>;

    /// `rotation` holds Euler angles in radians. Without a zone nothing is emitted.
    explicit CEmitterInstance(bool createBoxZone = true, int32_t id = -1, const vector3df& position = {},
                              const vector3df& rotation = {}, const vector3df& scale = vector3df(1.0f));
    ~CEmitterInstance() override;

    void InitRenderResources();
    /// Reads one emitter record of the effect library. False when it is damaged; the emitter is then of no use.
    bool Load(CBinaryStream& stream);

    ombrel::scene::SceneNodeType getType() const override { return ombrel::scene::ESNT_PARTICLE_SYSTEM; }
    /// The copy has no particles yet, and hangs under the scene's root.
    ombrel::scene::SceneNodePtr clone() const override;
    const ombrel::core::aabbox3df& getBoundingBox() const override { return m_particleBox; }

    // Running

    void animate(float timeMs) override;
    void setVisible(bool visible) override;
    void restart(bool withoutParticles);
    void setPaused(bool paused);
    void clearParticles() { m_particles.Clear(); }
    void resetEmitAccumulator() { m_emitAccumulator = 0.0f; }
    /// Nothing more will be seen of it without outside help.
    bool isFinished() const;
    bool isOneShot() const { return m_settings.HasDuration() && !m_settings.HasRestart(); }
    uint32_t getParticleCount() const { return m_particles.Count(); }
    std::span<const Particle> GetParticles() const { return m_particles.Live(); }

    // Drawing

    void getCullingData(ombrel::scene::ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    /// With `data` 0 the vertices are made but not drawn.
    void renderInternal(int32_t data) override;
    MaterialPtr getMaterial(uint32_t index) const override;
    uint32_t getMaterialCount() const override { return 1; }
    void setMaterial(MaterialPtr material);

    // For its particles

    const EmitterView& GetView() const { return m_view; }
    /// 1 without a parent.
    vector3df GetParentScale() const;
    /// Takes a point from the space in which the particles move.
    vector3df ToWorld(const vector3df& point) const;
    /// Whether a point of the world is nearer than the active camera's near plane.
    bool IsBehindCameraPlane(const vector3df& point) const;
    /// Pixels from the viewport's top left, as of the last draw; nothing for a point behind the camera.
    std::optional<vector2df> ProjectToScreen(const vector3df& point) const;

    // Zone and affectors. The factories only make an affector; AddAffector puts one to work.

    const ZonePtr& getZone() const { return m_zone; }
    void setZone(ZonePtr zone) { m_zone = std::move(zone); }
    const std::vector<AffectorPtr>& GetAffectors() const { return m_affectors; }
    void AddAffector(AffectorPtr affector) { m_affectors.push_back(std::move(affector)); }
    static AffectorPtr createAttractorAffector(const vector3df& point, float strength, bool attract, bool affectX,
                                               bool affectY, bool affectZ);
    static AffectorPtr createGravityAffector(const vector3df& acceleration, float start, float end);
    static AffectorPtr createOrbitAffector(const vector3df& minSpeeds, const vector3df& maxSpeeds,
                                           const vector3df& centre, float start, float end);
    static AffectorPtr createSpinAffector(int32_t min, int32_t max, float start, float end);

    // Texture layers; `index` is below kMaxLayers

    ombrel::core::rectf getLayerRect(size_t index) const;
    /// Stores the four values as they come, so that getLayerRect answers with top and bottom exchanged.
    void setLayerRect(size_t index, const ombrel::core::rectf& rect);
    const TextureLayer& getLayer(size_t index) const { return m_settings.layers.at(index); }
    void setLayer(size_t index, const TextureLayer& layer);

    // Settings, explained in EmitterSettings. Durations and restart delays count from the next restart.

    const EmitterSettings& GetSettings() const { return m_settings; }
    int32_t getStartDelay() const { return m_settings.startDelay; }
    void setStartDelay(int32_t value) { m_settings.startDelay = value; }
    int32_t getDurationMin() const { return m_settings.durationMin; }
    void setDurationMin(int32_t value) { m_settings.durationMin = value; }
    int32_t getDurationMax() const { return m_settings.durationMax; }
    void setDurationMax(int32_t value) { m_settings.durationMax = value; }
    int32_t getRestartDelayMin() const { return m_settings.restartDelayMin; }
    void setRestartDelayMin(int32_t value) { m_settings.restartDelayMin = value; }
    int32_t getRestartDelayMax() const { return m_settings.restartDelayMax; }
    void setRestartDelayMax(int32_t value) { m_settings.restartDelayMax = value; }

    void setEmitting(bool emitting) { m_settings.emitting = emitting; }
    bool isWorldSpace() const { return m_settings.worldSpace; }
    void setWorldSpace(bool worldSpace) { m_settings.worldSpace = worldSpace; }
    uint32_t getRateMin() const { return m_settings.rateMin; }
    void setRateMin(uint32_t value) { m_settings.rateMin = value; }
    uint32_t getRateMax() const { return m_settings.rateMax; }
    void setRateMax(uint32_t value) { m_settings.rateMax = value; }
    const vector3df& getVelocity() const { return m_settings.velocity; }
    void setVelocity(const vector3df& value) { m_settings.velocity = value; }
    void setSpeedVariation(uint32_t value) { m_settings.speedVariation = value; }
    void setLifeMin(uint32_t value) { m_settings.lifeMin = value; }
    void setLifeMax(uint32_t value) { m_settings.lifeMax = value; }
    void setSpreadX(int32_t value) { m_settings.spreadX = value; }
    void setSpreadY(int32_t value) { m_settings.spreadY = value; }
    void setSpreadZ(int32_t value) { m_settings.spreadZ = value; }
    void setAngleMin(int32_t value) { m_settings.angleMin = value; }
    void setAngleMax(int32_t value) { m_settings.angleMax = value; }
    void setSizeVariation(int32_t value) { m_settings.sizeVariation = value; }
    void setSizeX(float value) { m_settings.size.X = value; }
    void setSizeY(float value) { m_settings.size.Y = value; }
    const SColor& getColourA() const { return m_settings.colourA; }
    void setColourA(const SColor& value) { m_settings.colourA = value; }
    const SColor& getColourB() const { return m_settings.colourB; }
    void setColourB(const SColor& value) { m_settings.colourB = value; }
    void setKillBehindCamera(bool kill) { m_settings.killBehindCamera = kill; }

    AlignmentMode getAlignmentMode() const { return m_settings.alignmentMode; }
    void setAlignmentMode(AlignmentMode value) { m_settings.alignmentMode = value; }
    void setOrientationX(float value) { m_settings.orientationAngles.X = value; }
    void setOrientationY(float value) { m_settings.orientationAngles.Y = value; }
    void setOrientationZ(float value) { m_settings.orientationAngles.Z = value; }
    bool getScreenSpaceData() const { return m_settings.screenSpaceData; }
    void setScreenSpaceData(bool value) { m_settings.screenSpaceData = value; }
    const std::string& getUserTag() const { return m_settings.userTag; }
    void setUserTag(const std::string& value) { m_settings.userTag = value; }
    void setFollowParentScale(bool follow) { m_settings.followParentScale = follow; }
    void setFade(float fade) { m_settings.fade = fade; }
    void setExtraInteger(int32_t value) { m_settings.extraInteger = value; }

private:
    /// Where the emitter stands in its cycle, in ms.
    struct Timing
    {
        int64_t delayElapsed = 0;
        uint32_t elapsed = 0;   ///< Counts only while it emits.
        uint32_t duration = 0;  ///< An endless one is the largest number.
        uint32_t sinceEnd = 0;
        uint32_t restartDelay = 0;
    };

    void onVisibilityChanged(bool /*visible*/) override { m_lastPosition.reset(); }

    void ResetTiming();
    void AttachScene(ombrel::scene::SceneNodePtr scene);
    void RewindAttachedScene();
    void EnableAttachedAnimators(bool enabled);

    void LoadMaterial(CBinaryStream& stream);
    void LoadTechnique(CBinaryStream& stream, uint32_t version);
    void LoadMaterialParameters(CBinaryStream& stream, uint32_t version);
    void LoadAttachedScene(CBinaryStream& stream, uint32_t version);
    void LoadAffectors(CBinaryStream& stream);

    void Update(float dt, bool reverse);
    /// Runs the delays, and says whether this step may emit.
    bool AdvanceTiming(int32_t ms, bool enabled);
    void EmitForward(float dt);
    void EmitReverse(float dt);
    /// Takes the particles that are due at this rate out of the accumulator.
    uint32_t TakeDueParticles(float rate);
    /// As many of them as there is room for.
    uint32_t MakeRoom(uint32_t wanted);
    void SetBirthplace(Particle& particle, const vector3df& zonePoint) const;
    void DrawStartValues(Particle& particle) const;
    /// `lag` is how far back along the emitter's last move the particle is born, from 0 to 1.
    void Launch(Particle& particle, float lag) const;
    vector3df GetEmitPosition() const;
    void RemoveDeadParticles();
    void UpdateParticleBox(bool includeParticles);

    void CaptureView(const ombrel::video::IVideoDriver& driver, const ombrel::scene::CCameraSceneNode& camera);
    /// Adds `grow` steps of capacity, and as many more as the particles need. `force` makes the buffers anew anyway.
    void EnsureBufferCapacity(uint32_t grow, bool force);
    bool FillVertexBuffer();
    void DrawParticles(ombrel::video::IVideoDriver& driver) const;

    EmitterSettings m_settings;
    ZonePtr m_zone;
    std::vector<AffectorPtr> m_affectors;
    MaterialPtr m_material;
    ombrel::scene::SceneNodePtr m_attachedScene;  ///< A child, shown while particles live.

    CParticleArray m_particles;
    ombrel::core::aabbox3df m_particleBox;
    Timing m_timing;
    float m_emitAccumulator = 0.0f;  ///< s not yet turned into particles
    bool m_emitFirstAtOnce = true;
    bool m_paused = false;
    bool m_hiddenByHook = false;
    std::optional<vector3df> m_lastPosition;  ///< Nothing before its first update, and after it has been hidden.

    EmitterView m_view;
    boost::intrusive_ptr<ombrel::video::IBuffer> m_vertexBuffer;
    boost::intrusive_ptr<ombrel::video::IBuffer> m_indexBuffer;
    boost::intrusive_ptr<ombrel::video::CVertexStreams> m_vertexStreams;
    uint32_t m_bufferCapacity = 0;  ///< particles
};

using EmitterPtr = boost::intrusive_ptr<CEmitterInstance>;

}  // namespace spark
