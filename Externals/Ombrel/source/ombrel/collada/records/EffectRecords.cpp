/*
 * Checks the records of effects, materials and their bindings before other code follows their
 * links. A `validate` hands its fields to the checker, which calls the `validate` of the records
 * they lead to; a check of an SEffect thus walks through both profiles down to the bindings of
 * their passes. A stored value does not know its own type, so the parameter or setting around it
 * passes that in.
 */
#include "ombrel/collada/records/EffectRecords.h"

#include "ombrel/collada/records/CRecordChecker.h"
#include "ombrel/video/shader/IShader.h"

#include <algorithm>

namespace ombrel::collada
{

uint32_t getElementSize(E_VALUE_TYPE type)
{
    // Indexed by E_VALUE_TYPE, so a new type needs its size at the same position; the assertion
    // notices only a wrong length.
    constexpr uint8_t kSizes[] = {4, 8, 12, 16, 4, 8, 12, 16, 16, 36, 64, 20, 16, 20, 24, 24, 20, 4, 16, 4, 4, 4, 8};
    static_assert(std::size(kSizes) == static_cast<size_t>(E_VALUE_TYPE::Count));
    return type < E_VALUE_TYPE::Count ? kSizes[static_cast<size_t>(type)] : 0;
}

bool SImage::validate(CRecordChecker& check) const
{
    return check(id, fileName);
}

bool STechniqueValue::validate(CRecordChecker& check) const
{
    return check(name);
}

bool SStoredValue::validate(CRecordChecker& check, E_VALUE_TYPE type) const
{
    if (!check.optional(elementCount) || !check.require(type < E_VALUE_TYPE::Count, "a value has an unknown type"))
        return false;
    if (!data)
        return true;

    // Animations read a parameter's first element whatever the count says.
    const uint32_t count = std::max(getCount(), 1u);
    if (type == E_VALUE_TYPE::Light || type == E_VALUE_TYPE::Url)
        return check.array(data.as<Text>(), count);
    if (type == E_VALUE_TYPE::Technique)
        return check(data.as<STechniqueValue>());
    // Counted in words: three Float3 elements are 3 * 12 / 4 = 9 words. The product has 64 bits so
    // that a large count cannot wrap.
    if (!check.array(data.as<uint32_t>(), uint64_t(count) * getElementSize(type) / sizeof(uint32_t)))
        return false;
    // The links can be read only now that the elements are known to lie inside the data. A
    // sampler's link may be null.
    for (uint32_t i = 0; isSampler(type) && i < count; ++i)
        check.optional(getElement<Rel<SSurface>>(type, i));
    return check.ok();
}

bool SEffectParameter::validate(CRecordChecker& check) const
{
    const bool isKnownType = parameterType <= video::ESPT_CAMERA_IRRADIANCE || parameterType == video::ESPT_NONE;
    // The declared count is read through a link that `value.validate` checks, so that call has to
    // come first.
    return check(name) && value.validate(check, valueType) &&
           check.require(isKnownType, "a parameter has an unknown type") &&
           check.require(value.getDeclaredCount() < video::SShaderParameterDef::kUnset, "a parameter is too long");
}

bool SBindingSource::validate(CRecordChecker& check) const
{
    // For other kinds the link's distance is a parameter index, not a place in the data, and must
    // not be followed as a text.
    return check.require(stage < video::ESS_COUNT, "a binding names an unknown shader stage") &&
           (!isGlobal() || check(globalName));
}

bool SGLES2Binding::validate(CRecordChecker& check) const
{
    return check(symbol, source);
}

bool SGLES2Pass::validate(CRecordChecker& check) const
{
    return check(vertexFile, vertexDefines, fragmentFile, fragmentDefines, bindings);
}

bool SNullBinding::validate(CRecordChecker& check) const
{
    return check(source);
}

bool SNullPass::validate(CRecordChecker& check) const
{
    return check(bindings);
}

template <class Pass>
bool SEffectTechnique<Pass>::validate(CRecordChecker& check) const
{
    return check(name, passes);
}

bool STechniqueMap::validate(CRecordChecker& check) const
{
    // Three rows and four slots need 12 index bytes. The tables of an absent map are not looked
    // at.
    return !isPresent ||
           (check(rowNames, slotNames) && check.array(techniqueIndices, uint64_t(rowNames.size()) * slotNames.size()));
}

template <class Pass>
bool SEffectProfile<Pass>::validate(CRecordChecker& check) const
{
    return check(techniques, parameters, techniqueMap);
}

bool SEffect::validate(CRecordChecker& check) const
{
    return check(id, name, nullProfile, gles2Profile);
}

bool SMaterialSetting::validate(CRecordChecker& check) const
{
    return check(name) && value.validate(check, valueType);
}

bool SMaterial::validate(CRecordChecker& check) const
{
    return check(id, effectFile, effectUrl, settings);
}

bool SPassAttributes::validate(CRecordChecker& check) const
{
    const auto isKnown = [](const video::SVertexAttributeBinding& binding) { return binding.slot < video::EVA_COUNT; };
    return check(bindings) &&
           check.require(std::all_of(bindings.begin(), bindings.end(), isKnown), "an unknown shader input is bound");
}

bool STechniqueAttributes::validate(CRecordChecker& check) const
{
    return check(technique, passes);
}

bool SMaterialBinding::validate(CRecordChecker& check) const
{
    return check(externalFile, materialUrl, attributeLists[0], attributeLists[1], attributeLists[2], attributeLists[3]);
}

}  // namespace ombrel::collada
