/*
 * Turns the images, meshes and cameras of a scene file into engine objects, as the car or sky box
 * being loaded needs them. A texture goes from getTexture, which picks its key, through
 * ResolveTextureName, which lowers the name, sets the mip skip and puts in the car's colour, to
 * LoadVariant, which tries one file after another until one loads. The thread-scoped fields are
 * read during these calls, so they must be in place before the load begins. For meshes,
 * isSharingProcessBuffer and createMesh ask the same question, so a mesh that gets its own
 * vertices is also kept from being shared.
 */
#include "Data/CCustomColladaFactory.h"

#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/core/Text.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"

using namespace ombrel;
using namespace ombrel::collada;

ombrel::core::CThreadScoped<int> g_textureMipSkip(0);
CCustomColladaFactory g_customColladaFactory;

namespace
{

// Compared with a name already in lower case, so it must be lower case itself.
constexpr std::string_view kMenuOnlyTexture = "menu_sphere.tga";
constexpr std::string_view kFullResolutionMesh = "FullRes-mesh";
// Tried in this order, each in place of everything from the name's first dot: "door.tga" becomes
// "door.TGA", then "door.NOPVR.TGA".
constexpr const char* kFallbackSuffixes[] = {".TGA", ".NOPVR.TGA", ".PVRTC4.tga", ".PVRTC2.tga", ".NOMIPMAP.tga"};
constexpr SBufferSettings kGpuBufferSettings{.usage = video::E_BUFFER_USAGE::Static};

/// Where `part` first stands in the name; 0 also when it is absent, since a match at the very start does not count.
size_t FindInside(std::string_view name, std::string_view part)
{
    const size_t position = name.find(part);
    return position == std::string_view::npos ? 0 : position;
}

// Expects a name in lower case, as ResolveTextureName passes it.
bool IsDamageTexture(std::string_view name)
{
    return name.find("_damage.tga") != std::string_view::npos || name.find("_lightmap.tga") != std::string_view::npos;
}

// Puts the colour's number into the name of a body texture and returns other names as they are.
// With colour 3, both "car_body.tga" and "car_body_color_1.tga" become "car_body_color_3.tga".
std::string WithBodyColor(const std::string& name, int color)
{
    const size_t colored = FindInside(name, "_body_color_");
    const size_t position = colored ? colored : FindInside(name, "_body.");
    if (!position)
        return name;
    const size_t extension = name.find('.', colored ? 0 : position);
    // A coloured name without a dot leaves `extension` at npos; substr would throw on that, so it
    // is cut to the name's length and adds nothing.
    return name.substr(0, position) + "_body_color_" + std::to_string(color) +
           name.substr(std::min(extension, name.size()));
}

// Clones the first stream's buffer and points the whole set at that one copy, so the streams are
// taken to share a buffer. There must be at least one stream.
void GiveOwnVertices(video::CVertexStreams& streams)
{
    const auto copy = streams.getStreams().front().buffer->clone();
    copy->copyClientData();
    for (video::SVertexStream& stream : streams.getStreams())
        stream.buffer = copy;
    streams.updateFlags();
}

}  // namespace

video::TexturePtr CCustomColladaFactory::getTexture(const Database& database, Driver& driver, const SImage& image)
{
    return ResolveTextureName(driver, image.fileName.view(),
                              isTextureNamedByImageId(database, image) ? image.id.view() : std::string_view());
}

video::TexturePtr CCustomColladaFactory::ResolveTextureName(Driver& driver, std::string_view fileName,
                                                            std::string_view nameKey) const
{
    std::string name(fileName);
    core::makeLower(name);
    if (name == kMenuOnlyTexture && IsInRace())
        return nullptr;

    const int color = carColor.get();
    const bool isCarTexture = color != kNoCarColor;
    // Must live until the function returns, so that the load below sees this count. A texture that
    // is not a car's damage or lightmap texture keeps the count already in force.
    const auto mipSkip =
        g_textureMipSkip.scope(isCarTexture && IsDamageTexture(name) ? damageMipSkip : g_textureMipSkip.get());
    const video::TexturePtr texture = LoadVariant(driver, isCarTexture ? WithBodyColor(name, color) : name, nameKey);

    // The manager may already have handed the texture to the drawing thread, which reads its sampler when it binds.
    if (texture)
        video::runOnDrawingThread([texture] { texture->setMinFilter(video::E_TEXTURE_FILTER::LinearMipmapLinear); });
    return texture;
}

// Loading a race counts as being in it, so the menu's texture is refused from then on.
bool CCustomColladaFactory::IsInRace() const
{
    const std::string_view state = currentStateName ? currentStateName() : "";
    return state == "GS_Race_Load" || state == "GS_Race";
}

video::TexturePtr CCustomColladaFactory::LoadVariant(Driver& driver, const std::string& name,
                                                     std::string_view nameKey) const
{
    video::CTextureManager& textures = *driver.getTextureManager();
    // The first dot counts, so a mark goes before a double extension: "a.nopvr.tga" gives
    // "a_hd.nopvr.tga". A name without a dot has no place for a mark and is loaded as it stands.
    const size_t dot = FindInside(name, ".");
    if (!dot)
        return textures.getTexture(name, nameKey);

    // Few textures have a high-definition or a rain variant: a missing one is no error.
    const auto loadVariant = [&](const char* mark) {
        return textures.getTextureIfPresent(std::string(name).insert(dot, mark), nameKey);
    };
    video::TexturePtr texture = isHighDefinition.get() ? loadVariant("_hd") : nullptr;
    // Rain is asked about only when no "_hd" variant was found. The function is tested first
    // because calling an empty std::function throws.
    if (!texture && isRaining && isRaining())
        texture = loadVariant("_rain");
    if (!texture)
        texture = textures.getTexture(name, nameKey);
    // The last resort, once the plain name has failed too. These loads do not pass `nameKey`.
    for (const char* suffix : kFallbackSuffixes)
        if (!texture)
            texture = textures.getTexture(name.substr(0, dot) + suffix);
    return texture;
}

SBufferSettings CCustomColladaFactory::getMeshVertexBufferSettings(const Database&, const SGeometry&)
{
    return kGpuBufferSettings;
}

SBufferSettings CCustomColladaFactory::getMeshIndexBufferSettings(const Database&, const SGeometry&)
{
    return kGpuBufferSettings;
}

bool CCustomColladaFactory::NeedsOwnVertices(const SGeometry& geometry) const
{
    return isFullResolution.get() && core::equalsNoCase(geometry.id.view(), kFullResolutionMesh);
}

bool CCustomColladaFactory::isSharingProcessBuffer(const Database&, const SGeometry& geometry)
{
    // Shared mesh buffers would hand one car's copy to every car of the model.
    return !NeedsOwnVertices(geometry);
}

boost::intrusive_ptr<IMesh> CCustomColladaFactory::createMesh(const Database& database, Driver& driver,
                                                              const SGeometry& geometry)
{
    const auto mesh = CColladaFactory::createMesh(database, driver, geometry);
    // A null mesh is handed back as it is. Otherwise each of its mesh buffers gets a separate
    // clone.
    if (mesh && NeedsOwnVertices(geometry))
        for (uint32_t i = 0; i < mesh->getMeshBufferCount(); ++i)
            GiveOwnVertices(*mesh->getMeshBuffer(i)->getVertexStreams());
    return mesh;
}

boost::intrusive_ptr<CColladaCameraSceneNode> CCustomColladaFactory::createCamera(const Database& database,
                                                                                  const SCamera& camera)
{
    return makeCounted<CColladaCameraSceneNode>(database, camera);
}
