#pragma once

#include "Data/CBinaryStream.h"
#include "Data/Objects/GameObject.h"
#include "ombrel/scene/ISceneNode.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::io
{
class IFileSystem;
}

/// The objects of one scene, created from its object file a few at a time.
class GameObjectLayer
{
public:
    explicit GameObjectLayer(std::string fileName) : m_fileName(std::move(fileName)) {}
    ~GameObjectLayer() { Clear(); }
    GameObjectLayer(const GameObjectLayer&) = delete;
    GameObjectLayer& operator=(const GameObjectLayer&) = delete;

    /// Empties the layer and opens its file. When that fails the scene simply has no objects.
    /// The objects hang their models under a node of the layer's own, made under `parentNode`, so that the layer's
    /// scene shows and hides them together.
    bool Load(ombrel::io::IFileSystem& fileSystem, ombrel::scene::ISceneNode* parentNode);
    /// Creates up to ten objects. True while more may remain.
    bool CreateObjects();
    /// Closes the file and post-initialises the objects, in the order of their ids.
    void FinishLoading();
    void Clear();

    void Update(int dtMs);

    /// Null for an unknown id.
    GameObject* FindObject(int instanceId) const;
    /// In the order of their ids.
    std::vector<GameObject*> GetObjectsOfType(int typeId) const;
    const std::string& GetFileName() const { return m_fileName; }
    /// Null until the file was opened.
    ombrel::scene::ISceneNode* GetRootNode() const { return m_rootNode.get(); }

private:
    /// False at the end of the objects.
    bool CreateNextObject();
    void Place(std::unique_ptr<GameObject> object);

    std::string m_fileName;
    std::optional<CBinaryStream> m_stream;  ///< Only while objects remain to be created.
    std::map<int, std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_updateList;
    ombrel::scene::SceneNodePtr m_rootNode;
};
