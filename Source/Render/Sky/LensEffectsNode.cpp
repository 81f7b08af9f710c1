/*
 * Draws the sun's lens flare as camera-facing quads and moves a rainbow model that hangs in the
 * sun's direction. The constructor prepares what stays the same: material, textures, indices,
 * texture coordinates and the child model. Registration puts the flare and the rainbow's mesh into
 * two render lists. `renderInternal` then rewrites the corner positions and colours in
 * `m_vertices`, lets `UpdateRainbow` advance the rainbow's state, and draws the flare. The node
 * announces itself to `RenderServices` when built and withdraws when destroyed.
 */
#include "Render/Sky/LensEffectsNode.h"

#include "App/Core/Log.h"
#include "Data/CCustomColladaFactory.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/Nodes/RenderServices.h"
#include "Scenes/GameSceneManager.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/core/Math.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterialRenderer.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

#include <cmath>
#include <numbers>

using namespace ombrel;

namespace
{

constexpr const char* kMaterialFile = "StandardMaterial.bdae";
constexpr const char* kFlareEffect = "sph2_standard-fx";
constexpr const char* kFlareTechnique = "Additive_nofog_dirt";
constexpr const char* kRainbowFile = "data/Objects/rainbow.bdae";
constexpr const char* kRainbowTechnique = "Additive_nofog_nodepth";

// Places of the quads in the vertex array; the ghosts take 2, 3 and 4. Glow and streak must stay
// in front, because with the sun out of view only the first 12 indices are drawn.
constexpr int kGlow = 0;
constexpr int kStreak = 1;
constexpr int kGhosts = 2;
constexpr int32_t kFlareList = GameRenderList::InfiniteTransparent;
constexpr int32_t kRainbowList = GameRenderList::LastTransparent;
constexpr int32_t kRainbowValue = 1;

constexpr float kLevelDivisor = 200.0f;
constexpr float kViewMargin = 0.1f;     ///< rad beyond half the field of view
constexpr float kInViewFactor = 0.75f;  ///< of the view limit's cosine
constexpr float kRainbowDistance = 10000.0f;
constexpr float kRainbowScale = 6000.0f;
constexpr float kRainbowBaseScale = 180.0f;
constexpr float kRainbowScaleStep = 50.0f;
constexpr int32_t kRainbowSteps = 10;
constexpr float kRainbowRoll = 1.3f;

/// Texture coordinates of the corners of quads 0 to 4: +right +up, +right -up, -right -up, -right +up.
constexpr float kQuadCoordinates[5][4][2] = {
    {{0.7734f, 0.456f}, {0.7734f, 0.7314f}, {0.2695f, 0.7314f}, {0.2695f, 0.456f}},
    {{0.8613f, 0.0008f}, {0.8613f, 0.041f}, {0.0883f, 0.041f}, {0.0883f, 0.0008f}},
    {{0.11f, 0.0f}, {0.11f, 0.06f}, {0.0f, 0.06f}, {0.0f, 0.0f}},
    {{0.1035f, 0.083f}, {0.1035f, 0.1901f}, {0.0183f, 0.1901f}, {0.0183f, 0.083f}},
    {{0.1035f, 0.083f}, {0.1035f, 0.1901f}, {0.0183f, 0.1901f}, {0.0183f, 0.083f}},
};
constexpr video::SColor kGlowColour(255, 255, 255, 255);
constexpr video::SColor kStreakColour(255, 255, 255, 255);
constexpr video::SColor kGhostColour(255, 255, 255, 155);

video::SColor Dimmed(video::SColor source, int level)
{
    // Scales the alpha alone, rounding down: an alpha of 155 at level 100 is 155 * 100 / 200 =
    // 77.5 and becomes 77. A level of 200 would keep the alpha as it is.
    return {source.R, source.G, source.B,
            static_cast<int>(std::floor(static_cast<float>(source.A) * static_cast<float>(level) / kLevelDivisor))};
}

// The quaternion of a turn by `angle` radians about X (0), Y (1) or Z (2), stored as x, y, z, w.
// Half a turn about Y gives (0, 1, 0, 0), up to rounding.
core::quaternion AboutAxis(int axis, float angle)
{
    const float s = std::sin(angle / 2.0f);
    const float c = std::cos(angle / 2.0f);
    return {axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f, c};
}

}  // namespace

// The angle of (x, y) in degrees, from 0 up to 360, growing from +X towards -Y: (1, -1) gives 45,
// (-1, -1) 135, (-1, 1) 225 and (1, 1) 315. The zero vector gives 0. A y of zero is answered first
// because the formula divides by `t`.
double LensEffectsNode::Angle2D(double x, double y)
{
    if (y == 0.0)
        return x < 0.0 ? 180.0 : 0.0;
    if (x == 0.0)
        return y < 0.0 ? 90.0 : 270.0;
    const double t = y / std::sqrt(x * x + y * y);
    const double a = std::atan(std::sqrt(1.0 - t * t) / t) * 180.0 / std::numbers::pi;
    if (x > 0.0)
        return y > 0.0 ? a + 270.0 : a + 90.0;
    return y < 0.0 ? 90.0 - a : 270.0 - a;
}

LensEffectsNode::LensEffectsNode(video::IVideoDriver& driver, const core::vector3df& sunPosition)
    : ISceneNode(-1), m_sunPosition(sunPosition)
{
    {
        // The block ends the database's life as soon as the material exists.
        collada::CColladaDatabase database(kMaterialFile);
        const auto renderer = database.constructEffect(driver, kFlareEffect);
        // The pink wireframe renderer counts as a failure just as null does. `m_flareMaterial`
        // then stays null, and `renderInternal` leaves out the flare but still moves the rainbow.
        if (renderer && renderer != driver.getMaterialRendererManager()->getPinkWireframeRenderer())
        {
            m_flareMaterial = video::CMaterial::allocate(renderer);
            const uint8_t technique = renderer->getTechniqueID(kFlareTechnique);
            if (technique == video::IVideoDriver::kNoTechnique)
                LogError("%s: the effect %s has no technique %s", kMaterialFile, kFlareEffect, kFlareTechnique);
            else
                m_flareMaterial->setTechnique(technique);
        }
        else
            LogError("%s: the effect %s is missing; the sun has no flare", kMaterialFile, kFlareEffect);
    }
    video::TexturePtr flare, dirt;
    LoadTexture(flare, "rainbow_01.tga", false, 1, 1);
    LoadTexture(dirt, "lens_dirt.tga", false, 1, 1);
    if (m_flareMaterial)
    {
        if (flare)
            m_flareMaterial->setTexture(flare);
        SetMaterialParameterTexture(m_flareMaterial.get(), dirt, "LensDirtMapSampler");
    }
    // The quads are built in world space around the sun while drawing, so the node's own place
    // does not tell whether they can be seen.
    setAutomaticCulling(scene::ECT_OFF);

    m_streams = video::CVertexStreams::allocate(1, video::attributeMask(video::EVA_NORMAL) |
                                                       video::attributeMask(video::EVA_COLOR0));
    // The buffer is made over `m_vertices`, which is still being filled in below. `renderInternal`
    // marks it dirty after it changes the corners.
    m_vertexBuffer = driver.createBuffer({.type = video::E_BUFFER_TYPE::Vertex,
                                          .usage = video::E_BUFFER_USAGE::None,
                                          .size = sizeof(m_vertices),
                                          .data = m_vertices.data()});
    // The four attributes lie interleaved in one buffer, so they share the stride and differ in
    // their offset within `FlareVertex`.
    const auto bind = [this](video::E_VERTEX_ATTRIBUTE attribute, uint32_t offset, video::E_VERTEX_COMPONENT_TYPE type,
                             uint16_t count) {
        m_streams->getStream(attribute).bind(m_vertexBuffer, offset, type, count, sizeof(FlareVertex));
    };
    bind(video::EVA_POSITION, offsetof(FlareVertex, position), video::EVCT_FLOAT, 3);
    bind(video::EVA_TEXCOORD0, offsetof(FlareVertex, texCoord), video::EVCT_FLOAT, 2);
    bind(video::EVA_NORMAL, offsetof(FlareVertex, normal), video::EVCT_FLOAT, 3);
    bind(video::EVA_COLOR0, offsetof(FlareVertex, colour), video::EVCT_UNSIGNED_BYTE, 4);
    m_streams->updateSharedBufferFlag();
    m_streams->setVertexCount(kVertexCount);

    for (int quad = 0; quad < kQuadCount; ++quad)
    {
        const uint16_t first = static_cast<uint16_t>(4 * quad);
        // Two triangles, 0-1-2 and 0-2-3, on the quad's four corners: quad 2 gets 8, 9, 10 and 8,
        // 10, 11. The corner order must match `kQuadCoordinates` and the offsets in
        // `BuildFlareQuad`.
        const uint16_t pattern[6] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                     first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)};
        std::copy(std::begin(pattern), std::end(pattern), m_indices.begin() + 6 * quad);
        // The coordinate table has five rows, and this keeps the loop within it whatever
        // `kQuadCount` is.
        if (quad < 5)
            for (int corner = 0; corner < 4; ++corner)
                m_vertices[4 * quad + corner].texCoord = {kQuadCoordinates[quad][corner][0],
                                                          kQuadCoordinates[quad][corner][1]};
    }
    // Created after the loop, since the indices do not change again and this buffer is not marked
    // dirty later.
    m_indexBuffer = driver.createBuffer({.type = video::E_BUFFER_TYPE::Index,
                                         .usage = video::E_BUFFER_USAGE::None,
                                         .size = sizeof(m_indices),
                                         .data = m_indices.data()});

    m_rainbow = collada::CColladaDatabase::constructScene(driver, kRainbowFile, 0, &g_customColladaFactory);
    if (m_rainbow)
    {
        addChild(m_rainbow);
        // With the subtree's own updates off, the rainbow's world transform is refreshed by hand
        // whenever it is placed.
        setSubtreeUpdateEnabled(false);
        if (const auto* mesh = dynamic_cast<const scene::IMeshSceneNode*>(FindFirstMeshNode(m_rainbow.get())))
            if (const auto model = mesh->getMesh(); model && model->getMeshBufferCount() > 0)
                m_rainbowMaterial = model->getMaterial(0);
        if (m_rainbowMaterial &&
            m_rainbowMaterial->getRenderer()->getTechniqueID(kRainbowTechnique) != video::IVideoDriver::kNoTechnique)
            m_rainbowMaterial->setTechnique(kRainbowTechnique);
        else
            LogError("%s: the rainbow has no technique %s", kRainbowFile, kRainbowTechnique);
    }
    m_rainbowState = kRainbowHidden;
    // The destructor takes this pointer back, so that `RenderServices` does not hold on to a
    // destroyed node.
    RenderServices::Get().SetLensNode(this);
}

LensEffectsNode::~LensEffectsNode()
{
    setVisible(false);
    m_streams = nullptr;
    m_flareMaterial = nullptr;
    RenderServices::Get().SetLensNode(nullptr);
    m_rainbow = nullptr;
    m_indexBuffer = nullptr;
    m_rainbowMaterial = nullptr;
}

bool LensEffectsNode::onRegisterSceneNodeInternal(uint32_t part)
{
    scene::CSceneManager* scene = getSceneManager();
    if (!scene || !isEffectivelyVisible())
        return true;
    // The flare is listed even when the sun is out of view. `renderInternal` has to run in that
    // case too, because it is what moves the rainbow through its leaving steps and hides it.
    scene->addToRenderList(*this, part, nullptr, 0, static_cast<scene::E_RENDER_LIST>(kFlareList));
    // The visibility tested here was set by `UpdateRainbow` during an earlier draw, so a change
    // made while drawing counts from the next registration on.
    if (m_rainbow && m_rainbow->isEffectivelyVisible())
        if (const scene::SceneNodePtr mesh = m_rainbow->findChildByType(collada::ESNT_COLLADA_MESH))
            scene->addToRenderList(*mesh, part, nullptr, kRainbowValue,
                                   static_cast<scene::E_RENDER_LIST>(kRainbowList));
    return true;
}

// Turns four corners towards the camera around `centre`. Width and height are fractions of the
// distance to the eye, which keeps the size on screen steady: 0.1 at a distance of 500 gives a
// quad 50 units wide. Without a camera the corners keep their former values.
void LensEffectsNode::BuildFlareQuad(FlareVertex* corners, video::SColor colour, const core::vector3df& centre,
                                     float width, float height) const
{
    const scene::CSceneManager* scene = getSceneManager();
    const scene::CCameraSceneNode* camera = scene ? scene->getActiveCamera().get() : nullptr;
    if (!camera)
        return;
    const core::vector3df eye = camera->getWorldPosition();
    const core::vector3df forward = (camera->getTarget() - eye).getNormalized();
    const core::vector3df up = camera->getUpVector();
    core::vector3df right = forward.cross(up);
    // Looking straight along the up vector makes the cross product zero. Swapping X and Y of the
    // up vector gives another direction to work with: (0, 1, 0) becomes (1, 0, 0).
    if (right.getLengthSquared() == 0.0f)
        right = {up.Y, up.X, up.Z};
    right.normalize();
    // This points against the camera's up: forward (0, 0, 1) and up (0, 1, 0) give right (-1, 0,
    // 0) and vertical (0, -1, 0).
    const core::vector3df vertical = forward.cross(right).getNormalized();
    const float distance = eye.getDistance(centre);
    const core::vector3df halfWidth = right * (0.5f * width * distance);
    const core::vector3df halfHeight = vertical * (0.5f * height * distance);
    const core::vector3df offsets[4] = {halfWidth + halfHeight, halfWidth - halfHeight, -halfWidth - halfHeight,
                                        -halfWidth + halfHeight};
    for (int i = 0; i < 4; ++i)
    {
        corners[i].position = centre + getRotation() * offsets[i];
        corners[i].normal = -forward;
        corners[i].colour = colour;
    }
}

void LensEffectsNode::renderInternal(int32_t /*value*/)
{
    scene::CSceneManager* scene = getSceneManager();
    video::IVideoDriver* driver = getVideoDriver();
    const scene::CCameraSceneNode* camera = scene ? scene->getActiveCamera().get() : nullptr;
    if (!driver || !camera)
        return;
    const core::vector3df eye = camera->getWorldPosition();
    const core::vector3df& sun = m_sunPosition;

    const core::vector4d<float> clip =
        (camera->getProjectionMatrix() * camera->getViewMatrix()) * core::vector4d<float>(sun, 1.0f);
    // The sun's horizontal place on the screen, with 0.5 in the middle: a clip X of 2 and W of 4
    // give 0.75. A W of zero counts as the middle.
    const float u = clip.W != 0.0f ? 0.5f + 0.5f * (clip.X / clip.W) : 0.5f;

    const float distance = eye.getDistance(sun);
    core::vector3df forward = camera->getTarget() - eye;
    forward.normalize();
    const float sunCosine = distance > 0.0f ? (sun - eye).dot(forward) / distance : 1.0f;
    // The factor on the cosine widens the limit well beyond the margin. A field of view of 1 rad
    // gives cos(0.6) = 0.825, times 0.75 is 0.619, so the sun counts as in view up to about 0.9
    // rad off the axis.
    const float viewLimit = std::cos(0.5f * camera->getFOV() + kViewMargin);
    const bool inView = sunCosine >= kInViewFactor * viewLimit;

    // Dimming shrinks the quads as well as fading them: 0.25 leaves three quarters of both level
    // and size, and 1 leaves nothing.
    const float k = dimming;
    const int level = static_cast<int>(static_cast<float>(kBaseLevel) * (1.0f - k));
    const float s = kSizeFactor * (1.0f - k);
    BuildFlareQuad(&m_vertices[4 * kGlow], Dimmed(kGlowColour, level), sun, 30.0f * s, 30.0f * s);
    BuildFlareQuad(&m_vertices[4 * kStreak], Dimmed(kStreakColour, level), sun, 50.0f * s, 1.3f * s);
    m_indexCount = 12;
    if (inView)
    {
        // The point on the view axis as far away as the sun. The ghosts lie on the line from the
        // sun through it: the factor 0.99 falls just short of that point and 1.5 half as far again
        // beyond. The first ghost moves further out as the sun nears the screen's edge, from 1.85
        // in the middle to 2.1 at a `u` of 0.75.
        const core::vector3df ahead = eye + forward * distance;
        const core::vector3df toAhead = ahead - sun;
        const float length = toAhead.getLength();
        const core::vector3df along = toAhead.getNormalized();
        const video::SColor ghost = Dimmed(kGhostColour, level);
        BuildFlareQuad(&m_vertices[4 * kGhosts], ghost, sun + along * (length * (std::abs(0.5f - u) + 1.85f)),
                       20.0f * s, 20.0f * s);
        BuildFlareQuad(&m_vertices[4 * (kGhosts + 1)], ghost, sun + along * (length * 0.99f), s, s);
        BuildFlareQuad(&m_vertices[4 * (kGhosts + 2)], ghost, sun + along * (length * 1.5f), 1.3f * s, 1.3f * s);
        m_indexCount = kIndexCount;
    }
    // Runs before the material test, so the rainbow does not depend on the flare's effect.
    UpdateRainbow(eye, inView);

    if (!m_flareMaterial)
        return;
    m_vertexBuffer->markDirty();
    // The corners are world positions already, so the node's own transform must not be applied to
    // them.
    driver->setTransform(video::ETS_WORLD, core::kIdentityMatrix4);
    driver->setMaterial(m_flareMaterial);
    video::CPrimitiveStream primitives;
    primitives.indexBuffer = m_indexBuffer;
    primitives.indexCount = static_cast<uint32_t>(m_indexCount);
    primitives.vertexStart = 0;
    primitives.vertexEnd = kVertexCount;
    primitives.indexType = video::E_INDEX_TYPE::U16;
    primitives.primitiveType = video::EPT_TRIANGLES;
    driver->draw(*m_streams, primitives);
}

void LensEffectsNode::PlaceRainbow(const core::vector3df& camera, const core::vector3df& direction, float scale)
{
    // Placed relative to the camera, the rainbow keeps its distance however the camera moves.
    m_rainbow->setPosition(camera + direction * kRainbowDistance);
    m_rainbow->setScale(core::vector3df(scale));
    m_rainbow->updateWorldTransform();
}

void LensEffectsNode::UpdateRainbow(const core::vector3df& camera, bool sunInView)
{
    if (!m_rainbow)
        return;
    // Used without a test: `renderInternal`, the caller, has already returned if the scene manager
    // or the camera is null.
    const scene::CCameraSceneNode* cameraNode = getSceneManager()->getActiveCamera().get();
    const core::vector3df direction = (m_sunPosition - camera).getNormalized();
    const float* m = cameraNode->getViewMatrix().M.data();
    const float side = direction.dot({m[0], m[4], m[8]});
    // The dot product of two unit vectors lies between -1 and 1, so this runs from 0 to 2 and the
    // base scale from 180 to 12180.
    const float facing = 1.0f + direction.dot({m[2], m[6], m[10]});
    const float base = facing * kRainbowScale + kRainbowBaseScale;

    if (sunInView)
    {
        m_rainbow->setVisible(true);
        // The appearing steps start from the hidden state alone. A rainbow that is still leaving
        // when the sun returns is placed at the base scale straight away.
        if (m_rainbowState == kRainbowHidden)
        {
            m_rainbowState = kRainbowAppearing;
            m_rainbowCounter = kRainbowSteps;
        }
        const core::vector2df level = core::vector2df(m[0], m[8]).getNormalized();
        const float ax = static_cast<float>(Angle2D(m[5], m[9])) * core::kDegreesToRadians;
        const float ay = static_cast<float>(Angle2D(level.X, level.Y)) * core::kDegreesToRadians;
        const float az = kRainbowRoll * side;
        m_rainbow->setRotation(AboutAxis(2, az) * AboutAxis(1, ay) * AboutAxis(0, ax));
        if (m_rainbowState == kRainbowAppearing)
        {
            // The counter runs from 10 down to 0, so the extra scale shrinks from 500 to nothing
            // over eleven calls, and the state then becomes shown. The steps count draws, not
            // time.
            PlaceRainbow(camera, direction, base + static_cast<float>(m_rainbowCounter) * kRainbowScaleStep);
            if (--m_rainbowCounter <= -1)
                m_rainbowState = kRainbowShown;
        }
        else
            PlaceRainbow(camera, direction, base);
        m_rainbow->updateWorldTransform();
        return;
    }

    if (m_rainbowState == kRainbowShown)
    {
        m_rainbowState = kRainbowLeaving;
        m_rainbowCounter = 0;
    }
    if (m_rainbowState == kRainbowLeaving)
    {
        m_rainbow->setVisible(true);
        // The reverse of appearing: the counter runs from 0 to 9 and the extra scale grows from 0
        // to 450 over ten calls. The rotation stays as it was when the sun was last in view. After
        // the tenth call the state is hidden, and the next call switches the model off.
        PlaceRainbow(camera, direction, base + static_cast<float>(m_rainbowCounter) * kRainbowScaleStep);
        if (++m_rainbowCounter >= kRainbowSteps)
            m_rainbowState = kRainbowHidden;
        return;
    }
    // A rainbow that was still appearing when the sun went out of view also ends up here and
    // vanishes without the leaving steps.
    m_rainbow->setVisible(false);
    m_rainbowState = kRainbowHidden;
}
