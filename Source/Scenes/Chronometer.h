/*
 * Adds up elapsed milliseconds handed in by its caller; it never reads a clock.
 */
#pragma once

/// A stopwatch in milliseconds.
class Chronometer
{
public:
    virtual ~Chronometer() = default;

    virtual void Update(int dtMs) { m_timeMs += dtMs; }
    virtual int GetTime() const { return m_timeMs; }
    virtual void Reset() { m_timeMs = 0; }

private:
    int m_timeMs = 0;
};
