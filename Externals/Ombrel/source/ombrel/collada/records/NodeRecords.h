#pragma once

#include "ombrel/collada/records/EffectRecords.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/video/SColor.h"

namespace ombrel::collada
{

struct SCamera
{
    bool validate(CRecordChecker& check) const;

    Text id;
    int32_t isOrthographic;
    float fovyOrMagy;  ///< radians; or half the height of an orthographic view
    float aspectRatio;
    float zNear;
    float zFar;
    core::vector3df up;  ///< This and the direction are in the node's own space.
    core::vector3df direction;
    Text targetUrl;
};
static_assert(sizeof(SCamera) == 52);

struct SLightParameters
{
    core::vector3df attenuation;  ///< constant, linear and quadratic term
    float innerConeAngle;         ///< degrees
    float outerConeAngle;         ///< degrees
    float falloff;
};

struct SLight
{
    enum class E_KIND : uint32_t
    {
        Ambient,
        Point,
        Spot,
        Directional
    };

    bool validate(CRecordChecker& check) const;

    Text id;
    uint32_t reserved;
    E_KIND kind;
    video::SColor color;
    float intensity;
    uint16_t userValue;  ///< The user fields are the application's.
    uint8_t userBytes[2];
    float userFloats[5];
    Rel<SLightParameters> parameters;  ///< of point and spot lights
};
static_assert(sizeof(SLight) == 48);

struct SScreenSprite
{
    bool validate(CRecordChecker& check) const;

    Text id;
    Text name;
    float width;
    float height;
    float spinRate;    ///< half turns for each 50 units of distance from the camera
    float spinOffset;  ///< radians
    uint32_t reserved[3];
};
static_assert(sizeof(SScreenSprite) == 36);

struct SBillboard
{
    bool turnsAboutUpOnly() const { return type == 2; }
    bool isParallelToScreen() const { return alignment == 2; }

    int32_t type;
    int32_t alignment;
    core::vector3df front;  ///< Both axes are in the parent's space.
    core::vector3df up;
};
static_assert(sizeof(SBillboard) == 32);

/// A shape that carries an instruction for the application.
struct SCommand
{
    bool validate(CRecordChecker& check) const;

    Text id;
    Text geometryUrl;
    Text command;
    Text argument;
    uint32_t reserved[4];
};
static_assert(sizeof(SCommand) == 32);

/// The comments name the record that an instance of the kind links to.
enum class E_INSTANCE_KIND : uint32_t
{
    Camera = 1,          ///< SReferenceInstance
    Controller = 2,      ///< SMeshInstance
    Geometry = 3,        ///< SMeshInstance
    Light = 4,           ///< SLightInstance
    VisualScene = 6,     ///< SReferenceInstance
    ParticleSystem = 9,  ///< SParticleSystemInstance
    Node = 10,           ///< SReferenceInstance
    ScreenSprite = 11,   ///< SScreenSpriteInstance
    ForceField = 12,     ///< SReferenceInstance
    ModularSkin = 13,    ///< SModularSkinInstance
    LodMeshGroup = 14,   ///< SLodMeshInstance
    LodTree = 15,        ///< SLodTreeInstance
    Command = 16,        ///< uint32_t: an index into the commands
};

struct SInstanceEntry
{
    bool validate(CRecordChecker& check) const;

    template <class T>
    const T& as() const
    {
        return *data.as<T>();
    }

    E_INSTANCE_KIND kind;
    Rel<std::byte> data;
};

/// What the exporter attached to a node for the application: one word, and whatever that word announces.
struct SExtraData
{
    uint32_t firstWord;
};

struct SNode
{
    bool validate(CRecordChecker& check) const;

    Text id;
    Text name;
    Text scopeId;  ///< what skins call the node as a joint
    core::vector3df position;
    core::quaternion rotation;
    core::vector3df scale;
    uint32_t isVisible;
    Table<SNode> children;
    Table<SInstanceEntry> instances;
    Rel<SExtraData> extraData;
    Rel<SBillboard> billboard;
};
static_assert(sizeof(SNode) == 80);

struct SVisualScene
{
    bool validate(CRecordChecker& check) const;

    Text id;
    Text name;
    Table<SNode> nodes;
};

struct SReferenceInstance
{
    bool validate(CRecordChecker& check) const;

    Text externalFile;
    Text url;
};

struct SLightInstance
{
    bool validate(CRecordChecker& check) const;

    uint32_t reserved;
    Text url;
    int32_t renderingLayer;
};

struct SMeshInstance
{
    bool validate(CRecordChecker& check) const;

    Text externalFile;  ///< of a geometry that lies in another file
    Text url;
    uint32_t reserved;
    Table<SMaterialBinding> bindings;  ///< one for each buffer of the mesh
    int32_t renderingLayer;
    uint32_t isVisible;
};

struct SScreenSpriteInstance
{
    bool validate(CRecordChecker& check) const;

    uint32_t reserved0;
    Text url;
    uint32_t reserved1;
    Table<SMaterialBinding> bindings;
};

struct SLodMeshInstance
{
    bool validate(CRecordChecker& check) const;

    Text curveUrl;
    Table<SInstanceEntry> levels;  ///< controller and geometry instances, the finest first
};

/// One level of a tree whose top is the coarsest.
struct SLodTreeInstance
{
    /// An entry of any kind that leads to the next finer level.
    struct SChild
    {
        bool validate(CRecordChecker& check) const;

        uint32_t kind;
        Rel<SLodTreeInstance> level;
    };

    bool validate(CRecordChecker& check) const;

    Text curveFile;
    Text curveUrl;
    SNode node;
    Table<SNode> furtherNodes;  ///< shown together with the finer levels
    Table<SChild> children;
    uint32_t reserved;
};
static_assert(sizeof(SLodTreeInstance) == 108);

/// The first node with this id among `nodes` and their descendants, depth first.
const SNode* findNode(std::span<const SNode> nodes, std::string_view id);

}  // namespace ombrel::collada
