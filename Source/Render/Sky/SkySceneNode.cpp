/*
 * Loads a sky model and draws its meshes from a single node, switching the sky material between
 * its own technique and the weather one. Registration sets the technique and queues this node with
 * a draw value; renderInternal acts on those two values and hands the drawing to each visible
 * part. The constructor announces the node to RenderServices and the destructor withdraws it.
 */
#include "Render/Sky/SkySceneNode.h"

#include "App/Core/Log.h"
#include "Data/CCustomColladaFactory.h"
#include "GameOptions/GameOptions.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/Nodes/RenderServices.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"

#include <optional>

using namespace ombrel;

SkySceneNode::SkySceneNode(const std::string& modelFile) : ISceneNode(-1)
{
    RenderServices& services = RenderServices::Get();
    {
        const auto highDefinition =
            g_customColladaFactory.isHighDefinition.scope(GameOptions::GetBoolValue("use_skybox_hd_texture", true));
        // The painted sky is magnified across the screen and shrunk only upright near the horizon, by half at most:
        // without mip levels it looks the same, and a software renderer fills it in half the time.
        std::optional<video::CScopedDriverOption> noMipmaps;
        // The option has to hold until LoadSceneObject has returned, so it lives in an optional
        // outside the if; without a driver it stays empty.
        if (video::IVideoDriver* driver = services.GetVideoDriver())
            noMipmaps.emplace(*driver, video::EDO_CREATE_MIPMAPS, false);
        m_model = services.LoadSceneObject(*this, modelFile);
    }

    // Each call replaces the previous result, so the last part with a mesh decides. A null mesh
    // leaves no material and base technique 0.
    const auto takeMaterial = [this](scene::ISceneNode* mesh) {
        m_material = mesh ? mesh->getMaterial(0) : nullptr;
        m_baseTechnique = m_material ? m_material->getRequestedTechnique() : 0;
        m_weatherTechnique = kWeatherTechnique;
    };
    if (m_model)
    {
        takeMaterial(FindFirstMeshNode(m_model.get()));
        for (scene::ISceneNode* child : m_model->getChildren())
        {
            if (scene::ISceneNode* mesh = FindFirstMeshNode(child))
                takeMaterial(mesh);
            else
                child->remove();
        }
    }
    if (!m_material)
        LogError("%s: the sky model has no mesh to draw", modelFile.c_str());
    services.SetSkyNode(this);
    setAutomaticCulling(scene::ECT_OFF);
}

SkySceneNode::~SkySceneNode()
{
    RenderServices::Get().SetSkyNode(nullptr);
    setVisible(false);
    m_model = nullptr;
    m_material = nullptr;
}

void SkySceneNode::SetWeatherFactor(float factor)
{
    if (m_material)
        SetMaterialParameterFloat(m_material.get(), "weatherFactor", factor);
}

void SkySceneNode::ShowAllParts()
{
    if (m_model)
        for (scene::ISceneNode* child : m_model->getChildren())
            child->setVisible(true);
}

bool SkySceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    scene::CSceneManager* scene = getSceneManager();
    const bool weather = part == kWeatherRegistration;
    // The technique stays on the material after registration and renderInternal does not set it
    // again, so a view's draw depends on the registration that came last.
    if (m_material)
        m_material->setTechnique(weather ? m_weatherTechnique : m_baseTechnique);
    if (scene)
        scene->addToRenderList(*this, part, nullptr, weather ? kWeatherDrawValue : kDrawValue, scene::ERL_SKY_BOX);
    return false;
}

void SkySceneNode::renderInternal(int32_t value)
{
    // The value 4 marks a weather registration; the parts themselves are drawn with value 1 either
    // way, since the material already carries the technique.
    if ((value != kDrawValue && value != kWeatherDrawValue) || !m_model)
        return;
    for (scene::ISceneNode* child : m_model->getChildren())
    {
        // This node registers itself and not the model's nodes, so it brings their transforms up
        // to date just before drawing them.
        child->updateWorldTransform();
        scene::ISceneNode* mesh = FindFirstMeshNode(child);
        if (child->isEffectivelyVisible() && mesh)
            mesh->getRenderDelegate().renderInternal(kDrawValue);
    }
}
