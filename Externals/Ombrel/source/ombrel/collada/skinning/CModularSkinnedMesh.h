#pragma once

#include "ombrel/collada/records/ModularSkinRecords.h"
#include "ombrel/collada/skinning/CModularSkinnedMeshBatchManager.h"
#include "ombrel/collada/skinning/PartMerging.h"

namespace ombrel::collada
{

/// A skinned figure that is put together from interchangeable skins, one for each category. Parts with equal materials
/// are merged, so that the figure takes few draws.
class CModularSkinnedMesh final : public ISkinnedMesh
{
public:
    static constexpr int kNoOption = -1;

    /// Each category starts with its default option. Without `mergeAllowed`, only parts that are skinned on the CPU
    /// are merged. Options are built with `root`, so they can be changed only while that lives.
    CModularSkinnedMesh(const CColladaDatabase& database, video::IVideoDriver& driver,
                        const SModularSkinInstance& record, CRootSceneNode& root, bool sharing,
                        const SBufferSettings& settings, bool mergeAllowed);
    ~CModularSkinnedMesh() override;

    /// The categories that the file describes. Texts beyond the counts are null.
    uint32_t getCategoryCount() const { return m_record.categories.size(); }
    const char* getCategoryName(uint32_t category) const;
    uint32_t getOptionCount(uint32_t category) const;
    /// An option goes by its URL, "#" included.
    const char* getOptionName(uint32_t category, int option) const;
    int findOption(uint32_t category, std::string_view url) const;

    int getCategoryOption(uint32_t category) const;
    /// An option that gives no skinned mesh leaves the category empty. Unless `rebuildNow`, the buffers follow at the
    /// next registration.
    void setCategoryOption(uint32_t category, int option, bool rebuildNow);
    void resizeCategories(uint32_t count, bool rebuildNow);
    /// A mesh of the option for the caller's own use; may be null.
    boost::intrusive_ptr<CSkinnedMesh> buildOption(uint32_t category, int option) const;
    /// The material that the category's first buffer is drawn with; null when it is empty.
    scene::MaterialPtr getCategoryMaterial(uint32_t category) const;

    /// A placeholder is a mesh buffer that any option with the material fits into. When a batch has given it a place,
    /// the category is skinned into that place. They take effect with `refreshPlaceholders`.
    void setCategoryPlaceholder(uint32_t category, const scene::MaterialPtr& material, scene::MeshBufferPtr buffer);
    void refreshPlaceholders();

    /// Updates the parts, and says whether any of them changed its technique.
    bool needsRebuild();

    E_MESH_TYPE getMeshType() const override { return E_MESH_TYPE::ModularSkinned; }
    const SGeometryData* getGeometryData() const override { return nullptr; }
    uint32_t getMeshBufferCount() const override { return static_cast<uint32_t>(m_buffers.size()); }
    scene::MeshBufferPtr getMeshBuffer(uint32_t index) const override;
    scene::MaterialPtr getMaterial(uint32_t index) const override;
    scene::AttributeMapPtr getMaterialVertexAttributeMap(uint32_t index) const override;
    void setMaterial(uint32_t index, const scene::MaterialPtr& material, const scene::AttributeMapPtr& map) override;

    void initProcessing(video::IVideoDriver& driver, bool sharing, const SBufferSettings& settings) override;
    /// Only a figure with a lasting output can be switched.
    void setProcessing(bool on) override;
    bool updateBuffer(uint32_t index) override;
    bool isBufferProcessedOnCPU(uint32_t index) const override;
    void onAnimate(float timeMs) override;
    void preRegister() override;
    PrepareResult prepareBuffer(E_PREPARE_STAGE stage, video::IVideoDriver& driver, uint32_t index) override;
    void finishBuffer(video::IVideoDriver& driver, uint32_t index) override;

private:
    using SModularBuffer = modularSkinnedMesh::SModularBuffer;
    using SPart = modularSkinnedMesh::SPart;
    using E_MERGE = modularSkinnedMesh::E_MERGE;

    struct SCategory
    {
        int option = kNoOption;
        boost::intrusive_ptr<CSkinnedMesh> mesh;
        std::vector<std::pair<scene::MaterialPtr, scene::MeshBufferPtr>> placeholders;
        scene::MeshBufferPtr placeholder;  ///< the one for the mesh's first material
    };

    core::aabbox3df computeBoundingBox() const override;
    bool hasLastingOutput() const override;

    const SMeshInstance* getOptionInstance(uint32_t category, int option) const;
    static void choosePlaceholder(SCategory& category);

    void rebuild();
    void addPart(const SPart& part);
    modularSkinnedMesh::SKey makeKey() const;
    void setUpBuffer(uint32_t index);
    PrepareResult prepareSoftwareBuffer(E_PREPARE_STAGE stage, video::IVideoDriver& driver,
                                        const SModularBuffer& buffer);

    const SModularSkinInstance& m_record;
    video::IVideoDriver& m_driver;
    CRootSceneNode& m_root;
    std::unique_ptr<CColladaFactory> m_optionFactory;
    std::vector<SCategory> m_categories;
    std::vector<SModularBuffer> m_buffers;
    std::shared_ptr<const modularSkinnedMesh::SharedBuffers> m_sharedBuffers;
    SBufferSettings m_settings;
    bool m_isSharing = false;
    bool m_isMergeAllowed = false;
    bool m_isRebuildDue = true;
};

}  // namespace ombrel::collada
