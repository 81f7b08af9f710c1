#pragma once

#include "ombrel/collada/animation/CAnimationDictionary.h"
#include "ombrel/collada/animation/parametric/CParametricControllerBase.h"

namespace ombrel::collada
{

/// Groups the clips of several scene files: their animation set, dictionaries that name the clips, and parametric
/// controllers over the first dictionary. It does not change once built.
class CAnimationPackage final : public IReferenceCounted
{
public:
    using Dictionaries = std::vector<boost::intrusive_ptr<CAnimationDictionary>>;
    using Controllers = std::vector<boost::intrusive_ptr<CParametricControllerBase>>;

    CAnimationPackage(const CColladaDatabase& database, const SAnimationPackage& record);

    const char* getName() const;
    /// Null when the file does not define it.
    const boost::intrusive_ptr<CAnimationSet>& getAnimationSet() const { return m_set; }
    /// Both are in the order of the file.
    const Dictionaries& getDictionaries() const { return m_dictionaries; }
    const Controllers& getControllers() const { return m_controllers; }

private:
    const CAnimationDictionary* findParent(const SAnimationDictionary& record) const;

    CColladaDatabase m_database;
    const SAnimationPackage& m_record;
    boost::intrusive_ptr<CAnimationSet> m_set;
    Dictionaries m_dictionaries;
    Controllers m_controllers;
};

}  // namespace ombrel::collada
