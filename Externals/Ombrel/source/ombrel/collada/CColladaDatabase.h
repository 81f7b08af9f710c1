#pragma once

#include "ombrel/collada/BuildFlags.h"
#include "ombrel/collada/ColladaTypes.h"
#include "ombrel/collada/records/SRootRecord.h"
#include "ombrel/collada/resource/CResFile.h"

namespace ombrel::collada
{

/// The libraries that `CColladaDatabase::findEntry` searches, in this order.
enum E_LIBRARY_KIND : uint32_t
{
    ELK_ANIMATIONS = 0x01,
    ELK_ANIMATION_CLIPS = 0x02,
    ELK_IMAGES = 0x04,
    ELK_EFFECTS = 0x08,
    ELK_MATERIALS = 0x10,
    ELK_GEOMETRIES = 0x20,
    ELK_CONTROLLERS = 0x40,
    ELK_VISUAL_SCENES = 0x80
};

/// A cheap handle on a scene file, with the factory that turns its records into objects.
///
///     const auto car = CColladaDatabase::constructScene(driver, "Car.bdae", 0, &factory);
///     const auto renderer = CColladaDatabase("Effects.bdae").constructEffect(driver, "Trail");
///
/// The file leaves the cache with its last database; records stay valid that long. A database whose file could not be
/// opened tests false and behaves as an empty file. Whatever cannot be found or built is null.
class CColladaDatabase
{
public:
    CColladaDatabase();
    /// Without a factory the engine's own is used; any other must outlive the database and all built from it.
    explicit CColladaDatabase(const std::string& fileName, CColladaFactory* factory = nullptr);
    /// `flags` are E_BUILD_FLAG bits.
    CColladaDatabase(const std::string& fileName, uint32_t flags, CColladaFactory* factory);
    explicit CColladaDatabase(boost::intrusive_ptr<CResFile> file, CColladaFactory* factory = nullptr);
    CColladaDatabase(const CColladaDatabase&) = default;
    CColladaDatabase& operator=(CColladaDatabase other);
    ~CColladaDatabase();

    explicit operator bool() const { return m_file != nullptr; }
    const boost::intrusive_ptr<CResFile>& getResFile() const { return m_file; }
    CColladaFactory& getFactory() const { return *m_factory; }
    /// The canonical name; empty without a file.
    const std::string& getFileName() const;
    /// `name` in the directory of the file.
    std::string getPathBeside(std::string_view name) const;
    const SRootRecord& getRoot() const;
    const char* getVersion() const { return getRoot().version.c_str(); }

    // Records

    const SAnimation* findAnimation(std::string_view id) const { return getRoot().animations.find(id); }
    const SEffect* findEffect(std::string_view id) const { return getRoot().effects.find(id); }
    const SMaterial* findMaterial(std::string_view id) const { return getRoot().materials.find(id); }
    const SGeometry* findGeometry(std::string_view id) const { return getRoot().geometries.find(id); }
    const SController* findController(std::string_view id) const { return getRoot().controllers.find(id); }
    /// Searches the libraries of the E_LIBRARY_KIND bits in `kinds`, and on a hit leaves only that library's bit.
    const void* findEntry(std::string_view id, uint32_t& kinds) const;
    /// Searches the first visual scene, depth first.
    const SNode* findSceneNode(std::string_view id) const;
    /// The last segment that does not start after the time, or else the first.
    const SAnimationSegment* findAnimationSegment(int32_t timeMs) const;
    /// The other file stays loaded for as long as this one.
    const SMaterial* findExternalMaterial(const std::string& fileName, std::string_view id) const;

    const SAnimation* getAnimation(uint32_t index) const { return getRoot().animations.at(index); }
    const SAnimationClip* getAnimationClip(uint32_t index) const { return getRoot().animationClips.at(index); }
    const Table<SAnimationClip>& getAnimationClipTable() const { return getRoot().animationClips; }
    const SGeometry* getGeometry(uint32_t index) const { return getRoot().geometries.at(index); }
    const SParticleSystem* getParticleSystem(uint32_t index) const { return getRoot().particleSystems.at(index); }
    const char* getExternalSceneName(uint32_t index) const { return getRoot().externalScenes[index].c_str(); }
    const SNodeBinding* getNodeBinding(uint32_t index) const { return getRoot().nodeBindings.at(index); }
    const SVisualScene* getVisualScene(uint32_t index) const { return getRoot().visualScenes.at(index); }

    /// These follow an index or URL within whichever file the record lies in.
    static const SEffect* getEffect(const SMaterial& material);
    static const SImage* getImage(const SSurface& surface);
    static const SController* getCurveController(const SLodTreeInstance& instance);

    // Effects, materials and textures. Light parameters are bound only with a root node.

    /// An unknown effect is logged and gives the pink wireframe.
    boost::intrusive_ptr<video::CMaterialRenderer> constructEffect(video::IVideoDriver& driver, std::string_view id,
                                                                   CRootSceneNode* root = nullptr) const;
    boost::intrusive_ptr<video::CMaterialRenderer> constructEffect(video::IVideoDriver& driver, int index,
                                                                   CRootSceneNode* root = nullptr) const;
    boost::intrusive_ptr<video::CMaterialRenderer> constructEffect(video::IVideoDriver& driver, const SEffect* effect,
                                                                   CRootSceneNode* root = nullptr) const;
    boost::intrusive_ptr<video::CMaterial> constructMaterial(video::IVideoDriver& driver, const SMaterial& material,
                                                             CRootSceneNode* root = nullptr) const;
    boost::intrusive_ptr<video::ITexture> getTexture(video::IVideoDriver& driver, const SImage* image) const;
    /// One entry for each image. A texture stays registered only while somebody holds it.
    std::vector<boost::intrusive_ptr<video::ITexture>> loadTextures(video::IVideoDriver& driver) const;

    // Meshes and leaf nodes

    boost::intrusive_ptr<IMesh> constructGeometry(video::IVideoDriver& driver, std::string_view id) const;
    boost::intrusive_ptr<IMesh> constructGeometry(video::IVideoDriver& driver, const SGeometry* geometry) const;
    boost::intrusive_ptr<IMesh> constructGeometryFromFile(video::IVideoDriver& driver, const std::string& fileName,
                                                          const std::string& id, uint32_t flags = 0) const;
    /// A curve gives no mesh; it is left with the root node.
    boost::intrusive_ptr<IMesh> constructController(video::IVideoDriver& driver, std::string_view id,
                                                    CRootSceneNode& root) const;
    boost::intrusive_ptr<IMesh> constructController(video::IVideoDriver& driver, const SController* controller,
                                                    CRootSceneNode& root) const;
    /// These two also give the mesh its materials.
    boost::intrusive_ptr<IMesh> constructGeometryInstance(video::IVideoDriver& driver, const SMeshInstance& instance,
                                                          CRootSceneNode& root) const;
    boost::intrusive_ptr<IMesh> constructControllerInstance(video::IVideoDriver& driver, const SMeshInstance& instance,
                                                            CRootSceneNode& root) const;
    /// The selector of a curve controller, made once for each root node.
    boost::intrusive_ptr<scene::ILODSelector> getCurve(const SController& controller, CRootSceneNode& root) const;
    boost::intrusive_ptr<scene::ILODSelector> getCurveVariant(SLevelSelection selection, const SController& controller,
                                                              CRootSceneNode& root) const;

    boost::intrusive_ptr<scene::ISceneNode> constructLight(std::string_view id, CRootSceneNode& root) const;
    boost::intrusive_ptr<scene::ISceneNode> constructCamera(std::string_view id, CRootSceneNode& root) const;
    boost::intrusive_ptr<scene::ISceneNode> constructForceField(std::string_view id) const;
    boost::intrusive_ptr<scene::ISceneNode> constructScreenSprite(video::IVideoDriver& driver,
                                                                  const SScreenSpriteInstance& instance,
                                                                  CRootSceneNode& root) const;
    boost::intrusive_ptr<scene::ISceneNode> constructParticleSystem(video::IVideoDriver& driver,
                                                                    const SParticleSystemInstance& instance,
                                                                    CRootSceneNode& root) const;

    // Animation

    /// The components of a position count as one target, as do a rotation's forms and a texture transform's parts.
    const SAnimation* findAnimationByTarget(const SAnimationTarget& target) const;
    /// The value that the file itself gives a target; empty when it has none. A morph's weights are known only while
    /// a mesh of it exists.
    std::vector<std::byte> getTargetDefaultValue(const SAnimationTarget& target) const;

    boost::intrusive_ptr<CAnimationSet> constructAnimationSet(std::string_view id) const;
    /// Null when the file holds no animation.
    static boost::intrusive_ptr<ISceneNodeAnimator> constructAnimator(const std::string& fileName,
                                                                      CColladaFactory* factory = nullptr);
    /// Gives a node the animator that plays this file.
    void addAnimatorTo(scene::ISceneNode& node) const;

    // Scenes

    static boost::intrusive_ptr<CRootSceneNode> constructScene(video::IVideoDriver& driver, const std::string& fileName,
                                                               uint32_t flags, CColladaFactory* factory = nullptr);
    /// With EBUILD_DEFAULT.
    static boost::intrusive_ptr<CRootSceneNode> constructSceneFromFile(video::IVideoDriver& driver,
                                                                       const std::string& fileName,
                                                                       CColladaFactory* factory = nullptr);
    static boost::intrusive_ptr<CRootSceneNode> constructNodeFromFile(video::IVideoDriver& driver,
                                                                      const std::string& fileName,
                                                                      std::string_view nodeId,
                                                                      CColladaFactory* factory = nullptr);
    boost::intrusive_ptr<CRootSceneNode> constructScene(video::IVideoDriver& driver, uint32_t flags) const;
    /// One node and its descendants, under a root node of their own.
    boost::intrusive_ptr<CRootSceneNode> constructNodeScene(video::IVideoDriver& driver, const SNode* node) const;
    void constructVisualScene(video::IVideoDriver& driver, const SVisualScene* scene, CRootSceneNode& root) const;
    boost::intrusive_ptr<scene::ISceneNode> constructNode(video::IVideoDriver& driver, const SNode* node,
                                                          CRootSceneNode& root) const;

private:
    boost::intrusive_ptr<CResFile> m_file;
    CColladaFactory* m_factory = nullptr;
};

}  // namespace ombrel::collada
