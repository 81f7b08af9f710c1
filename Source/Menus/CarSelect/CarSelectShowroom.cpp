/*
 * Answers the garage and dealer menus' questions about the 3D showroom by forwarding them to the
 * menu scene. One shared adapter is bound again to the current scene on each request, unless a
 * replacement is set. The adapter keeps a raw scene pointer, so callers fetch the showroom anew
 * instead of holding it across a scene change.
 */
#include "Menus/CarSelect/CarSelectShowroom.h"

#include "App/Game.h"
#include "Render/Car/RaceCar.h"
#include "Scenes/MenuScene.h"

#include <algorithm>

namespace
{

/// The menu scene's showroom: its turntable car and the dealer's car.
class MenuSceneShowroom final : public CarSelectShowroom
{
public:
    void Bind(MenuScene* scene) { m_scene = scene; }

    int32_t GetShowroomCarId() const override
    {
        const RaceCar* car = m_scene->GetShowroomCar();
        return car ? car->GetCarId() : -1;
    }
    int32_t GetShowroomPaint() const override
    {
        // Without a car the answer is 0, which is also a paint index; GetShowroomCarId tells the
        // two cases apart.
        const RaceCar* car = m_scene->GetShowroomCar();
        return car ? car->GetColourIndex() : 0;
    }
    void PreviewPaint(int32_t index) override
    {
        if (RaceCar* car = m_scene->GetShowroomCar())
            car->SetPaintColour(index);
    }
    void StorePaint(int32_t index) override
    {
        if (RaceCar* car = m_scene->GetShowroomCar())
            car->StorePaintColour(index);
    }
    void SetShowroomSoundEnabled(bool enabled) override
    {
        if (RaceCar* car = m_scene->GetShowroomCar())
            car->SetSoundEnabled(enabled);
    }
    float GetZoom() const override { return m_scene->GetZoom(); }
    void AddZoom(float delta) override
    {
        // The clamp works on the present zoom, but StepZoom is passed the distance from the
        // scene's target: zoom 0.9, target 0.95 and delta 0.2 clamp to 1.0 and pass 0.05.
        const float zoom = std::clamp(m_scene->GetZoom() + delta, kMinZoom, kMaxZoom);
        m_scene->StepZoom(zoom - m_scene->GetZoomTarget());
    }
    void SetSecondShowroomCar(int32_t carIndex, bool racemod) override
    {
        m_scene->SetSecondShowroomCar(carIndex, racemod);
    }
    int32_t GetSecondShowroomCarId() const override
    {
        const RaceCar* car = m_scene->GetSecondShowroomCar();
        return car ? car->GetCarId() : -1;
    }
    bool IsLoadingCar() const override { return m_scene->IsCarLoadPending(); }

private:
    MenuScene* m_scene = nullptr;
};

CarSelectShowroom* s_replacement = nullptr;
MenuSceneShowroom s_menuSceneShowroom;

}  // namespace

CarSelectShowroom* GetCarSelectShowroom()
{
    if (s_replacement)
        return s_replacement;
    auto* scene = g_game ? dynamic_cast<MenuScene*>(g_game->GetCurrentScene()) : nullptr;
    if (!scene)
        return nullptr;
    s_menuSceneShowroom.Bind(scene);
    return &s_menuSceneShowroom;
}

void SetCarSelectShowroom(CarSelectShowroom* showroom)
{
    // Only the pointer is kept, so the replacement must live until it is cleared with null.
    s_replacement = showroom;
}
