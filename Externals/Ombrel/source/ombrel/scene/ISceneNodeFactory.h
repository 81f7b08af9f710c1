#pragma once

#include "ombrel/scene/ISceneNode.h"

namespace ombrel::scene
{

/// Makes nodes by type code or type name.
class ISceneNodeFactory : public IReferenceCounted
{
public:
    /// Null for a type that the factory does not make. The parent may be null.
    virtual SceneNodePtr addSceneNode(SceneNodeType type, ISceneNode* parent) = 0;
    virtual SceneNodePtr addSceneNode(std::string_view typeName, ISceneNode* parent) = 0;

    virtual size_t getCreatableSceneNodeTypeCount() const = 0;
    /// ESNT_UNKNOWN for an index out of range.
    virtual SceneNodeType getCreateableSceneNodeType(size_t index) const = 0;
    /// Null for a type that is not listed.
    virtual const char* getCreateableSceneNodeTypeName(SceneNodeType type) const = 0;
};

}  // namespace ombrel::scene
