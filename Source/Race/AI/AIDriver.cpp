/*
 * Drives one computer car by turning race standings into skill values and letting a goal tree act
 * on them. SetCar must come first, as it connects the car to the sensors, channels and goals;
 * OnRaceStart then picks the profile and base skills. Each Update refreshes the skills, then the
 * sensors, the goals and finally the channels. Most skills change only at a periodic retune, while
 * the speed skill is rebuilt in each frame.
 */
#include "Race/AI/AIDriver.h"

#include "Race/AI/OpponentTuning.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/RaceServices.h"

namespace
{

constexpr int kRetuneIntervalMs = 3000;
/// m from the player at which a skill has gained or lost its whole amplitude.
constexpr float kCatchUpRange = 50.0f;
/// By `RacePhase`: drivers tire.
constexpr float kPhaseBonus[] = {0.0f, -0.25f, -0.5f};

/// Skill per ms, for a car one place from the player.
constexpr float kGainBehindPlayer = 0.0005f;
// Half the gain, so a car ahead of the player loses its advantage more slowly than one behind
// builds it up.
constexpr float kLossAheadOfPlayer = 0.00025f;

constexpr float kLeastFactor = 0.5f;
constexpr float kMostPacedSpeed = 1.1f;
constexpr float kMostPacedPower = 1.6f;

int GetPlayerPlace()
{
    const RaceCarBase* player = RaceServices::Get().GetLocalRacer();
    return player ? player->GetPlace() : kNoPlace;
}

int GetRacerCount()
{
    return static_cast<int>(RaceServices::Get().GetRacers().size());
}

}  // namespace

void AIDriver::SetCar(RaceCarBase& car)
{
    m_car = &car;
    m_sensors.SetOwner(&car);
    m_channels.SetCar(car);
    m_rootGoal = CreateDefaultGoalTree();
    m_rootGoal->Init(*this, car);
    m_rootGoal->Activate();
}

void AIDriver::OnRaceStart()
{
    const int place = m_car->GetPlace();
    // Opponents are numbered as if the player were not there: with the player third, the cars in
    // places 2 and 4 choose as 2 and 3.
    m_profile.Choose(GetPlayerPlace() < place ? place - 1 : place, m_car->IsPlayer(),
                     RaceServices::Get().GetOpponentTuning());
    m_skill.base = m_profile.preset.base;
    m_skill.amplitude = m_profile.preset.amplitude;
    m_skill.accumulatedAdvantage = 0.0f;
    // Has to follow the preset, because it replaces the preset's base for the speed skill.
    if (!m_car->IsPlayer())
        TakeStrengthOf(m_car->GetGridSlot());
}

void AIDriver::Update(int dtMs)
{
    UpdateSkill(dtMs);
    m_sensors.Update(dtMs);
    m_rootGoal->Update(dtMs);
    m_channels.Update(dtMs);
}

void AIDriver::UpdateSkill(int dtMs)
{
    m_retuneTimerMs -= dtMs;
    if (m_retuneTimerMs <= 0)
    {
        // Adding the interval keeps the overshoot: 10 ms left and a 16 ms frame give 2994, not
        // 3000.
        m_retuneTimerMs += kRetuneIntervalMs;
        Retune(dtMs);
    }

    // Must follow Retune, since it sets the speed skill afresh from the base.
    ApplyRubberBand(dtMs);
    if (m_car->IsFollowingRecordedRun())
        FollowRecordedPace();
    else
        m_skill.outputs.power = m_skill.outputs.speed = m_skill.SpeedFactor(kLeastFactor, 1.0f);
}

void AIDriver::Retune(int dtMs)
{
    const int place = m_car->GetPlace();
    const bool isRankedOpponent = !m_car->IsPlayer() && place != kNoPlace;
    const float lead = m_car->GetGapToPlayer();

    if (isRankedOpponent)
        m_profile.AdjustForPlace(place, dtMs);
    m_profile.UpdateDistance(m_car->GetRaceProgress(), m_car->IsPlayer());
    m_profile.UpdateProximityBonus(lead);

    // A gap of -25 m gives 0.5, half the amplitude gained; 100 m ahead is clamped to -1, the whole
    // amplitude lost.
    const float catchUp = std::clamp(-lead / kCatchUpRange, -1.0f, 1.0f);
    const float shared =
        m_profile.proximityBonus + m_profile.placeAdjustment + kPhaseBonus[static_cast<int>(m_car->GetRacePhase())];
    for (size_t i = 0; i < kSkillCount; ++i)
        m_skill.skill[i] = m_skill.base[i] + m_skill.amplitude[i] * catchUp + shared + DrawSkillNoise();
    m_skill.skill[SkillSpeed] += m_skill.speedBonus;
    m_skill.ComputeOutputs();

    // The new base reaches the speed skill in this same frame, through ApplyRubberBand.
    if (isRankedOpponent)
        TakeStrengthOf(place);
}

void AIDriver::TakeStrengthOf(int position)
{
    const OpponentTuning& tuning = RaceServices::Get().GetOpponentTuning();
    // The cap keeps the base from exceeding kFull, however strong the tuning makes this position.
    m_skill.base[SkillSpeed] = AISkill::kFull * std::min(1.0f, tuning.GetStrength(position, GetRacerCount()));
    m_skill.speedBonus = tuning.aiSkillFactor;
}

void AIDriver::ApplyRubberBand(int dtMs)
{
    const OpponentTuning& tuning = RaceServices::Get().GetOpponentTuning();
    const auto racers = static_cast<float>(GetRacerCount());
    const int place = m_car->GetPlace();
    const int playerPlace = GetPlayerPlace();
    const float progress = m_car->GetRaceProgress();

    // Equal places are left out because the rate below divides by their difference.
    if (place != kNoPlace && place != playerPlace && racers > 0.0f)
    {
        const auto placesBehind = static_cast<float>(std::clamp(place - playerPlace, -kMaxRacers, kMaxRacers));
        // The cap shrinks as the race goes on: with 8 racers, 2 places apart at half distance, it
        // is 0.375 of catchUpLimit. It also cuts advantage already gained.
        const float limit = tuning.catchUpLimit * (1.0f - progress) * (racers - std::abs(placesBehind)) / racers;
        // The sign of placesBehind makes this a gain or a loss: two places behind adds 0.00025 per
        // ms, two places ahead takes 0.000125.
        const float rate = (placesBehind > 0.0f ? kGainBehindPlayer : kLossAheadOfPlayer) / placesBehind;
        m_skill.accumulatedAdvantage = std::min(m_skill.accumulatedAdvantage + static_cast<float>(dtMs) * rate, limit);
    }

    const auto isFree = [&](int anyPlace) { return anyPlace != kNoPlace && anyPlace <= tuning.freePlaces; };
    m_skill.skill[SkillSpeed] = m_skill.base[SkillSpeed];
    // When the car and the player both hold free places, the speed skill stays at its base.
    if (m_car->IsPlayer() || (isFree(place) && isFree(playerPlace)))
        return;

    // The field presses on while the player is ahead of the place that the difficulty expects, and less towards the
    // end.
    const float expectedPlace = std::min(racers, std::floor(tuning.difficultyLevel * 0.4f + 1.5f));
    // With 8 racers and difficulty 5 the expected place is 3: at half distance a leading player
    // gives 8/6 - 0.5, about 0.83, and one in last place about -0.33. Capping the expected place
    // at the racer count keeps the divisor at 1 or more.
    const float pressure =
        (racers + 1.0f - static_cast<float>(playerPlace)) / (racers + 1.0f - expectedPlace) - progress;
    m_skill.skill[SkillSpeed] += pressure * tuning.catchUpGain + m_skill.accumulatedAdvantage;
}

void AIDriver::FollowRecordedPace()
{
    const float secondsBehind = m_car->GetPaceCorrection();
    const bool isBehind = secondsBehind >= 0.0f;
    // Replaces the rubber band's speed skill. Being 2 s behind adds 2 to speed and 12 to power;
    // being 1 s ahead takes 5 from speed and leaves power at kFull.
    m_skill.skill[SkillSpeed] = AISkill::kFull + secondsBehind * (isBehind ? 1.0f : 5.0f);
    m_skill.skill[SkillPower] = AISkill::kFull + secondsBehind * (isBehind ? 6.0f : 0.0f);
    m_skill.outputs.speed = m_skill.SpeedFactor(kLeastFactor, kMostPacedSpeed);
    m_skill.outputs.power = m_skill.PowerFactor(kLeastFactor, kMostPacedPower);
}
