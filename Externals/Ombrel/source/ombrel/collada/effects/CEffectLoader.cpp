/*
 * Builds the named effects from one scene file; the result has one entry for each name, in the
 * same order, and these are all null when the database tests false.
 */
#include "ombrel/collada/effects/CEffectLoader.h"

#include "ombrel/collada/CColladaDatabase.h"

namespace ombrel::collada
{

std::vector<boost::intrusive_ptr<video::CMaterialRenderer>> CEffectLoader::loadEffects(
    video::IVideoDriver& driver, const char* fileName, std::span<const char* const> names)
{
    const CColladaDatabase database(fileName);
    std::vector<boost::intrusive_ptr<video::CMaterialRenderer>> renderers;
    for (const char* name : names)
        renderers.push_back(database ? database.constructEffect(driver, name) : nullptr);
    return renderers;
}

}  // namespace ombrel::collada
