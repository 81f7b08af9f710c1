#pragma once

#include "App/Core/LazySingleton.h"
#include "Data/Components/CComponent.h"

#include <map>
#include <memory>
#include <vector>

class GameObject;

namespace ombrel::io
{
class IFileSystem;
}

/// Knows the object types of `gol.bin` and makes objects of them.
class GameObjectManager : public LazySingleton<GameObjectManager>
{
public:
    /// Adds the file's types, each replacing one of the same id. False, with a log line and
    /// nothing changed, when the file is missing or damaged.
    bool Load(ombrel::io::IFileSystem& fileSystem);
    void Clear() { m_types.clear(); }

    /// Takes the object's own payloads from `stream`; with null it keeps its type's defaults.
    /// Null for an unknown type.
    std::unique_ptr<GameObject> CreateObject(int typeId, CBinaryStream* stream) const;

private:
    /// One component of an object type.
    struct ObjectData
    {
        TypeHash hash = 0;
        bool shared = false;  ///< Placed objects carry no payload for it.
        std::unique_ptr<CComponent> data;
    };
    using Types = std::map<int, std::vector<ObjectData>>;

    bool Parse(CBinaryStream& stream);
    static bool ParseType(CBinaryStream& stream, Types& types);

    Types m_types;
};
