#pragma once

#include <algorithm>
#include <vector>

class RaceCarBase;

/// Watches something about a car, once a frame.
class ISensor
{
public:
    virtual ~ISensor() = default;

    virtual void SetOwner(const RaceCarBase* owner) { m_owner = owner; }
    virtual void Update(int /*dtMs*/) {}

protected:
    const RaceCarBase* m_owner = nullptr;
};

/// A sensor that reports to recipients, each of which must be removed before it is destroyed.
template <class Receiver>
class Sensor : public ISensor
{
public:
    void AddRecipient(Receiver& recipient) { m_recipients.push_back(&recipient); }

    /// The last recipient takes its place.
    void RemoveRecipient(Receiver& recipient)
    {
        if (const auto found = std::ranges::find(m_recipients, &recipient); found != m_recipients.end())
        {
            *found = m_recipients.back();
            m_recipients.pop_back();
        }
    }

protected:
    std::vector<Receiver*> m_recipients;
};
