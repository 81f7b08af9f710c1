/*
 * Polls the owner's surroundings and state at each update and tells the recipients what it finds.
 * Nothing is remembered between updates, so a lasting condition is reported again every time.
 */
#include "Race/AI/EventSensors.h"

#include "Race/Cars/RaceCarBase.h"
#include "Race/RaceServices.h"

void ProximitySensor::Update(int /*dtMs*/)
{
    if (m_recipients.empty())
        return;

    const auto racers = RaceServices::Get().GetRacers();
    const int count = static_cast<int>(racers.size());
    // Starting at 1 leaves out the owner. In a field of four, an owner in second place looks at
    // places 1, 4 and 3, in that order.
    for (int placesAhead = 1; placesAhead < count; ++placesAhead)
    {
        // Past the leader come the last places.
        const int place = m_owner->GetPlace() - placesAhead;
        const auto racer = std::ranges::find(racers, place > 0 ? place : place + count, &RaceCarBase::GetPlace);
        if (racer != racers.end() && Report(**racer))
            return;
    }

    // Reached only if no racer was near enough for any recipient. When one recipient's distance is
    // met, those with a smaller distance may hear neither call.
    for (ProximityEventReceiver* recipient : m_recipients)
        recipient->OnNoRacerNear();
}

bool ProximitySensor::Report(const RaceCarBase& racer) const
{
    const float gap = m_owner->GetGapTo(&racer, GapMode::WithinLap);
    bool reported = false;
    for (ProximityEventReceiver* recipient : m_recipients)
    {
        if (gap < recipient->GetProximityDistance())
        {
            // Each recipient is held to its own distance, and a single taker is enough to end the
            // search.
            recipient->OnRacerNear(racer);
            reported = true;
        }
    }
    return reported;
}

void CarSlideSensor::Update(int /*dtMs*/)
{
    for (CarSlideEventReceiver* recipient : m_recipients)
    {
        if (m_owner->HasFlag(CarFlag::Sliding))
            recipient->OnSliding();
        else
            recipient->OnNotSliding();
    }
}

void CollisionSensor::Update(int /*dtMs*/)
{
    // There is no call for the end of a contact; recipients just stop hearing.
    const uint32_t flags = m_owner->GetState().contact.flags;
    if (flags == 0)
        return;
    for (CollisionEventReceiver* recipient : m_recipients)
        recipient->OnCollision(flags);
}
