/*
 * Maps type hashes to factories and uses them to build the runtime side of a data component.
 * Registering a hash again replaces its factory for later objects.
 */
#include "Data/Objects/ComponentRegistry.h"

#include "Data/Objects/BasicComponents.h"

#include <map>

namespace
{

using Registry = std::map<TypeHash, RuntimeComponentFactory>;

template <class... Components>
Registry MakeRegistry()
{
    return {{Components::kTypeHash, &MakeRuntimeComponent<Components>}...};
}

Registry& GetRegistry()
{
    // Built on the first call, so a registration made during static initialisation also finds the
    // built-in entries in place.
    static Registry registry = MakeRegistry<TransformComponent, EditorObjectComponent, ParamFloatComponent,
                                            BuiltinBoxComponent, SpeedZoneInfoComponent>();
    return registry;
}

}  // namespace

void RegisterRuntimeComponent(TypeHash hash, RuntimeComponentFactory factory)
{
    GetRegistry()[hash] = factory;
}

std::unique_ptr<IComponent> CreateRuntimeComponent(TypeHash hash, GameObject& owner, const CComponent* data)
{
    const auto found = GetRegistry().find(hash);
    if (found == GetRegistry().end())
        return nullptr;
    std::unique_ptr<IComponent> component = found->second(owner);
    // Each component gets its own clone, because LoadData() later overwrites it with a placed
    // object's values and the type's defaults must survive that.
    if (data)
        component->SetData(data->Clone());
    return component;
}
