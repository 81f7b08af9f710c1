#pragma once

#include "States/SubState.h"

#include <boost/shared_ptr.hpp>

class RaceCar;
class RaceCarBase;

/// The cars stand hidden on the grid while a cinematic camera shows a display copy of the player's car, to the
/// track's music and a pre-race voice-over; a touch (or releasing Space) moves on to the start countdown.
class SubStateRaceIntro : public SubState
{
public:
    void Activate() override;
    void Enter() override;
    void Update(int dtMs) override;
    void OnTouch(int type, int x, int y, int pointer) override;
    void OnKey(int eventType, int keyCode) override;
    void Exit() override;

private:
    void PlayPreRaceVoiceOver();
    /// The display copy of the player's car stands where the player's car stands, hidden until its shots.
    void BuildIntroCar();
    void ShowIntroCar(bool shown);
    /// The copy is filmed in shots 0 and 2, the player's car in shot 1, and after the last shot every car.
    void ShowShotCars(int shot);
    static void SetHiddenForIntro(RaceCarBase& car, bool hidden);
    void StartCameraShots();
    /// The copy is heard while it is seen.
    void UpdateIntroCarSound(int dtMs);

    boost::shared_ptr<RaceCar> m_introCar;  ///< the display copy; null outside the intro
    bool m_fadeStarted = false;             ///< the fade of the current shot has begun
};
