/*
 * Reads an emitter's record from a binary stream into its settings, material, zone, curves and
 * affectors. The fields have no markers, so the order of the reads is the format itself, and a
 * value must be read even when it is not used. The library's version decides which fields are
 * there, and older records get substitutes. Some later steps depend on earlier ones: the technique
 * and parameters need the material, and the layers need the render target mask.
 */
#include "Render/Particles/CEffectsManager.h"
#include "Render/Particles/CEmitterInstance.h"
#include "Render/Particles/LibraryFormat.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/core/Text.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>

using namespace ombrel;

namespace spark
{
namespace
{

// These numbers are stored in the records, so changing them would break existing libraries.
constexpr int kTextureParameter = 2;
constexpr int kIntegerValue = 1;
constexpr int kFloatValue = 5;
// The mask has one bit for each of the first 32 parameters.
constexpr int kRenderTargetMaskBits = 32;
constexpr const char* kSceneRenderTarget = "Post_RTT_0";

std::string ReadText(CBinaryStream& stream)
{
    std::string text;
    stream.ReadString(text);
    return text;
}

// A stored -1 becomes 4294967295.
uint32_t ReadUnsigned(CBinaryStream& stream)
{
    return static_cast<uint32_t>(stream.ReadInt());
}

video::TexturePtr GetTexture(const std::string& name)
{
    return CEffectsManager::GetInstance().GetVideoDriver().getTextureManager()->getTexture(name);
}

// Looks for an effect of that name first, and for a material of that name, whose effect it then
// takes, only as a second choice. Returns null when neither leads to an effect.
CEmitterInstance::MaterialPtr CreateFileMaterial(const std::string& path, const std::string& name)
{
    // Without a backslash find_last_of returns npos, and adding 1 wraps it to 0, so the whole path
    // is used.
    const collada::CColladaDatabase database(path.substr(path.find_last_of('\\') + 1));
    const collada::SEffect* effect = database.findEffect(name);
    if (const collada::SMaterial* material = database.findMaterial(name); material && !effect)
        effect = collada::CColladaDatabase::getEffect(*material);
    if (!effect)
        return nullptr;
    return video::CMaterial::allocate(
        database.constructEffect(CEffectsManager::GetInstance().GetVideoDriver(), effect));
}

// Compares the name with the built-in types one by one, ignoring case, and returns null when none
// matches.
CEmitterInstance::MaterialPtr CreateBuiltInMaterial(const std::string& name)
{
    auto& renderers = *CEffectsManager::GetInstance().GetVideoDriver().getMaterialRendererManager();
    for (uint8_t type = 0; type < video::EMT_COUNT; ++type)
    {
        if (core::equalsNoCase(name, video::getBuiltInMaterialTypeNames()[type]))
            return renderers.createBuiltInMaterial(static_cast<video::E_MATERIAL_TYPE>(type));
    }
    return nullptr;
}

void ReadEmission(CBinaryStream& stream, EmitterSettings& settings)
{
    settings.worldSpace = ReadFlag(stream);
    stream.Read(settings.velocity);
    settings.speedVariation = ReadUnsigned(stream);
    settings.rateMin = ReadUnsigned(stream);
    settings.rateMax = ReadUnsigned(stream);
    stream.Read(settings.durationMin, settings.durationMax, settings.restartDelayMin, settings.restartDelayMax,
                settings.startDelay);
    // The record holds Y before X; sorting these would exchange two spreads.
    stream.Read(settings.spreadY, settings.spreadX, settings.spreadZ);
    settings.interpolateSpawn = ReadFlag(stream);
}

void ReadAppearance(CBinaryStream& stream, EmitterSettings& settings)
{
    settings.useVisibilityHook = ReadFlag(stream);
    // The kind takes a single byte in the stream, unlike the integers around it.
    settings.particleKind = static_cast<ParticleKind>(stream.ReadByte());
    stream.Read(settings.alignmentMode, settings.size.X, settings.size.Y, settings.orientationAngles,
                settings.sizeVariation);
    // Each colour is one packed integer, with alpha, red, green and blue in that order from the
    // highest byte.
    settings.colourA = SColor::fromARGB(ReadUnsigned(stream));
    settings.colourB = SColor::fromARGB(ReadUnsigned(stream));
    settings.lifeMin = ReadUnsigned(stream);
    settings.lifeMax = ReadUnsigned(stream);
    stream.Read(settings.angleMin, settings.angleMax);
}

void SetRectangleFromOrigin(TextureLayer& layer, float width, float height)
{
    layer[kLayerLeft] = layer[kLayerTop] = 0.0f;
    layer[kLayerRight] = width;
    layer[kLayerBottom] = height;
}

/// False when there are more than an emitter can have.
bool ReadLayers(CBinaryStream& stream, uint32_t version, EmitterSettings& settings)
{
    if (version >= kVersionAtlas)
        stream.Read(settings.atlasEnabled, settings.atlasColumns, settings.atlasRows, settings.atlasCycleMs);
    // Records older than the layer count hold exactly one layer, without a number before it.
    const int count = version >= kVersionLayerCount ? stream.ReadInt() : 1;
    if (count > std::ssize(settings.layers))
        return false;

    // A negative count is kept as it is, but the loop below then reads no layers, and EmitForward
    // raises it to 1 before dividing by it.
    settings.layerCount = count;
    // An atlas of 4 columns and 2 rows gives cells of 0.25 by 0.5. A count of 0 is treated as 1,
    // which avoids a division by zero.
    const auto cellSize = [](uint8_t cells) { return 1.0f / std::max<float>(cells, 1.0f); };
    for (TextureLayer& layer : std::span(settings.layers).first(static_cast<size_t>(std::max(count, 0))))
    {
        // The stored rectangle is read even when it is replaced next, to bring the stream to the
        // following layer.
        stream.Read(layer);
        if (settings.atlasEnabled)
            SetRectangleFromOrigin(layer, cellSize(settings.atlasColumns), cellSize(settings.atlasRows));
        else if (settings.renderTargetMask != 0)
            SetRectangleFromOrigin(layer, 1.0f, 1.0f);
    }
    return true;
}

void ReadSounds(CBinaryStream& stream, std::vector<EISound>& sounds)
{
    // The count comes from the stream, so the loop also ends when a read fails instead of adding
    // empty sounds up to a damaged count.
    for (int left = stream.ReadInt(); left > 0 && !stream.HasFailed(); --left)
    {
        EISound& sound = sounds.emplace_back();
        stream.Read(sound.name, sound.valueA, sound.valueB, sound.valueC, sound.flag);
    }
}

// A flag precedes the curve, and without it no curve data follows. The reset lets a second load
// drop a curve that the new record lacks.
template <class Curve>
void ReadOptionalCurve(CBinaryStream& stream, std::optional<Curve>& curve)
{
    curve.reset();
    if (ReadFlag(stream))
        curve.emplace().Load(stream);
}

}  // namespace

// An early false leaves the emitter partly filled. Reads are not checked one by one: a failed
// stream is reported at the end, and the loops on the way test for it themselves.
bool CEmitterInstance::Load(CBinaryStream& stream)
{
    const uint32_t version = CEffectsManager::GetInstance().GetVersion();

    setName(ReadText(stream));
    LoadMaterial(stream);
    // LoadMaterial leaves the present material when it finds no other, so the one from
    // InitRenderResources lets the load go on.
    if (!m_material)
        return false;
    LoadTechnique(stream, version);
    LoadMaterialParameters(stream, version);

    // The zone's data follows its kind. Without a zone to read it the rest of the record cannot be
    // reached, so loading ends.
    m_zone = CreateZone(static_cast<ZoneKind>(stream.ReadInt()));
    if (!m_zone)
        return false;
    m_zone->Load(stream);
    LoadAttachedScene(stream, version);

    ReadEmission(stream, m_settings);
    ReadAppearance(stream, m_settings);
    if (!ReadLayers(stream, version, m_settings))
        return false;
    m_settings.screenSpaceData = ReadFlag(stream);
    setRenderingLayer(stream.ReadInt());
    stream.Read(m_settings.userTag);
    if (version >= kVersionSounds)
        ReadSounds(stream, m_settings.sounds);

    // Comes after ReadEmission, so that the new cycle starts with this record's durations and
    // delays.
    ResetTiming();
    // This is the number alive at the highest rate and the longest life: 50 per second living 2000
    // ms make 100. The division rounds down.
    m_particles.SetRequestedCapacity(m_settings.rateMax * m_settings.lifeMax / static_cast<uint32_t>(kMsPerSecond));

    ReadOptionalCurve(stream, m_settings.colourCurve);
    ReadOptionalCurve(stream, m_settings.sizeCurve);
    ReadOptionalCurve(stream, m_settings.velocityCurve);
    LoadAffectors(stream);
    // The substitute for older records depends on worldSpace, which ReadEmission must have set by
    // now.
    if (version >= kVersionFollowCurve)
        m_settings.followCurve.Load(stream);
    else
        m_settings.followCurve = CScalarCurveSet(m_settings.worldSpace ? 0.0f : 1.0f);
    return !stream.HasFailed();
}

// An empty file name selects a built-in material. Both strings are read before the choice, so the
// stream ends at the same field either way.
void CEmitterInstance::LoadMaterial(CBinaryStream& stream)
{
    stream.Read(m_settings.materialFile);
    const std::string& file = m_settings.materialFile;
    const std::string name = ReadText(stream);
    if (MaterialPtr material = file.empty() ? CreateBuiltInMaterial(name) : CreateFileMaterial(file, name))
        setMaterial(std::move(material));
}

// Newer records name the technique, older ones store its index, and the oldest have no field and
// get 0. The result is kept in the settings because DrawParticles sets it again for every draw.
void CEmitterInstance::LoadTechnique(CBinaryStream& stream, uint32_t version)
{
    if (version >= kVersionTechniqueName)
        m_settings.technique = m_material->getRenderer()->getTechniqueID(std::string_view(ReadText(stream)));
    else
        m_settings.technique = version >= kVersionTechniqueIndex ? static_cast<uint8_t>(stream.ReadInt()) : 0;
    m_material->setTechnique(m_settings.technique);
}

void CEmitterInstance::LoadMaterialParameters(CBinaryStream& stream, uint32_t version)
{
    // Older records hold a single texture name in place of the parameter list.
    if (version < kVersionMaterialParameters)
    {
        m_material->setTexture(GetTexture(ReadText(stream)));
        return;
    }

    const io::IFileSystem& fileSystem = CEffectsManager::GetInstance().GetFileSystem();
    const int count = stream.ReadInt();
    m_settings.renderTargetMask = ReadUnsigned(stream);
    for (int i = 0; i < count && !stream.HasFailed(); ++i)
    {
        const uint16_t id = m_material->getParameterID(ReadText(stream));
        const int kind = stream.ReadInt();
        const int valueType = stream.ReadInt();
        if (kind == kTextureParameter)
        {
            // The path is in the record even for a parameter that shows the scene, so it must be
            // read before the choice.
            const std::string path = ReadText(stream);
            // The bit is chosen by the place in the list: a mask of 5 marks parameters 0 and 2.
            // The range is tested first because shifting a 32-bit value by 32 or more is
            // undefined.
            const bool showsScene = i < kRenderTargetMaskBits && (m_settings.renderTargetMask >> i & 1);
            m_material->setParameter(id,
                                     GetTexture(showsScene ? kSceneRenderTarget : fileSystem.getAbsolutePath(path)));
        }
        else if (valueType == kFloatValue)
        {
            m_material->setParameter(id, stream.ReadFloat());
        }
        else if (const int value = stream.ReadInt(); valueType == kIntegerValue)
        {
            // The condition has already taken the integer from the stream, so a value of another
            // type is passed over without upsetting the next parameter.
            m_material->setParameter(id, value);
        }
    }
}

void CEmitterInstance::LoadAttachedScene(CBinaryStream& stream, uint32_t version)
{
    // Records from before this field get an empty name, and so no scene.
    m_settings.attachedSceneFile = version >= kVersionAttachedScene ? ReadText(stream) : "";
    if (!m_settings.attachedSceneFile.empty())
        AttachScene(CEffectsManager::GetInstance().LoadScene(m_settings.attachedSceneFile));
}

void CEmitterInstance::LoadAffectors(CBinaryStream& stream)
{
    // A second load replaces the affectors instead of adding to them.
    m_affectors.clear();
    for (int left = stream.ReadInt(); left > 0 && !stream.HasFailed(); --left)
    {
        if (AffectorPtr affector = CreateAffector(static_cast<AffectorKind>(stream.ReadInt())))
        {
            affector->Load(stream);
            AddAffector(std::move(affector));
        }
    }
}

}  // namespace spark
