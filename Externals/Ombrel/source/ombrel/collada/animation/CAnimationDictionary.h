#pragma once

#include "ombrel/collada/animation/CAnimationSet.h"
#include "ombrel/collada/animation/IAnimationDictionary.h"

namespace ombrel::collada
{
struct SAnimationDictionary;
struct SDictionaryClip;

/// A dictionary of an animation package. One with a parent has the parent's names, and can only lead some of them to
/// other clips. A library or clip that cannot be found is logged, and the first one stands in for it.
class CAnimationDictionary final : public IAnimationDictionary
{
public:
    CAnimationDictionary(const CColladaDatabase& database, const SAnimationPackage& package,
                         boost::intrusive_ptr<CAnimationSet> set, const SAnimationDictionary& record,
                         const CAnimationDictionary* parent);

    std::string_view getName() const { return m_name; }

    int getClipIndex(std::string_view name) const override;
    const SAnimationClipID* getClipAt(int index) const override;
    boost::intrusive_ptr<CAnimationSet> getAnimationSet() const override { return m_set; }

private:
    SAnimationClipID resolve(const SAnimationPackage& package, const SDictionaryClip& clip) const;
    int libraryIndexOf(const SAnimationPackage& package, const Text& alias) const;
    int clipIndexOf(int library, const Text& name) const;

    CColladaDatabase m_database;
    boost::intrusive_ptr<CAnimationSet> m_set;  ///< null when the package's file does not define it
    std::string_view m_name;
    const Table<SDictionaryClip>& m_names;
    std::vector<SAnimationClipID> m_ids;  ///< one for each name
};

}  // namespace ombrel::collada
