/*
 * Tells whether the scene-tree records of a file hold together before their links are followed. A
 * validate passes its record's texts, tables and links to the checker, which goes on to the
 * records behind them, so checking a visual scene walks down its nodes, their children and their
 * instances. findNode searches the same tree by id.
 */
#include "ombrel/collada/records/NodeRecords.h"

#include "ombrel/collada/records/CRecordChecker.h"
#include "ombrel/collada/records/ModularSkinRecords.h"
#include "ombrel/collada/records/ParticleRecords.h"

namespace ombrel::collada
{

bool SCamera::validate(CRecordChecker& check) const
{
    return check(id, targetUrl);
}

bool SLight::validate(CRecordChecker& check) const
{
    // An ambient or directional light passes without a look at its `parameters`, so follow that
    // link only after testing the kind.
    return check(id) && ((kind != E_KIND::Point && kind != E_KIND::Spot) || check(parameters));
}

bool SScreenSprite::validate(CRecordChecker& check) const
{
    return check(id, name);
}

bool SCommand::validate(CRecordChecker& check) const
{
    return check(id, geometryUrl, command, argument);
}

bool SInstanceEntry::validate(CRecordChecker& check) const
{
    switch (kind)
    {
    case E_INSTANCE_KIND::Camera:
    case E_INSTANCE_KIND::VisualScene:
    case E_INSTANCE_KIND::Node:
    case E_INSTANCE_KIND::ForceField: return check(data.as<SReferenceInstance>());
    case E_INSTANCE_KIND::Controller:
    case E_INSTANCE_KIND::Geometry: return check(data.as<SMeshInstance>());
    case E_INSTANCE_KIND::Light: return check(data.as<SLightInstance>());
    case E_INSTANCE_KIND::ParticleSystem: return check(data.as<SParticleSystemInstance>());
    case E_INSTANCE_KIND::ScreenSprite: return check(data.as<SScreenSpriteInstance>());
    case E_INSTANCE_KIND::ModularSkin: return check(data.as<SModularSkinInstance>());
    case E_INSTANCE_KIND::LodMeshGroup: return check(data.as<SLodMeshInstance>());
    case E_INSTANCE_KIND::LodTree: return check(data.as<SLodTreeInstance>());
    // Covers the four bytes of the index, not its range; whoever looks up the command has to test
    // that.
    case E_INSTANCE_KIND::Command: return check(data.as<uint32_t>());
    }
    // A kind without a case, such as 5, passes with its link unchecked, so as() must not be used
    // on it. A new kind needs its case above.
    return true;
}

bool SNode::validate(CRecordChecker& check) const
{
    return check(id, name, scopeId, children, instances) && check.optional(extraData) && check.optional(billboard);
}

bool SVisualScene::validate(CRecordChecker& check) const
{
    return check(id, name, nodes);
}

bool SReferenceInstance::validate(CRecordChecker& check) const
{
    return check(externalFile, url);
}

bool SLightInstance::validate(CRecordChecker& check) const
{
    return check(url);
}

bool SMeshInstance::validate(CRecordChecker& check) const
{
    return check(externalFile, url, bindings);
}

bool SScreenSpriteInstance::validate(CRecordChecker& check) const
{
    return check(url, bindings);
}

bool SLodMeshInstance::validate(CRecordChecker& check) const
{
    return check(curveUrl, levels);
}

bool SLodTreeInstance::SChild::validate(CRecordChecker& check) const
{
    return check(level);
}

bool SLodTreeInstance::validate(CRecordChecker& check) const
{
    return check(curveFile, curveUrl, node, furtherNodes, children);
}

const SNode* findNode(std::span<const SNode> nodes, std::string_view id)
{
    // A node is tested before its children, and they before its next sibling: if A has a child
    // with the same id as A's sibling B, the child is found.
    for (const SNode& node : nodes)
        if (const SNode* found = node.id == id ? &node : findNode(node.children.span(), id))
            return found;
    return nullptr;
}

}  // namespace ombrel::collada
