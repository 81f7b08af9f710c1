/*
 * Finds the object that each channel of an animation set writes into. The resolver first maps
 * names to the nodes below the bound node, then goes through the channels in track order and
 * returns one result for each, empty when nothing matches, so that indices stay those of the
 * tracks. Node channels are looked up in the map. The other kinds need the bound node to be a root
 * node, which is asked for its cameras, lights, materials, morphing meshes and particle systems.
 */
#include "ombrel/collada/animation/ChannelTargets.h"

#include "ombrel/collada/animation/CAnimationSet.h"
#include "ombrel/collada/animation/animators/ISceneNodeAnimator.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/IParticleSystemSceneNode.h"
#include "ombrel/collada/skinning/CMorphingMesh.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"
#include "ombrel/video/material/CLight.h"

#include <algorithm>
#include <unordered_map>

namespace ombrel::collada
{
namespace
{

using namespace animation_track;

/// Which parameter of an emitter some target types animate. With a guard, only while that flag of the emitter is clear.
struct SEmitterTarget
{
    STargetRange types;
    uint32_t parameter = 0;
    uint32_t guard = 0;
};

// The row {44, 47}, 20, 22 sends target types 44 to 47 to parameter 20, provided that the flag in
// parameter 22 is clear. Rows without a third number have guard 0, which means no condition. A
// type without a row, such as 80, gets an empty target.
constexpr SEmitterTarget kEmitterTargets[] = {
    {{33, 33}, 12},     {{34, 34}, 71},     {{35, 35}, 72},     {{36, 39}, 16}, {{40, 43}, 18}, {{44, 47}, 20, 22},
    {{48, 48}, 47},     {{49, 49}, 48},     {{50, 50}, 50, 52}, {{51, 54}, 44}, {{55, 58}, 45}, {{59, 59}, 53},
    {{60, 60}, 39},     {{61, 61}, 40},     {{62, 62}, 41},     {{63, 63}, 61}, {{64, 64}, 63}, {{65, 65}, 55},
    {{66, 66}, 56},     {{67, 67}, 58, 60}, {{68, 71}, 70},     {{72, 72}, 74}, {{73, 73}, 75}, {{74, 74}, 76, 78},
    {{75, 75}, 79, 81}, {{76, 76}, 82, 84}, {{88, 92}, 30, 32},
};

// Rotations about a single axis are refused even where the transform range covers them; `resolve`
// then goes on to its later tests.
bool isNodeTarget(uint32_t type)
{
    const bool isAxisRotation = STargetRange{EAT_ROTATION_AXIS_X, EAT_ROTATION_AXIS_Z}.contains(type);
    return (kTransformTargets.contains(type) && !isAxisRotation) || type == EAT_VISIBILITY;
}

/// `Target` is the type that the tracks cast the pointer back to.
template <class Target>
SChannelTarget hold(Target* object, std::unique_ptr<CApplicatorInfo> info = nullptr)
{
    if (!object)
        return {};
    // The pointer must be converted to `Target` before it becomes `void*`, since a derived class
    // may place that base at another address. The owner is a counted pointer on the heap, whose
    // deletion gives up the reference.
    return {object, std::move(info), std::make_shared<boost::intrusive_ptr<Target>>(object)};
}

class CTargetResolver
{
public:
    CTargetResolver(scene::ISceneNode& node, ISceneNodeAnimator& animator)
        : m_node(node), m_root(dynamic_cast<CRootSceneNode*>(&node)), m_animator(animator)
    {
        collectNodes();
    }

    std::vector<SChannelTarget> run(const CAnimationSet& set)
    {
        std::vector<SChannelTarget> targets;
        for (int track = 0; track < set.getTrackCount(); ++track)
            targets.push_back(resolve(*set.getChannel(track)));
        // Has to wait until the channels are resolved: the map holds views of the alias names and
        // plain pointers to their nodes.
        if (m_root)
            m_root->clearNodeAliases();
        return targets;
    }

private:
    bool isRootOfAnotherFile(const scene::ISceneNode& node) const
    {
        // A file nested below has its own names, which must not answer to this set's channels.
        // Without a root node nothing is skipped.
        return m_root && node.getType() == ESNT_COLLADA_ROOT &&
               static_cast<const CRootSceneNode&>(node).getDatabase().getResFile() !=
                   m_root->getDatabase().getResFile();
    }

    /// Of equal names the first stays.
    void collectNodes()
    {
        // Entered first, so that no node below can take this name.
        m_nodes.emplace(kMotionNodeName, &m_node);
        m_node.walk([this](scene::ISceneNode& node) {
            if (isRootOfAnotherFile(node))
                return scene::E_WALK::Skip;
            m_nodes.emplace(node.getUID(), &node);
            return scene::E_WALK::Enter;
        });
        if (!m_root)
            return;
        // Entered last, so that an alias never hides a node of the same name.
        for (const CRootSceneNode::SNodeAlias& alias : m_root->getNodeAliases())
            m_nodes.emplace(alias.id.view(), alias.node.get());
    }

    SChannelTarget resolve(const SChannel& channel)
    {
        const SAnimationTarget target = channel.getTarget();
        if (isNodeTarget(target.type))
            return resolveNode(target.name);
        if (!m_root)
            return {};
        if (kCameraTargets.contains(target.type))
            return hold<scene::CCameraSceneNode>(m_root->findCamera(target.name));
        if (kLightTargets.contains(target.type))
            return resolveLight(target.name);
        if (kMaterialParameterTargets.contains(target.type))
            return resolveParameter(target.name, channel.extra);
        if (target.type == EAT_MORPH_WEIGHT)
            return hold(dynamic_cast<CMorphingMesh*>(m_root->findMorphingMesh(target.name)),
                        std::make_unique<CWeightApplicatorInfo>(target.index + 1));
        return resolveEmitter(target);
    }

    SChannelTarget resolveNode(std::string_view name) const
    {
        const auto found = m_nodes.find(name);
        if (found == m_nodes.end())
            return {};
        // The bound node owns the animator.
        return found->second == &m_node ? SChannelTarget{&m_node} : hold(found->second);
    }

    SChannelTarget resolveLight(std::string_view name) const
    {
        const scene::CLightSceneNode* node = m_root->findLight(name);
        // The tracks write into the light and not its node, so it is the light that is kept alive.
        return node ? hold(node->getLight().get()) : SChannelTarget();
    }

    SChannelTarget resolveParameter(std::string_view materialName, const Text& parameter) const
    {
        const scene::MaterialPtr material = m_root->findMaterial(materialName);
        // A missing material and an unknown parameter both end up as the invalid id, so one test
        // covers them.
        const uint16_t id = material ? material->getParameterID(parameter.view()) : core::kInvalidId;
        if (id == core::kInvalidId)
            return {};
        return hold(material.get(), std::make_unique<CMaterialApplicatorInfo>(parameter.c_str(), id));
    }

    SChannelTarget resolveEmitter(const SAnimationTarget& target) const
    {
        IParticleSystemSceneNode* system = m_root->findParticleSystem(target.name);
        // Done ahead of the row test, so the system learns of its animator even if this type has
        // no row.
        if (system && target.type == EAT_PARTICLE_SYSTEM)
            system->setControllingAnimator(&m_animator);
        const auto* row =
            std::ranges::find_if(kEmitterTargets, [&](const auto& each) { return each.types.contains(target.type); });
        if (!system || row == std::end(kEmitterTargets))
            return {};
        if (row->guard != 0)
        {
            // The flag is read once, while resolving; changing it later neither adds nor removes
            // the target. A system that lacks the flag is treated as if it were set.
            const auto* flag = static_cast<const uint8_t*>(system->getEmitterParameter(row->guard));
            if (!flag || *flag != 0)
                return {};
        }
        // Not held: the system may hold the animator, and the root node keeps it alive.
        return {system->getEmitterParameter(row->parameter)};
    }

    scene::ISceneNode& m_node;
    CRootSceneNode* m_root;
    ISceneNodeAnimator& m_animator;
    std::unordered_map<std::string_view, scene::ISceneNode*> m_nodes;
};

}  // namespace

std::vector<SChannelTarget> resolveChannelTargets(const CAnimationSet& set, scene::ISceneNode& node,
                                                  ISceneNodeAnimator& animator)
{
    return CTargetResolver(node, animator).run(set);
}

}  // namespace ombrel::collada
