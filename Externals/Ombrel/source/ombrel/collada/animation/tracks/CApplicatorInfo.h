#pragma once

#include <cstdint>
#include <memory>

namespace ombrel::collada::animation_track
{

/// Tells a track where in its target the value goes, for the targets that have several places.
class CApplicatorInfo
{
public:
    virtual ~CApplicatorInfo() = default;
    virtual std::unique_ptr<CApplicatorInfo> clone() const = 0;
};

class CWeightApplicatorInfo final : public CApplicatorInfo
{
public:
    explicit CWeightApplicatorInfo(uint32_t weightIndex) : index(weightIndex) {}
    std::unique_ptr<CApplicatorInfo> clone() const override { return std::make_unique<CWeightApplicatorInfo>(*this); }

    uint32_t index = 0;  ///< in the morphing mesh's target list, where 0 is the base
};

class CMaterialApplicatorInfo final : public CApplicatorInfo
{
public:
    CMaterialApplicatorInfo(const char* name, uint16_t id) : parameterName(name), parameterId(id) {}
    std::unique_ptr<CApplicatorInfo> clone() const override { return std::make_unique<CMaterialApplicatorInfo>(*this); }

    const char* parameterName = nullptr;
    uint16_t parameterId = 0;
};

}  // namespace ombrel::collada::animation_track
