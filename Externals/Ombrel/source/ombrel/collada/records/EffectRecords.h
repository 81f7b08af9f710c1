#pragma once

#include "ombrel/collada/records/Rel.h"
#include "ombrel/video/CVertexAttributeMap.h"
#include "ombrel/video/SRenderState.h"

#include <array>

namespace ombrel::collada
{

class CRecordChecker;

struct SImage
{
    bool validate(CRecordChecker& check) const;

    Text id;
    uint32_t reserved;
    Text fileName;
};
static_assert(sizeof(SImage) == 12);

/// How the value of an effect parameter or a material setting is stored.
enum class E_VALUE_TYPE : uint32_t
{
    Int,
    Int2,
    Int3,
    Int4,
    Float,
    Float2,
    Float3,
    Float4,
    Float2x2,
    Float3x3,
    Float4x4,
    MatrixTexture,  ///< STextureTransform
    Sampler1D,      ///< Each sampler element starts with a link to an SSurface.
    Sampler2D,
    Sampler3D,
    SamplerCube,
    SamplerRect,
    Color,
    Colorf,
    Light,  ///< Text: a light node's URL or name
    Surface,
    Url,
    Technique,  ///< STechniqueValue
    Count
};

/// Bytes from one element to the next; 0 for an unknown type.
uint32_t getElementSize(E_VALUE_TYPE type);

constexpr bool isSampler(E_VALUE_TYPE type)
{
    return type >= E_VALUE_TYPE::Sampler1D && type <= E_VALUE_TYPE::SamplerRect;
}

struct SSurface
{
    int32_t imageIndex;  ///< into the images of the same file; -1 for none
};

struct STextureTransform
{
    float offsetU;
    float offsetV;
    float rotation;  ///< degrees
    float scaleU;
    float scaleV;
};

struct STechniqueValue
{
    bool validate(CRecordChecker& check) const;

    uint32_t reserved;
    Text name;
};

/// An array of elements whose type the enclosing record tells.
struct SStoredValue
{
    bool validate(CRecordChecker& check, E_VALUE_TYPE type) const;

    uint32_t getDeclaredCount() const { return elementCount ? *elementCount : 0; }
    /// The number of elements that can be read.
    uint32_t getCount() const { return data ? getDeclaredCount() : 0; }

    template <class T>
    const T& getElement(E_VALUE_TYPE type, uint32_t index) const
    {
        return *reinterpret_cast<const T*>(data.get() + size_t(index) * getElementSize(type));
    }

    Rel<uint32_t> elementCount;
    Rel<std::byte> data;
};

struct SEffectParameter
{
    bool validate(CRecordChecker& check) const;

    Text name;
    E_VALUE_TYPE valueType;
    uint32_t parameterType;  ///< video::E_SHADER_PARAMETER_TYPE
    uint32_t dimensionCount;
    SStoredValue value;
};
static_assert(sizeof(SEffectParameter) == 24);

/// Where a shader parameter gets its value: the name of a global parameter, or the index of an effect parameter.
struct SBindingSource
{
    static constexpr uint8_t kGlobal = 1;

    bool validate(CRecordChecker& check) const;
    bool isGlobal() const { return kind == kGlobal; }
    uint32_t getParameterIndex() const { return static_cast<uint32_t>(globalName.getLink().getDistance()); }

    uint8_t kind;
    uint8_t stage;  ///< video::E_SHADER_STAGE
    uint16_t reserved;
    Text globalName;
};

using RenderStateWords = std::array<uint32_t, video::detail::renderpass::SRenderState::kDescriptionWordCount>;

struct SGLES2Binding
{
    bool validate(CRecordChecker& check) const;

    Text symbol;
    SBindingSource source;
    uint32_t reserved;
};
static_assert(sizeof(SGLES2Binding) == 16);

struct SGLES2Pass
{
    bool validate(CRecordChecker& check) const;

    uint32_t reserved0;
    Text vertexFile;
    uint32_t reserved1;
    Text vertexDefines;
    Text fragmentFile;
    uint32_t reserved2;
    Text fragmentDefines;
    RenderStateWords renderState;
    uint32_t reserved3[4];
    Table<SGLES2Binding> bindings;
};
static_assert(sizeof(SGLES2Pass) == 116);

struct SNullBinding
{
    bool validate(CRecordChecker& check) const;

    uint16_t semantic;  ///< video::E_SHADER_PARAMETER_TYPE
    uint16_t reserved[3];
    SBindingSource source;
};
static_assert(sizeof(SNullBinding) == 16);

struct SNullPass
{
    bool validate(CRecordChecker& check) const;

    uint32_t reserved0[35];
    RenderStateWords renderState;
    uint32_t reserved1[3];
    Table<SNullBinding> bindings;
};
static_assert(sizeof(SNullPass) == 224);

template <class Pass>
struct SEffectTechnique
{
    bool validate(CRecordChecker& check) const;

    Text name;
    Table<Pass> passes;
};

/// For each quality level (row), which of the effect's techniques fills each named slot.
struct STechniqueMap
{
    bool validate(CRecordChecker& check) const;

    Table<Text> rowNames;
    Table<Text> slotNames;
    uint32_t isPresent;
    Rel<uint8_t> techniqueIndices;  ///< [row][slot]
};
static_assert(sizeof(STechniqueMap) == 24);

/// An effect as one kind of driver reads it.
template <class Pass>
struct SEffectProfile
{
    bool validate(CRecordChecker& check) const;

    Table<SEffectTechnique<Pass>> techniques;
    Table<SEffectParameter> parameters;
    uint32_t reserved[2];
    STechniqueMap techniqueMap;
};

struct SEffect
{
    bool validate(CRecordChecker& check) const;

    Text id;
    Text name;  ///< for messages
    SEffectProfile<SNullPass> nullProfile;
    SEffectProfile<SGLES2Pass> gles2Profile;
    uint32_t reserved[27];
};
static_assert(sizeof(SEffect) == 212);

struct SMaterialSetting
{
    bool validate(CRecordChecker& check) const;

    Text name;
    uint32_t reserved0;
    E_VALUE_TYPE valueType;
    uint32_t reserved1;
    SStoredValue value;
};
static_assert(sizeof(SMaterialSetting) == 24);

struct SMaterial
{
    static constexpr int32_t kExternalEffect = -1;

    bool validate(CRecordChecker& check) const;

    Text id;
    uint32_t reserved0;
    Text effectFile;  ///< missing when the effect is in the same file
    Text effectUrl;
    Table<SMaterialSetting> settings;
    int32_t effectIndex;
    uint32_t reserved1[2];
    uint8_t techniqueMapSlot;
    uint8_t reserved2[3];
};
static_assert(sizeof(SMaterial) == 40);

struct SPassAttributes
{
    bool validate(CRecordChecker& check) const;

    uint32_t reserved;
    Table<video::SVertexAttributeBinding> bindings;
};
static_assert(sizeof(SPassAttributes) == 12 && sizeof(video::SVertexAttributeBinding) == 2);

/// Which vertex streams feed the passes of one technique.
struct STechniqueAttributes
{
    bool validate(CRecordChecker& check) const;

    Text technique;
    Table<SPassAttributes> passes;
};

/// Gives one buffer of an instance its material.
struct SMaterialBinding
{
    bool validate(CRecordChecker& check) const;

    Text externalFile;  ///< missing when the material is in the same file
    Text materialUrl;
    uint32_t materialIndex;
    uint32_t reserved0[2];
    Table<STechniqueAttributes> attributeLists[4];  ///< one for each family of drivers
    uint32_t reserved1[2];
};
static_assert(sizeof(SMaterialBinding) == 60);

}  // namespace ombrel::collada
