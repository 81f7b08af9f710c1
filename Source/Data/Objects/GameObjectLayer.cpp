/*
 * Builds a scene's objects from its file in small steps and then runs them. Load() opens the file,
 * CreateObjects() is called until it returns false, and FinishLoading() then lets the objects see
 * each other. The open stream doubles as the sign that objects remain. The map owns the objects,
 * while the update list only points to those that asked for updates.
 */
#include "Data/Objects/GameObjectLayer.h"

#include "App/Core/Log.h"
#include "Data/DataFile.h"
#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/GameObjectManager.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"

namespace
{

constexpr int kObjectsPerStep = 10;
constexpr int kEndOfObjects = -1;

}  // namespace

bool GameObjectLayer::Load(ombrel::io::IFileSystem& fileSystem, ombrel::scene::ISceneNode* parentNode)
{
    Clear();
    m_stream = OpenDataFile(fileSystem, m_fileName, DataFileMagic::Records);
    if (!m_stream)
        return false;
    m_stream->ReadInt();  // The object count; the end marker is what ends the list.
    m_rootNode = new ombrel::scene::CEmptySceneNode();
    m_rootNode->setName(m_fileName.c_str());
    if (parentNode)
        parentNode->addChild(m_rootNode);
    return true;
}

bool GameObjectLayer::CreateObjects()
{
    // The stream is dropped at the end marker or on an error, which also ends this loop. With 23
    // objects the calls create 10, 10 and 3, and the third returns false. With exactly 10, the
    // first still returns true and the second reads only the marker.
    for (int i = 0; i < kObjectsPerStep && m_stream; ++i)
    {
        if (!CreateNextObject())
            m_stream.reset();
    }
    return m_stream.has_value();
}

void GameObjectLayer::FinishLoading()
{
    m_stream.reset();
    // Runs after all objects are placed, so a component can look up others here that did not exist
    // yet during its Init().
    for (const auto& [id, object] : m_objects)
        object->PostInit();
}

void GameObjectLayer::Clear()
{
    m_stream.reset();
    // Emptied first, since it holds plain pointers to the objects destroyed next.
    m_updateList.clear();
    // One by one, so that a component's destructor finds the layer in a sound state.
    while (!m_objects.empty())
        m_objects.extract(m_objects.begin());
    if (m_rootNode)
        m_rootNode->remove();
    m_rootNode = nullptr;
}

void GameObjectLayer::Update(int dtMs)
{
    for (GameObject* object : m_updateList)
        object->Update(dtMs);
}

GameObject* GameObjectLayer::FindObject(int instanceId) const
{
    const auto found = m_objects.find(instanceId);
    return found == m_objects.end() ? nullptr : found->second.get();
}

std::vector<GameObject*> GameObjectLayer::GetObjectsOfType(int typeId) const
{
    std::vector<GameObject*> objects;
    for (const auto& [id, object] : m_objects)
    {
        if (object->GetTypeId() == typeId)
            objects.push_back(object.get());
    }
    return objects;
}

bool GameObjectLayer::CreateNextObject()
{
    const size_t offset = m_stream->GetPosition();
    const int typeId = m_stream->ReadInt();
    if (typeId == kEndOfObjects)
        return false;

    auto object = GameObjectManager::GetInstance().CreateObject(typeId, &*m_stream);
    // Objects carry no length, so after a bad one the start of the next is unknown. Loading stops
    // there, and the objects already placed stay.
    if (m_stream->HasFailed() || !object)
    {
        LogError("%s: the object at offset %zu %s", m_fileName.c_str(), offset,
                 m_stream->HasFailed() ? "is cut short" : "has an unknown type");
        return false;
    }
    Place(std::move(object));
    return true;
}

void GameObjectLayer::Place(std::unique_ptr<GameObject> object)
{
    const auto* transform = object->GetComponent<TransformComponent>();
    // Such an object is dropped only now, after its payload was read, so the stream already stands
    // at the next one.
    if (!transform || object->HasComponent(EditorObjectComponent::kTypeHash))
        return;

    // Checked before Init(), in which components register themselves under the object's id.
    const int id = transform->GetInstanceId();
    // The first object with an id wins; a later duplicate is destroyed uninitialised.
    if (m_objects.contains(id))
        return;

    object->SetInstanceId(id);
    object->SetLayer(this);
    object->Init();
    if (object->NeedsRegistration())
        m_updateList.push_back(object.get());
    // The object enters the map only after its Init(), so FindObject() does not find it during
    // that call. The pointer in the update list stays valid, as only ownership moves.
    m_objects.emplace(id, std::move(object));
}
