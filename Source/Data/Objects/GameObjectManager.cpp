/*
 * Reads the object types with their default component data, and assembles objects from them. A
 * type is an ordered list of components, and a placed object's payloads follow that same order in
 * its stream. CreateObject() does not report a stream that ends early, so the caller has to check
 * it.
 */
#include "Data/Objects/GameObjectManager.h"

#include "App/Core/Log.h"
#include "Data/DataFile.h"
#include "Data/Objects/ComponentRegistry.h"
#include "Data/Objects/GameObject.h"

#include <algorithm>

namespace
{

constexpr char kFileName[] = "gol.bin";

}  // namespace

bool GameObjectManager::Load(ombrel::io::IFileSystem& fileSystem)
{
    auto stream = OpenDataFile(fileSystem, kFileName, DataFileMagic::ObjectTypes);
    return stream && Parse(*stream);
}

std::unique_ptr<GameObject> GameObjectManager::CreateObject(int typeId, CBinaryStream* stream) const
{
    const auto type = m_types.find(typeId);
    if (type == m_types.end())
        return nullptr;

    auto object = std::make_unique<GameObject>(typeId);
    for (const ObjectData& entry : type->second)
    {
        // A shared component has nothing in the stream. Reading for it would shift every payload
        // after it.
        CBinaryStream* payload = entry.shared ? nullptr : stream;
        if (auto component = CreateRuntimeComponent(entry.hash, *object, entry.data.get()))
        {
            component->LoadData(payload);
            object->AddComponent(std::move(component));
        }
        else if (payload)
        {
            // Payloads carry no length, so the only way past one is to read it.
            CreateDataComponent(entry.hash, *payload);
        }
    }
    return object;
}

bool GameObjectManager::Parse(CBinaryStream& stream)
{
    std::vector<int> offsets;
    stream.Read(offsets);
    if (stream.HasFailed())
    {
        LogError("%s: the table of types ends early, at offset %zu", kFileName, stream.GetSize());
        return false;
    }

    // Types are collected here and merged only once all have been parsed, so a damaged file leaves
    // the known types as they were.
    Types types;
    for (const int offset : offsets)
    {
        stream.SetPosition(static_cast<uint32_t>(offset));
        if (!ParseType(stream, types))
        {
            LogError("%s: the type at offset %d %s", kFileName, offset,
                     stream.HasFailed() ? "is cut short" : "has an unknown component");
            return false;
        }
    }

    for (auto& [id, components] : types)
        m_types[id] = std::move(components);
    return true;
}

bool GameObjectManager::ParseType(CBinaryStream& stream, Types& types)
{
    const int id = stream.ReadInt();
    // A negative count becomes 0; as a vector size it would turn into a huge number.
    std::vector<ObjectData> components(std::max(stream.ReadShort(), 0));
    stream.ReadStringRef();  // The type's name, which only the level editor shows.

    // The headers of all components come before the first payload, hence two loops. A type with
    // three components has three pairs of hash and flag, then three payloads in the same order.
    for (ObjectData& component : components)
    {
        stream.ReadUIntTo(component.hash);
        component.shared = stream.ReadShort() != 0;
    }
    for (ObjectData& component : components)
    {
        component.data = CreateDataComponent(component.hash, stream);
        // The length of an unknown component's data is not known either, so the rest of the type
        // cannot be read.
        if (!component.data)
            return false;
    }
    types[id] = std::move(components);
    // The reads above are not checked one by one; a type that is cut short is noticed here.
    return !stream.HasFailed();
}
