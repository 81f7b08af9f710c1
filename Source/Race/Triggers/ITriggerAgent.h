#pragma once

#include "ombrel/core/vector3d.h"

class ITriggerShape;

/// The bits of an agent's event mask.
enum TriggerEvent : int
{
    TriggerEnter = 1,
    TriggerExit = 2,
    TriggerInside = 4,  ///< At every update for as long as the agent stays inside.
};

class ITriggerListener
{
public:
    virtual ~ITriggerListener() = default;

    virtual void OnEnter(ITriggerShape& shape) = 0;
    virtual void OnExit(ITriggerShape& shape) = 0;
    virtual void OnInside(ITriggerShape& shape) = 0;
};

/// A moving point that a trigger system tests against its shapes.
class ITriggerAgent
{
public:
    /// `eventMask` holds the `TriggerEvent`s that the agent wants.
    explicit ITriggerAgent(int eventMask) : m_eventMask(eventMask) {}
    virtual ~ITriggerAgent() = default;

    virtual const ombrel::core::vector3df& GetPosition() const = 0;

    int GetEventMask() const { return m_eventMask; }
    void SetListener(ITriggerListener* listener) { m_listener = listener; }
    ITriggerListener* GetListener() const { return m_listener; }

private:
    int m_eventMask = 0;
    ITriggerListener* m_listener = nullptr;
};
