#include "ombrel/video/shader/IShader.h"

#include "ombrel/io/IAttributes.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/batching/CShaderBatchingPolicy.h"
#include "ombrel/video/shader/IShaderManager.h"

namespace ombrel::video
{
namespace
{
template <typename Predicate>
uint16_t findIndex(std::span<const SShaderParameterDef> parameters, uint16_t start, Predicate matches)
{
    for (uint16_t i = start; i < parameters.size(); ++i)
        if (matches(parameters[i]))
            return i;
    return core::kInvalidId;
}

template <typename Enum>
void readEnum(const io::IAttributes& in, const char* name, EnumNames names, Enum& value)
{
    if (const int index = in.getEnumIndex(name, names); index >= 0)
        value = static_cast<Enum>(index);
}

template <typename Integer>
void readInteger(const io::IAttributes& in, const char* name, Integer& value)
{
    if (in.existsAttribute(name))
        value = static_cast<Integer>(in.getInt(name));
}

void writeInput(io::IAttributes& out, const SShaderVertexAttributeDef& input)
{
    out.pushContext(input.name.view());
    out.addEnum("Type", getEnumName(getVertexAttributeNames(), input.attribute), getVertexAttributeNames());
    out.addEnum("ValueType", getEnumName(getVertexComponentTypeNames(), input.valueType),
                getVertexComponentTypeNames());
    out.addInt("ArraySize", input.componentCount);
    out.addInt("Index", input.location);
    out.addInt("ParameterLink", input.parameterLink);
    out.popContext();
}

void readInput(io::IAttributes& in, SShaderVertexAttributeDef& input)
{
    in.pushContext(input.name.view());
    readEnum(in, "Type", getVertexAttributeNames(), input.attribute);
    readEnum(in, "ValueType", getVertexComponentTypeNames(), input.valueType);
    readInteger(in, "ArraySize", input.componentCount);
    readInteger(in, "Index", input.location);
    readInteger(in, "ParameterLink", input.parameterLink);
    in.popContext();
}

void writeParameter(io::IAttributes& out, const SShaderParameterDef& def)
{
    const EnumNames types = getShaderParameterTypeNames();
    const EnumNames valueTypes = getShaderParameterValueTypeNames();

    out.pushContext(def.name.view());
    out.addEnum("Type", getEnumName(types, def.type), types);
    out.addEnum("ValueType", getEnumName(valueTypes, def.valueType), valueTypes);
    out.addInt("Flags", def.flags);
    out.addInt("SubID", def.unit);
    out.addInt("Extra", def.extra);
    out.addInt("ArraySize", def.arraySize);
    out.addInt("Index", def.offset);
    out.popContext();
}

void readParameter(io::IAttributes& in, SShaderParameterDef& def)
{
    in.pushContext(def.name.view());
    readEnum(in, "Type", getShaderParameterTypeNames(), def.type);
    readInteger(in, "SubID", def.unit);
    readInteger(in, "Extra", def.extra);
    in.popContext();
}
}  // namespace

IShader::IShader(uint16_t id, std::string name, IVideoDriver* driver)
    : m_driver(driver), m_name(std::move(name)), m_id(id)
{
}

std::span<const uint16_t> IShader::getVertexAttributeLinks(size_t input) const
{
    return input < m_vertexAttributeLinks.size() ? m_vertexAttributeLinks[input] : std::span<const uint16_t>();
}

uint16_t IShader::getParameterIndexByType(E_SHADER_PARAMETER_TYPE type, E_SHADER_STAGE stage, uint16_t start) const
{
    return findIndex(getParameters(stage), start, [&](const auto& def) { return def.type == type; });
}

uint16_t IShader::getParameterIndexByName(std::string_view name, E_SHADER_STAGE stage, uint16_t start) const
{
    return findIndex(getParameters(stage), start, [&](const auto& def) { return def.name && def.name.view() == name; });
}

void IShader::setParameterType(E_SHADER_STAGE stage, uint16_t index, E_SHADER_PARAMETER_TYPE type)
{
    m_stages[stage].parameters[index].type = type;
}

boost::intrusive_ptr<CShaderBatchingPolicy> IShader::getProgramBinding() const
{
    return m_driver ? m_driver->getShaderManager()->getProgramBinding(*this) : nullptr;
}

void IShader::updateFlags()
{
    const bool hasSkinInputs = m_vertexAttributeMask & attributeMask(EVA_SKIN_WEIGHTS, EVA_SKIN_INDICES);
    if (hasSkinInputs && getParameterIndexByType(ESPT_BONE_MATRICES) != core::kInvalidId)
        m_flags |= EF_SKINNED;
    if (!hasFlag(EF_SKINNED))
        m_flags |= EF_BATCHABLE;
}

void IShader::writeAttributes(io::IAttributes& out) const
{
    out.addString("Name", m_name.c_str());

    out.pushContext("Vertex Attributes");
    for (const SShaderVertexAttributeDef& input : m_vertexAttributes)
        writeInput(out, input);
    out.popContext();
    out.addInt("VertexAttributeMask", static_cast<int>(m_vertexAttributeMask));

    for (int stage = 0; stage < ESS_COUNT; ++stage)
    {
        out.pushContext("Stage ", stage);
        out.addInt("ParameterCount", static_cast<int>(m_stages[stage].parameters.size()));
        out.pushContext("Parameters");
        for (const SShaderParameterDef& def : m_stages[stage].parameters)
            if (def.name)
                writeParameter(out, def);
        out.popContext();
        out.popContext();
    }

    out.addBool("HasDiscard", hasFlag(EF_HAS_DISCARD));
}

void IShader::readAttributes(io::IAttributes& in)
{
    m_name = in.getString("Name");

    m_vertexAttributeMask = 0;
    in.pushContext("Vertex Attributes");
    for (SShaderVertexAttributeDef& input : m_vertexAttributes)
    {
        readInput(in, input);
        m_vertexAttributeMask |= attributeMask(input.attribute);
    }
    in.popContext();

    for (int stage = 0; stage < ESS_COUNT; ++stage)
    {
        in.pushContext("Stage ", stage);
        in.pushContext("Parameters");
        for (SShaderParameterDef& def : m_stages[stage].parameters)
            readParameter(in, def);
        in.popContext();
        in.popContext();
    }

    readInteger(in, "VertexAttributeMask", m_vertexAttributeMask);
    if (in.getBool("HasDiscard"))
        m_flags |= EF_HAS_DISCARD;
}
}  // namespace ombrel::video
