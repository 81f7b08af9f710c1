#pragma once

#include "ombrel/collada/CColladaFactory.h"
#include "ombrel/core/ThreadScoped.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <functional>

/// How many of a texture's largest mip levels are left out when it is loaded, as the loading thread sees it: the device
/// profile sets the shared count, and a car's load puts its own in place on the thread that loads it.
extern ombrel::core::CThreadScoped<int> g_textureMipSkip;

/// Builds the game's scene files: it picks the variant of each texture, puts meshes on the GPU and makes cameras that
/// follow their targets. Whoever loads a car or the sky box scopes the fields around the load, on the loading thread;
/// loads on other threads meanwhile keep the shared values.
class CCustomColladaFactory : public ombrel::collada::CColladaFactory
{
public:
    static constexpr int kNoCarColor = -1;

    /// Loads the variant of a texture that suits the fields and the situation; null when there is none.
    /// An empty `nameKey` registers it under its path.
    ombrel::video::TexturePtr ResolveTextureName(Driver& driver, std::string_view fileName,
                                                 std::string_view nameKey = {}) const;

    ombrel::video::TexturePtr getTexture(const Database& database, Driver& driver,
                                         const ombrel::collada::SImage& image) override;
    ombrel::collada::SBufferSettings getMeshVertexBufferSettings(const Database& database,
                                                                 const ombrel::collada::SGeometry& geometry) override;
    ombrel::collada::SBufferSettings getMeshIndexBufferSettings(const Database& database,
                                                                const ombrel::collada::SGeometry& geometry) override;
    bool isSharingProcessBuffer(const Database& database, const ombrel::collada::SGeometry& geometry) override;
    using CColladaFactory::isSharingProcessBuffer;
    Ptr<ombrel::collada::IMesh> createMesh(const Database& database, Driver& driver,
                                           const ombrel::collada::SGeometry& geometry) override;
    Ptr<ombrel::collada::CColladaCameraSceneNode> createCamera(const Database& database,
                                                               const ombrel::collada::SCamera& camera) override;

    /// The mesh "FullRes-mesh" gets vertices of its own, which damage may bend.
    ombrel::core::CThreadScoped<bool> isFullResolution{false};
    /// The number that goes into the names of body textures.
    ombrel::core::CThreadScoped<int> carColor{kNoCarColor};
    int damageMipSkip = 0;  ///< in place of g_textureMipSkip, for a car's damage and lightmap textures
    /// "_hd" variants come first.
    ombrel::core::CThreadScoped<bool> isHighDefinition{false};

    /// The game's situation, asked for each texture. The game sets both at start-up.
    std::function<std::string_view()> currentStateName;
    std::function<bool()> isRaining;

private:
    bool NeedsOwnVertices(const ombrel::collada::SGeometry& geometry) const;
    bool IsInRace() const;
    ombrel::video::TexturePtr LoadVariant(Driver& driver, const std::string& name, std::string_view nameKey) const;
};

extern CCustomColladaFactory g_customColladaFactory;
