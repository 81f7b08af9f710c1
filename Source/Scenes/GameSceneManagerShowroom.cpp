/*
 * Draws two off-screen pictures of the dealer's car: its mirror image, which the floor material
 * samples, and the specular picture, after which the glow effect runs. DrawShowroomPasses looks up
 * the car and its mirror node, sets the camera for each requested pass, and draws or clears the
 * target. Both draw methods work through the manager's shared render lists: culling fills them,
 * then they are sorted and drawn between the target's Begin and End.
 */
#include "Scenes/GameSceneManager.h"

#include "Render/Car/RaceCar.h"
#include "Render/PostEffects/PostEffects.h"
#include "Render/Targets/RenderTargetSet.h"
#include "Render/Targets/TextureRenderTarget.h"
#include "Scenes/MenuScene.h"
#include "Scenes/SceneServices.h"
#include "ombrel/scene/culling/CSceneGraphCuller.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/IVideoDriver.h"

using namespace ombrel;

namespace
{

/// Both null on every scene but the menu scene's showroom.
void FindShowroomCars(RaceCar*& car, scene::SceneNodePtr& mirror)
{
    // The cast gives null for a missing scene as well as for one of another kind. On the menu
    // scene itself the car is still null while the dealer shows none.
    const auto* menu = dynamic_cast<const MenuScene*>(SceneServices::Get().GetCurrentScene());
    car = menu ? menu->GetSecondShowroomCar() : nullptr;
    mirror = menu ? menu->GetSecondCarMirror() : nullptr;
}

}  // namespace

bool GameSceneManager::IsSecondShowroomShown()
{
    // This looks at the current state's showroom row, not at the car, so the passes below still
    // have to check for a null car.
    return MenuScene::IsSecondShowroomMode();
}

void GameSceneManager::DrawShowroomPasses(bool carMirror, bool specular, const core::vector3df& eye,
                                          const core::vector3df& target, float fov, const core::vector3df& up)
{
    RaceCar* car = nullptr;
    scene::SceneNodePtr mirror;
    FindShowroomCars(car, mirror);
    RenderTargetSet& targets = RenderTargetSet::GetInstance();
    if (carMirror)
    {
        m_currentPass = static_cast<int>(ScenePass::RenderTexture);
        SetupPassCamera(eye, target, fov, up);
        video::TexturePtr texture;
        targets.GetCarMirrorTarget().GetTexture(texture);
        if (texture)
        {
            // Clearing keeps an earlier car's picture from staying on the floor once the car or
            // its mirror node is gone.
            if (car && mirror)
                DrawCarMirrorPass(*mirror);
            else
                ClearTarget(targets.GetCarMirrorTarget());
        }
    }
    if (specular)
    {
        m_currentPass = static_cast<int>(ScenePass::RenderTexture);
        SetupPassCamera(eye, target, fov, up);
        if (!car)
            ClearTarget(targets.GetSpecularTarget());
        else if (mirror)
        {
            // Only the body glows: the parts and the mirror image stay out of the picture.
            car->SetPartsVisibility(RaceCar::PartsMode::BodyPanelsOnly);
            mirror->setVisible(false);
            DrawSpecularPass(targets.GetSpecularTarget(), true);
            if (PostEffects* effects = SceneServices::Get().GetPostEffects())
                effects->RenderGlowPass(PostEffects::k_effectSpecularGlow);
            // The parts come back only after the glow pass, so that it too runs while the car is
            // reduced to its body panels.
            car->SetPartsVisibility(RaceCar::PartsMode::Normal);
            mirror->setVisible(true);
        }
    }
}

void GameSceneManager::DrawCarMirrorPass(scene::ISceneNode& mirror)
{
    TextureRenderTarget& target = RenderTargetSet::GetInstance().GetCarMirrorTarget();
    video::IVideoDriver& driver = *getVideoDriver();
    // Leaving before Begin means that no End is owed and the node's visibility is untouched.
    if (!target.IsCreated())
        return;
    target.Begin(driver);
    ClearToTransparent(driver, video::ECF_COLOR | video::ECF_DEPTH);
    ClearRenderLists();
    drawList(scene::ERL_BEFORE_CAMERA, m_lists.beforeCamera, E_DRAW_MODE::Clear);
    TakeDepthRange(2);

    // Hidden, the model's parts have followed none of its moves: they all catch up before they are culled.
    mirror.setVisible(true);
    mirror.updateWorldTransform(true);
    RunCullers(m_objectCuller ? m_objectCuller : boost::intrusive_ptr<scene::ICuller>(m_defaultCuller), mirror);
    // The lists are already filled, so hiding the node here does not take it out of the draws
    // below.
    mirror.setVisible(false);

    // The mirror model is scaled through the floor, which turns its faces inside out: its front faces wind the other
    // way from those of everything else drawn into a target.
    SortRenderLists();
    driver.setMirroredWinding(true);
    DrawOpaqueLists();
    drawList(scene::ERL_TRANSPARENT, m_lists.transparent, E_DRAW_MODE::Clear);
    // The winding is driver state that outlasts this target: left on, it would turn the faces of
    // whatever is drawn next.
    driver.setMirroredWinding(false);
    target.End(driver);
}

void GameSceneManager::DrawSpecularPass(TextureRenderTarget& target, bool withCars)
{
    video::IVideoDriver& driver = *getVideoDriver();
    if (!target.IsCreated())
        return;
    target.Begin(driver);
    ClearToTransparent(driver, video::ECF_COLOR | video::ECF_DEPTH);
    drawList(scene::ERL_BEFORE_CAMERA, m_lists.beforeCamera, E_DRAW_MODE::Clear);
    CullReflectionGrid(2);
    if (withCars)
    {
        TakeDepthRange(1);
        if (BaseScene* scene = SceneServices::Get().GetCurrentScene())
            scene->SetPlayerCarHidden(true);
        // The player's car is hidden before this call because culling decides what enters the
        // lists; hiding it later would come too late for this picture.
        RunCullers(m_objectCuller ? m_objectCuller : boost::intrusive_ptr<scene::ICuller>(m_defaultCuller),
                   *m_objectLayer);
    }
    SortRenderLists();
    TakeDepthRange(2);
    drawList(scene::ERL_TRANSPARENT, m_lists.transparent, E_DRAW_MODE::Clear);
    if (withCars)
        drawList(scene::ERL_SOLID, m_lists.solid, E_DRAW_MODE::Clear);
    // Without cars the solid list is not drawn, so anything left in it is dropped here rather than
    // carried into the next pass.
    ClearRenderLists();
    target.End(driver);
}
