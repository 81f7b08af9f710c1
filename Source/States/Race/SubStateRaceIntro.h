#pragma once

#include "States/SubState.h"

#include <boost/shared_ptr.hpp>

class RaceCar;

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
    void StartCameraShots();

    boost::shared_ptr<RaceCar> m_introCar;  ///< the display copy; null outside the intro
    bool m_fadeStarted = false;             ///< the fade of the current shot has begun
};
