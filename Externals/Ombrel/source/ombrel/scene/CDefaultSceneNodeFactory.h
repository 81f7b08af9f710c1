#pragma once

#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/ISceneNodeFactory.h"

namespace ombrel::scene
{

/// Makes the engine's own nodes. Texts, shadow volumes and billboards have names here, but are not made.
class CDefaultSceneNodeFactory final : public ISceneNodeFactory
{
public:
    /// The manager must outlive the factory's use.
    CDefaultSceneNodeFactory(CSceneManager& manager, boost::intrusive_ptr<io::IFileSystem> fileSystem)
        : m_manager(manager), m_fileSystem(std::move(fileSystem))
    {
    }

    /// A new camera becomes the active one.
    SceneNodePtr addSceneNode(SceneNodeType type, ISceneNode* parent) override;
    SceneNodePtr addSceneNode(std::string_view typeName, ISceneNode* parent) override;
    size_t getCreatableSceneNodeTypeCount() const override;
    SceneNodeType getCreateableSceneNodeType(size_t index) const override;
    const char* getCreateableSceneNodeTypeName(SceneNodeType type) const override;

private:
    SceneNodePtr createNode(SceneNodeType type) const;

    CSceneManager& m_manager;
    boost::intrusive_ptr<io::IFileSystem> m_fileSystem;
};

}  // namespace ombrel::scene
