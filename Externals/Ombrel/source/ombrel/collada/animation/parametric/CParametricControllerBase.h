#pragma once

#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/animation/IAnimationDictionary.h"
#include "ombrel/collada/records/AnimationPackageRecords.h"

#include <boost/container/static_vector.hpp>

namespace ombrel::collada
{
class CSceneNodeAnimatorSynchronizedBlender;

struct SParametricClipWeight
{
    int32_t entry = 0;  ///< of the dictionary
    float weight = 0.0f;
};

struct SParametricResult
{
    boost::container::static_vector<SParametricClipWeight, 4> clips;  ///< empty when the parameter is out of reach
    core::vector3df projected;  ///< the parameter that was used: moved onto the blend space if it lay outside
};

/// Turns a parameter, such as a velocity or a direction to aim in, into a few weighted clips.
class CParametricControllerBase : public IReferenceCounted
{
public:
    /// Smaller weights are dropped, and a point this far outside a triangle still counts as inside.
    static constexpr float kWeightEpsilon = 0.00011920929f;

    struct SSource
    {
        const CColladaDatabase& database;
        const SParametricController& record;
        boost::intrusive_ptr<IAnimationDictionary> dictionary;
    };

    std::string_view getName() const { return m_record.id.view(); }
    E_PARAMETRIC_TYPE getType() const { return m_record.type; }
    /// The most clips that a result can have.
    virtual int getInputCount() const = 0;

    virtual SParametricResult computeWeights(const core::vector3df& parameter) const = 0;
    /// Gives the blender those clips and weights. False, with its clips left as they are, when there are none.
    bool apply(CSceneNodeAnimatorSynchronizedBlender& blender, const core::vector3df& parameter,
               core::vector3df* projected = nullptr) const;

protected:
    explicit CParametricControllerBase(const SSource& source)
        : m_database(source.database), m_record(source.record), m_dictionary(source.dictionary)
    {
    }

private:
    CColladaDatabase m_database;
    const SParametricController& m_record;
    boost::intrusive_ptr<IAnimationDictionary> m_dictionary;
};

/// Measures angles about `up`, from `reference` towards `side`.
struct SAxisFrame
{
    explicit SAxisFrame(const SBlendAxes& axes) : reference(axes.first), up(axes.second), side(up.cross(reference)) {}

    /// Radians, from -pi to pi.
    float getAngle(const core::vector3df& v) const { return std::atan2(v.dot(side), v.dot(reference)); }
    core::vector3df getDirection(float angle) const { return side * std::sin(angle) + reference * std::cos(angle); }

    core::vector3df reference;
    core::vector3df up;
    core::vector3df side;
};

}  // namespace ombrel::collada
