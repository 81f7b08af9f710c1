/*
 * Turns a car file into a CarData that is either fit to simulate or empty. Load() chooses and
 * opens the file, Read() takes the parameters and the torque table from it, and FindFlaw() turns
 * down values that would break the model's divisions and table look-ups. A failure is logged and
 * leaves the torque table empty, which is what CarModel tests for.
 */
#include "Race/Physics/CarData.h"

#include "App/Core/Log.h"
#include "Data/CarManager.h"
#include "Race/Physics/CarModel.h"
#include "ombrel/io/IReadFile.h"

#include <algorithm>

namespace
{

// An entry is one byte with the number of values, then that many 32-bit integers in the machine's
// own byte order. An entry of no values counts as missing.
std::optional<std::vector<int32_t>> ReadEntry(ombrel::io::IReadFile& file, CarManager::DataEntry entry)
{
    uint8_t count = 0;
    if (!CarManager::SeekToEntry(file, entry) || !file.readExactly(&count, sizeof count) || count == 0)
        return std::nullopt;
    std::vector<int32_t> values(count);
    if (!file.readExactly(values.data(), values.size() * sizeof(int32_t)))
        return std::nullopt;
    return values;
}

/// Why the model could not run on the data, or null.
const char* FindFlaw(const CarData& data)
{
    using enum CarParam;
    for (const CarParam param : {Mass, InertiaLength, Wheelbase, FrontTrack, RearTrack, Efficiency, FinalDrive,
                                 WheelRadius, WheelInertia, MaxSteerDegrees})
    {
        if (data.Get(param) <= 0.0f)
            return "a mass, size or ratio is not positive";
    }
    if (data.Get(TravelDownPercent) < 0.0f || data.Get(TravelUpPercent) < 0.0f || data.Get(SteerRollPercent) < 0.0f)
        return "the suspension has a negative travel";
    if (data.GetInt(GearCount) < 1 || data.GetInt(GearCount) > kMaxForwardGears || data.GetInt(ShiftTime) < 1)
        return "the gear count or the shift time is out of range";
    // Gear 0 is reverse, so a car with six forward gears has seven ratios checked.
    for (int gear = 0; gear <= data.GetInt(GearCount); ++gear)
    {
        if (data.Get(GearRatios, gear) <= 0.0f)
            return "a gear has no ratio";
    }
    const int revRange = data.GetInt(RedlineRpm) - CarData::kIdleRpm;
    // A redline of 7000 gives a range of 6000 rpm, whose last look-up is entry 60, so the table
    // needs at least 61 entries.
    if (revRange <= 0 || revRange / CarData::kTorqueStepRpm >= std::ssize(data.torque))
        return "the torque table does not reach the redline";
    return nullptr;
}

}  // namespace

std::optional<CarData> CarData::Read(ombrel::io::IReadFile& file)
{
    const auto fail = [&file](const char* reason) {
        LogError("%s: %s", file.getFileName(), reason);
        return std::nullopt;
    };

    const auto parameters = ReadEntry(file, CarManager::DataEntry::Physics);
    auto torque = ReadEntry(file, CarManager::DataEntry::Torque);
    if (!parameters || !torque)
        return fail("an entry is missing or cut short");
    // Must come before the copy, which would run past the array. A shorter entry is accepted and
    // leaves the remaining parameters at zero.
    if (parameters->size() > kParameterCount)
        return fail("there are too many parameters");

    CarData data;
    std::ranges::copy(*parameters, data.parameters.begin());
    data.torque = std::move(*torque);
    if (const char* flaw = FindFlaw(data))
        return fail(flaw);
    return data;
}

CarData CarData::Load(int carIndex, bool menuCar)
{
    const CarManager& cars = CarManager::GetInstance();
    const CTemplateRaceCar& car = cars.GetCarAt(carIndex);
    const int menuIndex = menuCar ? cars.FindCarIndex(car.m_refCarId) : -1;
    const bool standIn = menuIndex >= 0;

    const auto file = cars.OpenCarDataEntry(standIn ? menuIndex : carIndex, CarManager::DataEntry::Physics, standIn);
    if (!file)
    {
        const CTemplateRaceCar& source = standIn ? cars.FindMenuCarOrDefault(car.m_refCarId) : car;
        LogError("%s.car: the file cannot be read", source.m_modelName.c_str());
        return {};
    }
    return Read(*file).value_or(CarData());
}

float CarData::Get(CarParam param, int offset) const
{
    // A stored 6144 gives 1.5. GearRatios with offset 2 reads parameter 24, the second forward
    // gear.
    return static_cast<float>(parameters[static_cast<int>(param) + offset]) / kFixedOne;
}
