/*
 * Builds an animation package from its record: first the animation set, then the dictionaries that
 * share it, then the parametric controllers, which are given the first dictionary for their clips.
 * The order matters, as the later stages take what the earlier ones have made.
 */
#include "ombrel/collada/animation/CAnimationPackage.h"

#include "ombrel/collada/animation/parametric/CParametricController1D.h"
#include "ombrel/collada/animation/parametric/CParametricController2D.h"
#include "ombrel/collada/animation/parametric/CParametricController3D.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

boost::intrusive_ptr<CParametricControllerBase> createController(const CParametricControllerBase::SSource& source)
{
    // The result is null for a record without a space or of a type not listed below. The
    // constructor leaves such a record out, so later controllers move up an index against the
    // file.
    if (!source.record.space)
        return nullptr;
    switch (source.record.type)
    {
    case E_PARAMETRIC_TYPE::Linear: return makeCounted<CLinearParametricController1D>(source);
    case E_PARAMETRIC_TYPE::Angular: return makeCounted<CAngularParametricController1D>(source);
    case E_PARAMETRIC_TYPE::Planar: return makeCounted<CProjectedParametricController2D>(source);
    case E_PARAMETRIC_TYPE::Directional: return makeCounted<CDirectionalParametricController2D>(source);
    case E_PARAMETRIC_TYPE::Volume: return makeCounted<CParametricController3D>(source);
    case E_PARAMETRIC_TYPE::Cylindrical: return makeCounted<CCylindricalParametricController3D>(source);
    }
    return nullptr;
}

}  // namespace

CAnimationPackage::CAnimationPackage(const CColladaDatabase& database, const SAnimationPackage& record)
    : m_database(database), m_record(record), m_set(database.constructAnimationSet(record.setName.view()))
{
    for (const SAnimationDictionary& dictionary : record.dictionaries)
    {
        // findParent sees only the dictionaries already built, so a parent has to come before its
        // children in the record; otherwise the child is built without one.
        m_dictionaries.push_back(
            makeCounted<CAnimationDictionary>(database, record, m_set, dictionary, findParent(dictionary)));
    }

    // Stays null in a package without dictionaries; the controllers are built all the same.
    IAnimationDictionary* clips = m_dictionaries.empty() ? nullptr : m_dictionaries.front().get();
    for (const SParametricController& entry : record.controllers)
    {
        if (auto controller = createController({database, entry, clips}))
            m_controllers.push_back(std::move(controller));
    }
}

const char* CAnimationPackage::getName() const
{
    return m_record.setName.c_str();
}

const CAnimationDictionary* CAnimationPackage::findParent(const SAnimationDictionary& record) const
{
    const auto parent = std::ranges::find(m_dictionaries, record.parentName.view(), &CAnimationDictionary::getName);
    return record.parentName && parent != m_dictionaries.end() ? parent->get() : nullptr;
}

}  // namespace ombrel::collada
