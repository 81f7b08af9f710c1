/*
 * Turns an emitter record of a scene file into a running particle system and carries it through
 * the scene graph's passes. The system is made and filled with constant values first, then the
 * animated channels, material and buffer settings are bound and it is reset; forces are attached
 * by searching the scene for their nodes. After that, animation hands over a time line and the
 * camera's view and advances the simulation, registration lists the node as transparent if it has
 * particles, and drawing bakes vertices alone or through a shared batch. The public methods that
 * need the system do nothing before setup has made it.
 */
#include "ombrel/collada/nodes/CParticleSystemSceneNode.h"

#include "ombrel/Log.h"
#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"
#include "ombrel/collada/nodes/CForceSceneNode.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/particlesystem/CParticleSystem.h"
#include "ombrel/collada/particlesystem/CParticleSystemBatchingManager.h"
#include "ombrel/collada/particlesystem/CParticleSystemManager.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::collada
{
namespace
{

using namespace ps;

/// The animated values of an emitter, by the suffix of their record's id after the node's name.
struct SNamedChannel
{
    // Appended to the node's name to make the id of the animation record: a node `spark` looks for
    // its `_uv` channel under `spark_uv`.
    std::string_view suffix;
    // The parameter that receives the channel's address, not an animated value.
    uint32_t parameter;
};

// bindChannels tries every row; a row without a usable record leaves its parameter untouched.
constexpr SNamedChannel kNamedChannels[] = {
    {"_rate_value", EPSP_RATE_CHANNEL},
    {"_particle_size_scale", EPSP_SIZE_SCALE_CHANNEL},
    {"_particle_speed_scale", EPSP_SPEED_SCALE_CHANNEL},
    {"_spin_scale", EPSP_SPIN_SCALE_CHANNEL},
    {"_motion_random_scale", EPSP_RANDOM_MOTION_SCALE_CHANNEL},
    {"_motion_random_change_time", EPSP_RANDOM_MOTION_CHANGE_TIME_CHANNEL},
    {"_motion_random_randomness", EPSP_RANDOM_MOTION_RANDOMNESS_CHANNEL},
    {"_birth_rate_lod", EPSP_BIRTH_RATE_LOD_CHANNEL},
    {"_size_lod", EPSP_SIZE_LOD_CHANNEL},
    {"_uv", EPSP_TEXTURE_TRANSFORM_CHANNEL},
    {"_diffuse_color", EPSP_COLOR_CHANNEL},
    {"_particle_custom_vx_attribute", EPSP_CUSTOM_ATTRIBUTE_CHANNEL},
    {"_update_rate_lod", EPSP_UPDATE_RATE_LOD_CHANNEL},
};
// Must stay equal to the suffix in the table, because bindChannels compares the two to recognise
// the update-rate row.
constexpr std::string_view kUpdateRateSuffix = "_update_rate_lod";

/// The frame, which the system reads until it is reset: the sorted transparent list is drawn before the next one.
constexpr int32_t kDrawData = 0;

/// A flag byte of the file: -1, 0 or 1 sign-extended over both words of a pair; any other value clears it.
std::array<int32_t, 2> toPair(int8_t value)
{
    if (value < -1 || value > 1)
        return {0, 0};
    // The second word repeats the sign, as the upper half of a 64-bit integer would: 1 gives {1,
    // 0} and -1 gives {-1, -1}.
    return {value, value < 0 ? -1 : 0};
}

core::vector3df toVector(const std::array<float, 3>& values)
{
    return {values[0], values[1], values[2]};
}

}  // namespace

// The record is held by reference and the force list by address, so both must outlive the node;
// the database object is a member of its own.
CParticleSystemSceneNode::CParticleSystemSceneNode(const CColladaDatabase& database, const SParticleSystem& record,
                                                   const Table<Text>* forces, CRootSceneNode* root)
    : Database(database), EmitterRecord(record), ForceList(forces), SceneRoot(root)
{
    // bindChannel builds the ids of the animation records from this name.
    setName(record.name.view());
    if (root)
        root->registerParticleSystem(*this);
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
    // The manager is told while the system is still alive. System is null if setup was never
    // called.
    if (System)
        CParticleSystemManager::getInstance().removeParticleSystem(*System);
    // Freed here and not by the member's own destructor: System is declared before m_channels and
    // m_view, so it would otherwise outlive the objects it points to.
    System.reset();
}

// Writes through the pointer that the system returns for `id`; if that is null, the value is
// dropped without a report. Calls spell out T to fix the stored type instead of letting the record
// field's type decide it.
template <class T>
static void setParameter(CParticleSystem& system, uint32_t id, const T& value)
{
    if (auto* parameter = system.getParameterAs<T>(id))
        *parameter = value;
}

// Must run before bindChannels and bindForces, which return at once without a system. The vertex
// layout comes from the first buffer of `mesh`, or from `defaultMask` if there is no mesh, no
// buffer or no vertex streams.
void CParticleSystemSceneNode::setup(scene::CSceneManager* manager, uint32_t defaultMask,
                                     const boost::intrusive_ptr<scene::IMesh>& mesh)
{
    ParticleMesh = mesh;
    const scene::MeshBufferPtr buffer = mesh && mesh->getMeshBufferCount() != 0 ? mesh->getMeshBuffer(0) : nullptr;
    VertexMask = buffer && buffer->getVertexStreams() ? buffer->getVertexStreams()->getMask() : defaultMask;
    // The record alone decides on the custom attribute: its bit is forced on or off, whatever the
    // mesh or the default mask says.
    VertexMask = EmitterRecord.customAttributeEnabled ? VertexMask | kParticleCustom : VertexMask & ~kParticleCustom;

    System = CParticleSystemManager::getInstance().createParticleSystem();
    System->Seed = static_cast<uint32_t>(EmitterRecord.seed);
    System->RandomState.seed(System->Seed);
    copyRecord();
    setParameter(*System, EPSP_PARTICLE_MESH_BUFFER, buffer);
    setParameter(*System, EPSP_VERTEX_ATTRIBUTES, VertexMask);

    // The node's own matrix is the identity below its instance node: particles start where the node stands.
    System->Transform = &getWorldTransform();
    // Unlike the pointer set just before, which shows whatever the matrix holds later, this is a
    // copy of its present value.
    System->TransformSnapshot = getWorldTransform();
    // Kept for animate, which falls back on it while the node has no manager of its own.
    SceneManager = manager;
    // Obtained from the system, so it must not be used after System is gone;
    // getTransformedBoundingBox reads the current box through it.
    BoundingBox = System->getParameterAs<core::aabbox3df>(EPSP_BOUNDING_BOX);
    setSubtreeCulling(scene::ECT_FRUSTUM_BOX);
}

// Copies the record's constant values, converting where the stored type differs: flag bytes become
// 0 or 1 and float triples become vectors. The blocks whose layout depends on the emitter shape or
// the particle kind are left to the two helpers.
void CParticleSystemSceneNode::copyRecord()
{
    CParticleSystem& s = *System;
    const SParticleSystem& r = EmitterRecord;
    setParameter<uint8_t>(s, EPSP_SKIP_INVISIBLE, r.skipInvisible != 0);
    setParameter<uint8_t>(s, EPSP_SCALE_WITH_NODE, r.scaleWithNode != 0);
    setParameter<uint8_t>(s, EPSP_SCALE_MOTION_WITH_NODE, r.scaleMotionWithNode != 0);
    const uint32_t c = r.color;
    // The packed colour is split from the top byte down: 0x11223344 gives {0x11, 0x22, 0x33,
    // 0x44}.
    setParameter(s, EPSP_COLOR,
                 std::array<uint8_t, 4>{static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16),
                                        static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    setParameter(s, EPSP_COLOR_VARIATION, r.colorVariation);
    setParameter(s, EPSP_COLOR_VARIATION_FREQUENCY, r.colorVariationFrequency);
    setParameter(s, EPSP_MAX_PARTICLES, r.maxParticles);
    setParameter(s, EPSP_RESERVED_PARTICLES, r.maxParticles);
    setParameter(s, EPSP_EMITTER_SHAPE, r.emitterShape);
    copyShapeValues();
    setParameter(s, EPSP_RATE, r.rate);
    setParameter(s, EPSP_RATE_VARIATION, r.rateVariation);
    setParameter(s, EPSP_RATE_VARIATION_FREQUENCY, r.rateVariationFrequency);
    setParameter(s, EPSP_RATE_DISCRETE, r.rateDiscrete);
    // Life, speed, rotation and spin are laid out alike in the record: base value, variation,
    // variation frequency. Speed and spin have a fourth entry, their scale.
    setParameter(s, EPSP_LIFE, r.life[0]);
    setParameter(s, EPSP_LIFE_VARIATION, r.life[1]);
    setParameter(s, EPSP_LIFE_VARIATION_FREQUENCY, r.life[2]);
    setParameter<uint32_t>(s, EPSP_RENDERER_KIND, r.particleKind);
    setParameter<uint8_t>(s, EPSP_LOCAL_SPACE, r.localSpace != 0);
    copyRendererValues();
    setParameter(s, EPSP_SIZE, toVector(r.size));
    setParameter(s, EPSP_SIZE_VARIATION, toVector(r.sizeVariation));
    setParameter(s, EPSP_SIZE_VARIATION_FREQUENCY, toVector(r.sizeVariationFrequency));
    setParameter(s, EPSP_SIZE_SCALE, toVector(r.sizeScale));
    setParameter<uint32_t>(s, EPSP_SIZE_UNIFORM_VARIATION, r.sizeUniformVariation);
    setParameter<int32_t>(s, EPSP_SIZE_SCALE_CHANNEL_ENABLED, r.sizeScaleChannelEnabled);
    setParameter(s, EPSP_SPEED, r.speed[0]);
    setParameter(s, EPSP_SPEED_VARIATION, r.speed[1]);
    setParameter(s, EPSP_SPEED_VARIATION_FREQUENCY, r.speed[2]);
    setParameter(s, EPSP_SPEED_SCALE, r.speed[3]);
    setParameter<int32_t>(s, EPSP_SPEED_SCALE_CHANNEL_ENABLED, r.speedScaleChannelEnabled);
    setParameter(s, EPSP_DIRECTION, toVector(r.direction));
    setParameter(s, EPSP_DIRECTION_VARIATION, toVector(r.directionVariation));
    setParameter(s, EPSP_DIRECTION_VARIATION_FREQUENCY, toVector(r.directionVariationFrequency));
    setParameter(s, EPSP_INHERIT_EMITTER_VELOCITY, r.inheritEmitterVelocity);
    setParameter<uint8_t>(s, EPSP_DIRECTION_IN_WORLD_SPACE, r.directionInWorldSpace != 0);
    setParameter<uint32_t>(s, EPSP_ROTATION_MODE, r.rotationMode);
    setParameter<int32_t>(s, EPSP_ALIGN_TO_VELOCITY, r.alignToVelocity);
    setParameter(s, EPSP_ROTATION, r.rotation[0]);
    setParameter(s, EPSP_ROTATION_VARIATION, r.rotation[1]);
    setParameter(s, EPSP_ROTATION_VARIATION_FREQUENCY, r.rotation[2]);
    setParameter(s, EPSP_SPIN, r.spin[0]);
    setParameter(s, EPSP_SPIN_VARIATION, r.spin[1]);
    setParameter(s, EPSP_SPIN_VARIATION_FREQUENCY, r.spin[2]);
    setParameter(s, EPSP_SPIN_SCALE, r.spin[3]);
    setParameter<int32_t>(s, EPSP_SPIN_SCALE_CHANNEL_ENABLED, r.spinScaleChannelEnabled);
    setParameter<int32_t>(s, EPSP_ROTATION_AXIS_IN_LOCAL_SPACE, r.rotationAxisInLocalSpace);
    setParameter(s, EPSP_ROTATION_AXIS, toVector(r.rotationAxis));
    setParameter(s, EPSP_ROTATION_AXIS_VARIATION, toVector(r.rotationAxisVariation));
    setParameter(s, EPSP_ROTATION_AXIS_VARIATION_FREQUENCY, toVector(r.rotationAxisVariationFrequency));
    setParameter(s, EPSP_PIVOT, toVector(r.pivot));
    // The flips and the tile selection are stored as pairs of words, so their bytes go through
    // toPair and not through a cast.
    setParameter(s, EPSP_FLIP_U, toPair(r.flipU));
    setParameter(s, EPSP_FLIP_V, toPair(r.flipV));
    setParameter(s, EPSP_RANDOM_MOTION_SPEED, r.randomMotion[0]);
    setParameter(s, EPSP_RANDOM_MOTION_SPEED_VARIATION, r.randomMotion[1]);
    setParameter(s, EPSP_RANDOM_MOTION_SCALE, r.randomMotion[2]);
    setParameter(s, EPSP_RANDOM_MOTION_CHANGE_TIME, r.randomMotion[3]);
    setParameter(s, EPSP_RANDOM_MOTION_RANDOMNESS, r.randomMotion[4]);
    setParameter<int32_t>(s, EPSP_RANDOM_MOTION_SCALE_CHANNEL_ENABLED, r.randomMotionScaleChannelEnabled);
    setParameter<int32_t>(s, EPSP_TILES_U, r.tilesU);
    setParameter<int32_t>(s, EPSP_TILES_V, r.tilesV);
    setParameter(s, EPSP_TILE_SELECTION, toPair(r.tileSelection));
    setParameter(s, EPSP_NEAR_CLIP_DISTANCE, r.distances[0]);
    setParameter(s, EPSP_NEAR_FADE_DISTANCE, r.distances[1]);
    setParameter(s, EPSP_FAR_FADE_DISTANCE, r.distances[2]);
    setParameter(s, EPSP_FAR_CLIP_DISTANCE, r.distances[3]);
    setParameter(s, EPSP_CUSTOM_ATTRIBUTE, r.customAttribute);
    setParameter<uint8_t>(s, EPSP_CUSTOM_ATTRIBUTE_CHANNEL_ENABLED, r.customAttributeChannelEnabled);
    setParameter(s, EPSP_COLOR_PERIOD, r.colorPeriod);
    setParameter(s, EPSP_TEXTURE_TRANSFORM_PERIOD, r.textureTransformPeriod);
    setParameter<uint32_t>(s, EPSP_SORT_MODE, r.sortMode);
    // The two LOD distances are plain members of the system, not parameters, so they are set
    // without a lookup by id.
    s.LodNear = r.lodDistances[0];
    s.LodFar = r.lodDistances[1];
    setParameter<uint32_t>(s, EPSP_EMITTER_INTERPOLATE, r.interpolate != 0);
}

// The length and the meaning of the record's floats depend on the emitter shape. A count of zero
// leaves the sizes as they are, and so does a mesh emitter, whose mesh arrives through
// setEmitterMesh.
void CParticleSystemSceneNode::copyShapeValues()
{
    const uint32_t count = SParticleSystem::getShapeValueCount(EmitterRecord.emitterShape);
    if (count == 0 || EmitterRecord.emitterShape == SParticleSystem::kMeshEmitter)
        return;
    const float* values = EmitterRecord.emitterData.as<float>().get();
    CParticleSystem& s = *System;
    // The record's order of values is not always A, B, C, so each shape needs its own mapping.
    switch (EmitterRecord.emitterShape)
    {
    case 0:
        setParameter(s, EPSP_EMITTER_SIZE_A, values[0]);
        setParameter(s, EPSP_EMITTER_SIZE_B, values[1]);
        setParameter(s, EPSP_EMITTER_SIZE_C, values[2]);
        break;
    // Two values that skip B: {2, 5} gives A = 2 and C = 5, and B keeps what it had.
    case 2:
        setParameter(s, EPSP_EMITTER_SIZE_A, values[0]);
        setParameter(s, EPSP_EMITTER_SIZE_C, values[1]);
        break;
    // The values are stored rotated: {1, 2, 3} gives B = 1, C = 2 and A = 3.
    case 5:
        setParameter(s, EPSP_EMITTER_SIZE_B, values[0]);
        setParameter(s, EPSP_EMITTER_SIZE_C, values[1]);
        setParameter(s, EPSP_EMITTER_SIZE_A, values[2]);
        break;
    // Any other shape that has values uses just the first one.
    default: setParameter(s, EPSP_EMITTER_SIZE_A, values[0]); break;
    }
}

// The particle kind decides how the record's untyped block is read, so the block is cast only
// after the kind has matched and the pointer has proved not null. For other kinds the orientation
// and strip parameters are not touched.
void CParticleSystemSceneNode::copyRendererValues()
{
    CParticleSystem& s = *System;
    if (EmitterRecord.particleKind == SParticleSystem::kQuadParticles && EmitterRecord.particleData)
    {
        const auto& values = *EmitterRecord.particleData.as<SQuadRendererValues>();
        setParameter<uint32_t>(s, EPSP_ORIENTATION_MODE, values.orientationMode);
        setParameter<uint8_t>(s, EPSP_ORIENTATION_IN_LOCAL_SPACE, values.orientationLocal != 0);
        setParameter(s, EPSP_ORIENTATION_AXIS, toVector(values.orientationAxis));
        setParameter(s, EPSP_ORIENTATION_UP, toVector(values.orientationUp));
    }
    else if (EmitterRecord.particleKind == SParticleSystem::kStripParticles && EmitterRecord.particleData)
    {
        const auto& values = *EmitterRecord.particleData.as<SStripRendererValues>();
        // Raised to 0 before the cast, since a length of -1 would turn into 4294967295 as an
        // unsigned number.
        setParameter<uint32_t>(s, EPSP_STRIP_TRAIL_LENGTH,
                               static_cast<uint32_t>(std::max<int16_t>(values.trailLength, 0)));
        setParameter<uint8_t>(s, EPSP_STRIP_THROUGH_PARTICLES, values.throughParticles);
        // Strips fill the same orientation parameters as quads, except for the up vector, which
        // their block does not provide.
        setParameter<uint32_t>(s, EPSP_ORIENTATION_MODE, values.orientationMode);
        setParameter<uint8_t>(s, EPSP_ORIENTATION_IN_LOCAL_SPACE, values.orientationLocal != 0);
        setParameter(s, EPSP_ORIENTATION_AXIS, toVector(values.orientationAxis));
    }
}

// Looks up one animation record by the node's name and `suffix`. If there is no such record, or no
// channel can be made from it, nothing changes.
void CParticleSystemSceneNode::bindChannel(std::string_view suffix, uint32_t parameter)
{
    const std::string id = std::string(getName()).append(suffix);
    const SAnimation* record = Database.findAnimation(id);
    auto channel = record ? CParticleChannel::create(*record) : nullptr;
    if (!channel)
        return;
    // The system gets a bare pointer while m_channels keeps the ownership. Growth of the vector
    // moves the owning pointers but not the channels, so the address stays good.
    setParameter<const CParticleChannel*>(*System, parameter, channel.get());
    m_channels.push_back(std::move(channel));
}

// Call it after setup and after the material has been set: the system receives the material here,
// and setParticleSystemMaterial alone does not pass on a later one. A second call adds channels to
// m_channels without removing the earlier ones.
void CParticleSystemSceneNode::bindChannels(bool shareProcessBuffer, const SBufferSettings& vertexBufferUsage)
{
    if (!System)
        return;
    if (const SAnimationClip* clip = Database.getAnimationClip(0))
        System->AnimationBlock = makeCounted<CParticleAnimation>(Database, clip);
    bool shares = shareProcessBuffer;
    for (const SNamedChannel& named : kNamedChannels)
    {
        bindChannel(named.suffix, named.parameter);
        // Sharing is given up only if the update-rate channel was really bound, not because its
        // row was reached. The test of `shares` keeps the warning away from callers that did not
        // ask for sharing.
        if (named.suffix == kUpdateRateSuffix && System->UpdateRateChannel && shares)
        {
            logf(ELL_WARNING,
                 "[%s] shareProcessBuffer[true] is incompatible with update rate lod. Using shareProcessBuffer[false].",
                 getName());
            shares = false;
        }
    }
    System->Material = Material;
    // Set after the loop, which may have cleared `shares`.
    System->NoHardwareBuffer = shares;
    System->VertexBufferUsage = static_cast<uint32_t>(vertexBufferUsage.usage);
    System->VertexBufferUsage2 = vertexBufferUsage.bindOnCreate;
    System->VertexBufferFlag = vertexBufferUsage.bindAccess != 0;
    // Comes last, so that the system restarts with its channels, material and buffer settings in
    // place.
    System->reset();
}

// Searches below `scene` for each node that the force list names. A slot stays null if the id is
// not found or if no force below that node accepts the attachment.
void CParticleSystemSceneNode::bindForces(scene::ISceneNode& scene)
{
    if (!System || !ForceList)
        return;
    // Slots are matched to the list by index, and refilling them with null drops the pointers of
    // an earlier call.
    ForceNodes.assign(ForceList->size(), nullptr);
    for (uint32_t i = 0; i < ForceList->size(); ++i)
    {
        const scene::SceneNodePtr found = scene.findChildByUID((*ForceList)[i].getUrlId());
        if (!found)
            continue;
        // The id names the node that holds the force, so its direct children are searched and not
        // the node itself. If several forces attach, all of them stay attached but the slot keeps
        // the last one.
        for (scene::ISceneNode* child : found->getChildren())
            if (auto* force = dynamic_cast<CForceSceneNode*>(child); force && force->attachTo(*this) >= 0)
                ForceNodes[i] = force;
    }
}

void CParticleSystemSceneNode::bindToRoot(CRootSceneNode& root)
{
    bindForces(root);
}

// The node does not store the mesh, so a call made before setup has no effect later either.
void CParticleSystemSceneNode::setEmitterMesh(const boost::intrusive_ptr<scene::IMesh>& mesh, std::string_view nodeId)
{
    if (System)
        System->setMesh(mesh, nodeId);
}

// The pointer is untyped: the caller must know which type belongs to `id`. It is null before
// setup.
void* CParticleSystemSceneNode::getEmitterParameter(uint32_t id)
{
    return System ? System->getParameter(id) : nullptr;
}

// Takes the time line at the moment of the call and does not keep the animator. A null animator
// clears it, and animate then falls back on the root's first animator.
void CParticleSystemSceneNode::setControllingAnimator(boost::intrusive_ptr<ISceneNodeAnimator> animator)
{
    m_controllingTimeline = animator ? animator->getTimelineController() : nullptr;
}

// Without this, animate would go on reading the animators of a dead root. The end of a root other
// than the node's own is ignored.
void CParticleSystemSceneNode::onRootDestroyed(CRootSceneNode& root)
{
    if (SceneRoot == &root)
        SceneRoot = nullptr;
}

void CParticleSystemSceneNode::animate(float timeMs)
{
    ISceneNode::animate(timeMs);
    if (!System)
        return;
    // A time line set explicitly wins over that of the root's first animator. With neither, the
    // system keeps the pointer it had.
    if (m_controllingTimeline)
        System->AnimatorTimeline = m_controllingTimeline;
    else if (SceneRoot && !SceneRoot->getAnimators().empty())
        System->AnimatorTimeline = SceneRoot->getAnimators().front()->getTimelineController();

    // The manager given to setup stands in while the node has none of its own. Without an active
    // camera the view is the identity.
    scene::CSceneManager* manager = getSceneManager() ? getSceneManager() : SceneManager;
    const auto* camera = manager ? manager->getActiveCamera().get() : nullptr;
    m_view = camera ? camera->getViewMatrix() : core::kIdentityMatrix4;
    // The system gets an address and not a copy, which is why the matrix is a member and not a
    // local variable.
    System->CameraView = &m_view;
    // The scene graph counts in milliseconds and the system in seconds: 250 becomes 0.25.
    System->update(timeMs * 0.001f);
}

// The result is true in every case, so it does not tell whether the node was listed. An invisible,
// inactive or empty system, or one without a material, adds no entry.
bool CParticleSystemSceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    scene::CSceneManager* manager = getSceneManager();

    if (!manager || !System || !Material || !isEffectivelyVisible() || !System->IsActive || System->Particles.empty())
        return true;
    // Cleared before the node is listed, so that a slot from an earlier registration is not
    // carried over.
    System->BatchSlot = 0;
    const bool accepted = manager->addToRenderList(*this, part, Material.get(), kDrawData, scene::ERL_TRANSPARENT,
                                                   nullptr, getRenderingLayer());
    // Only an entry that the list accepted may claim room in the batch. The index is tested after
    // registerBatchForDrawing, and -1 means that the system has no batch to count towards.
    if (accepted && System->isBatched())
    {
        System->registerBatchForDrawing();
        if (System->getBatchIndex() != -1)
        {
            System->BatchingManager->addExpected(System->getBatchIndex());
            System->reserveBatchRoom();
        }
    }
    return true;
}

bool CParticleSystemSceneNode::joinsParticleBatch() const
{
    return System && System->isBatched();
}

// Does the baking for batched systems, for which renderInternal just flushes. A system without a
// batch index takes no part.
void CParticleSystemSceneNode::bakeAndSubmit(bool dirty)
{
    if (!System || !System->isBatched() || System->getBatchIndex() == -1)
        return;
    const bool baked = System->bake();
    // Submitted even if nothing was baked, with `baked` saying so, because a node that ends the
    // run must still close it.
    System->submitBatch(dirty, baked);
}

void CParticleSystemSceneNode::renderInternal(int32_t)
{
    video::IVideoDriver* driver = getVideoDriver();
    // beginFrame is tested last, so it is not called without a driver and a system. On any result
    // but Ready the method leaves without endFrame.
    if (!driver || !System || System->beginFrame() != video::E_VERTEX_STORAGE_RESULT::Ready)
        return;
    // A batched system has its baking done in bakeAndSubmit; one that stands alone bakes now and
    // is drawn only if that succeeds.
    if (System->isBatched())
        System->flushBatch();
    else if (System->bake())
        System->draw(*driver);
    // Reached also when the bake fails, so that a frame once begun is ended.
    System->endFrame();
}

// Takes only the translation off the world box; the node's rotation and scale stay in it. With the
// node at x = 10, a world box from 9 to 11 becomes -1 to 1. The reference is to a member that the
// next call overwrites.
const core::aabbox3df& CParticleSystemSceneNode::getBoundingBox() const
{
    const core::aabbox3df& world = getTransformedBoundingBox();
    const core::vector3df translation = getWorldTransform().getTranslation();
    m_localBox = {world.Min - translation, world.Max - translation};
    return m_localBox;
}

// Works on a copy in a mutable member, so the empty case can be replaced without changing the
// system's own box.
const core::aabbox3df& CParticleSystemSceneNode::getTransformedBoundingBox() const
{
    // Without particles the system is the point where it stands, so that a spatial index lists it in its place.
    m_worldBox = BoundingBox ? *BoundingBox : core::aabbox3df();
    if (m_worldBox.isEmpty())
        m_worldBox = core::aabbox3df(getWorldTransform().getTranslation());
    return m_worldBox;
}

// The part is ignored: the whole system has a single box.
void CParticleSystemSceneNode::getTransformedBoundingBox(uint32_t, core::aabbox3df& out) const
{
    out = getTransformedBoundingBox();
}

boost::intrusive_ptr<video::CMaterial> CParticleSystemSceneNode::getMaterial(uint32_t) const
{
    return Material;
}

}  // namespace ombrel::collada
