/*
 * Answers questions about a car's materials and changes them in place. Mesh-wide setters go
 * through ForEachMaterial, which skips a missing node, mesh or material. Most changes stay in the
 * material's own values, but culling belongs to the effect, so DrawBothFaces replaces the material
 * in the mesh. The interior shadow also keeps its last written state here, shared by every caller.
 */
#include "Render/Car/CarMaterialAccess.h"

#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "ombrel/video/texture/ITexture.h"

namespace car_materials
{

using namespace ombrel;

bool IsReflective(const video::CMaterial& material)
{
    return material.getRenderer() && material.getRenderer()->getName().find('R') != std::string::npos;
}

bool IsStandardEffect(const video::CMaterial& material)
{
    return material.getRenderer() && material.getRenderer()->getName().find("sph2-standard-fx") != std::string::npos;
}

bool IsBlended(const video::CMaterial& material)
{
    return material.getPass(0).renderState.blend;
}

bool SetTechnique(video::CMaterial& material, uint8_t technique)
{
    // The renderer is used unchecked, so the material must have one; the range test comes first so
    // that setTechnique gets only existing numbers.
    return technique < material.getRenderer()->getTechniqueCount() && material.setTechnique(technique);
}

void DrawBothFaces(const scene::IMeshSceneNode* node)
{
    const auto mesh = node ? node->getMesh() : nullptr;
    for (uint32_t i = 0; mesh && i < mesh->getMeshBufferCount(); ++i)
    {
        const auto material = mesh->getMaterial(i);
        if (!material)
            continue;
        const boost::intrusive_ptr<video::CMaterialRenderer>& effect = material->getRenderer();
        const uint8_t technique = material->getTechnique();
        bool culls = false;
        // One culling pass is enough to need the copy; a technique that culls nowhere keeps its
        // material and effect.
        for (unsigned pass = 0; pass < effect->getPassCount(technique); ++pass)
            culls = culls || effect->getRenderState(technique, pass).cull;
        video::IVideoDriver* driver = effect->getDriver();
        if (!culls || !driver)
            continue;

        const auto bothFaces = driver->getMaterialRendererManager()->createRendererCopy(
            effect, effect->getName() + " two-sided", [](uint8_t, auto& state) { state.cull = false; });
        const auto copy = video::CMaterial::allocate(bothFaces, material->getName().c_str());
        if (!copy)
            continue;
        // Parameters are copied by index, which works because the copied effect has the same
        // parameters in the same order.
        for (uint16_t parameter = 0; parameter < material->getParameterCount(); ++parameter)
            video::copyParameterValue(*copy, parameter, *material, parameter);
        copy->setTechnique(material->getRequestedTechnique());
        copy->setTechniqueMapSlot(material->getTechniqueMapSlot());
        // The mesh now holds the copy, so a pointer to the old material taken earlier no longer
        // changes what this mesh draws. The attribute map is passed on unchanged.
        mesh->setMaterial(i, copy, mesh->getMaterialVertexAttributeMap(i));
    }
}

namespace
{

constexpr int kShadowSteps = 64;
constexpr int kStepsPerCell = 4;
constexpr int kCellsPerRow = 4;
constexpr float kCellSize = 0.25f;

// What the interior shadow last wrote, for every car: all cockpits share the one shown.
int lastShadowStep = 1000;
// Both starting values lie outside the real ranges, so the first call writes everything.
float lastShadowFraction = 2.0f;

// Four steps share a cell and four cells make a row: step 21 is in cell 5, column 1 of row 1, with
// its origin at (0.25, 0.25).
core::vector2df CellOrigin(int step)
{
    const int cell = step / kStepsPerCell;
    return {static_cast<float>(cell % kCellsPerRow) * kCellSize, static_cast<float>(cell / kCellsPerRow) * kCellSize};
}

}  // namespace

void SetMeshLightingZoneFactor(const scene::IMeshSceneNode* mesh, const core::vector3df& factor)
{
    ForEachMaterial(mesh, [&](video::CMaterial& material) { SetParameter(material, "LightingZoneFactor", factor); });
}

void SetMeshInteriorShadow(const scene::IMeshSceneNode* mesh, int step, float fraction, bool remember)
{
    if (step == lastShadowStep && fraction == lastShadowFraction)
        return;
    // Step 63 is followed by step 0, so the blend runs on across the end of the cycle.
    const int next = (step + 1) % kShadowSteps;
    const core::vector2df cell = CellOrigin(step);
    const core::vector2df nextCell = CellOrigin(next);
    ForEachMaterial(mesh, [&](video::CMaterial& material) {
        if (step != lastShadowStep)
        {
            SetParameter(material, "InteriorShadowUV", core::vector4d<float>(cell.X, cell.Y, nextCell.X, nextCell.Y));
            // The slot is the step's place within its cell. Step 23 uses slot 3 of cell 5, and its
            // next step, 24, uses slot 0 of cell 6, which is why both cells are passed.
            SetMaterialParameterInt(&material, "InteriorShadowUVslot1", step % kStepsPerCell);
            SetMaterialParameterInt(&material, "InteriorShadowUVslot2", next % kStepsPerCell);
        }
        if (fraction != lastShadowFraction)
            SetParameter(material, "InteriorShadowUVfactor", fraction);
    });
    // When several meshes take the same shadow, only the last call should remember; otherwise the
    // early return would skip the meshes after it.
    if (remember)
    {
        lastShadowStep = step;
        lastShadowFraction = fraction;
    }
}

video::TexturePtr GetTextureParameter(const video::CMaterial& material, std::string_view name)
{
    video::ITexture* texture = nullptr;
    const uint16_t id = material.getParameterID(name);
    // Null covers both an unknown name and a parameter that cannot be read as a texture.
    if (id == core::kInvalidId || !material.getParameter(id, 0, texture))
        return nullptr;
    return texture;
}

}  // namespace car_materials
