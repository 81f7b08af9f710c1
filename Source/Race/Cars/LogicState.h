#pragma once

#include "Race/Navigation/NavLine.h"

#include <array>

/// Where a car is on one navigation line, and how it would steer to follow it. Angles are positive to the right.
struct LineTracking
{
    int point = kNoNavPoint;         ///< The end of the chord along which the car is.
    ombrel::core::vector3df target;  ///< The place ahead to steer for.
    int targetPoint = 0;
    float steerAngle = 0.0f;  ///< From the car's heading to the target.
    float steerValue = 0.0f;  ///< The same after a computer driver's gains.
};

/// Everything of the race logic that a rewind takes back.
struct LogicState
{
    std::array<LineTracking, kNavLineCount> lines;
    int followedLine = kMainNavLine;
    int previousLine = -1;
    float lapDistanceLeft = 0.0f;  ///< m along the main line.
    float headingAngle = 0.0f;     ///< From the car's heading to the followed line's.
    bool headingOk = true;         ///< False when the car faces the wrong way.

    int lap = 0;                ///< 0 until the car first crosses the start line.
    int lastCompletedLap = -1;  ///< One less than the highest lap reached.
    int raceTimeMs = 0;
    int lapTimeMs = 0;
    int bestLapTimeMs = 0;  ///< 0 for none.

    float speedCap = 0.0f;         ///< km/h that the controller wants to cruise at.
    float aiSpeedLimit = 1000.0f;  ///< km/h; the race flow's bound on that.
    float steerInput = 0.0f;       ///< rad, positive to the left as for the physics.
    float lineOffset = 0.0f;       ///< m beside the line to steer for.
    float lineGain = 0.0f;         ///< How hard an assisted player is pulled back to that.
    float paceCorrection = 0.0f;   ///< Seconds behind a recorded run, -1 to 1.
};
