/*
 * Keeps the shared material parameters, each with its definition, its own value block and a use
 * count. addParameter finds or creates an entry by name and gives out the id by which the other
 * methods reach it. Use counts decide whether dropUnusedParameters gives up a value; the entry
 * itself stays, so ids remain valid. writeAttributes stores the definitions and the values, or the
 * values alone.
 */
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"

#include "ombrel/Log.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/video/EnumNames.h"

#include <string>

namespace ombrel::video
{
namespace
{
// Returns the first fault found, or null when the definition can be used.
const char* findFault(E_SHADER_PARAMETER_TYPE type, E_SHADER_PARAMETER_VALUE_TYPE valueType, uint16_t arraySize)
{
    if (type == ESPT_NONE)
        return "unknown parameter type";
    if (valueType >= ESPVT_COUNT)
        return "unknown parameter value type";
    return arraySize == 0 ? "null array size" : nullptr;
}
}  // namespace

CGlobalMaterialParameterManager::SAddResult CGlobalMaterialParameterManager::addParameter(
    std::string_view name, E_SHADER_PARAMETER_TYPE type, E_SHADER_PARAMETER_VALUE_TYPE valueType, uint16_t arraySize,
    uint8_t lightIndex)
{
    if (name.empty())
    {
        logWithHint("addParameter", "invalid parameter name", ELL_ERROR);
        return {};
    }

    const dravo::ScopedLock guard(m_lock);
    // The lock is held from this lookup to the insertion, or two threads could both miss the name
    // and add it twice. A known name returns its id with `created` false, and its definition is
    // neither checked against the arguments nor changed.
    if (const uint16_t id = m_parameters.getId(name); id != core::kInvalidId)
        return {id, false};

    if (const char* fault = findFault(type, valueType, arraySize))
    {
        logWithHint(std::string(name).c_str(), fault, ELL_ERROR);
        // The empty result carries kInvalidId, which tells a refusal from a name that was already
        // there.
        return {};
    }

    SShaderParameterDef def{.name = core::SSharedString(name),
                            .type = type,
                            .valueType = valueType,
                            .unit = lightIndex,
                            .arraySize = arraySize};
    detail::globalmaterialparametermanager::SProperties properties;
    // The block has to take in the definition before the next line moves `def` away.
    properties.values.append(def);
    return {m_parameters.insert(name, std::move(def), std::move(properties)), true};
}

detail::SParameterRef<detail::CParameterBlock> CGlobalMaterialParameterManager::findParameter(uint16_t id)
{
    // An unknown id gives an empty reference instead of an error.
    if (auto* entry = m_parameters.getEntry(id))
        return {&entry->value, &entry->properties.values};
    return {};
}

detail::SParameterRef<const detail::CParameterBlock> CGlobalMaterialParameterManager::findParameter(uint16_t id) const
{
    if (const auto* entry = m_parameters.getEntry(id))
        return {&entry->value, &entry->properties.values};
    return {};
}

// The lock keeps simultaneous changes from losing a count. Unknown ids are ignored.
void CGlobalMaterialParameterManager::changeUseCount(uint16_t id, int change)
{
    const dravo::ScopedLock guard(m_lock);
    if (auto* entry = m_parameters.getEntry(id))
        entry->properties.useCount += change;
}

void CGlobalMaterialParameterManager::addUse(uint16_t id)
{
    changeUseCount(id, 1);
}

void CGlobalMaterialParameterManager::removeUse(uint16_t id)
{
    changeUseCount(id, -1);
}

void CGlobalMaterialParameterManager::dropUnusedParameters()
{
    const dravo::ScopedLock guard(m_lock);
    m_parameters.forEach([](auto& entry) {
        // A new entry starts at 1, the manager's own use. One addUse makes it 2 and protects the
        // value; the matching removeUse brings it back to 1, and the value is dropped here.
        if (entry.properties.useCount <= 1)
            entry.properties.values.drop(entry.value);
    });
}

void CGlobalMaterialParameterManager::dropAllParameters()
{
    m_parameters.forEach([](auto& entry) { entry.properties.values.drop(entry.value); });
}

void CGlobalMaterialParameterManager::writeAttributes(io::IAttributes& out, bool valuesOnly) const
{
    if (valuesOnly)
    {
        serializeAttributes(out);
        return;
    }

    const EnumNames types = getShaderParameterTypeNames();
    out.pushContext("Definitions");
    out.addInt("ParameterCount", getParameterCount());
    // Every entry gets a group of its own, named after its id, so that the fields of different
    // parameters do not collide.
    m_parameters.forEach([&](const auto& entry) {
        out.pushContext("Param_", entry.id);
        out.addString("Name", entry.name.c_str());
        out.addEnum("Type", getEnumName(types, entry.value.type), types);
        out.addEnum("ValueType", entry.value.valueType, getShaderParameterValueTypeNames());
        out.addInt("ArraySize", entry.value.arraySize);
        out.popContext();
    });
    out.popContext();

    out.pushContext("Content");
    serializeAttributes(out);
    out.popContext();
}
}  // namespace ombrel::video
