#pragma once

#include "Data/Components/SceneComponents.h"
#include "Data/Objects/IComponent.h"

#include <memory>
#include <string>

class RaceCar;

/// A parked car that a scene's object file places as decoration: the full race car of the template whose model the
/// data names, standing still at the object's place.
class CarMeshComponent : public RuntimeComponent<CComponentCarMesh>
{
public:
    explicit CarMeshComponent(GameObject& owner);
    ~CarMeshComponent() override;

    /// Builds the car; nothing without data, with an empty name or a name that no car has.
    void Init() override;

    /// The id of the car whose model name, or race-mod model name, the file name is, whatever its letter case, its
    /// "_hires" or "_fullres" part and what follows, or its ".bdae" ending; -1 for none. `isRaceMod` tells which of
    /// the two names matched.
    static int FindCarByModelName(const std::string& fileName, bool& isRaceMod);

    /// Null until `Init` built it.
    RaceCar* GetCar() const { return m_car.get(); }

private:
    std::unique_ptr<RaceCar> m_car;
};
