#pragma once

#include "ombrel/collada/CColladaFactory.h"
#include "ombrel/core/CMatrix4.h"

namespace ombrel::collada
{

/// Scales and turns texture coordinates about the texture's centre, after moving them.
core::matrix4f makeTextureMatrix(const STextureTransform& transform);

/// Sets parameters from the values that a scene file stores. A value of an unsuitable type is logged and left out.
class CValueSetter
{
public:
    /// Lights are bound through the root node, and left out without one.
    CValueSetter(const CColladaDatabase& database, video::IVideoDriver& driver, CColladaFactory& factory,
                 CRootSceneNode* root)
        : m_database(database), m_driver(driver), m_factory(factory), m_root(root)
    {
    }

    /// Sets a default.
    void set(video::CMaterialRenderer& renderer, uint16_t id, E_VALUE_TYPE type, const SStoredValue& value) const;
    void set(video::CMaterial& material, uint16_t id, E_VALUE_TYPE type, const SStoredValue& value) const;

private:
    template <class Target>
    void set(Target& target, const video::CMaterialRenderer& renderer, uint16_t id, E_VALUE_TYPE type,
             const SStoredValue& value) const;

    const CColladaDatabase& m_database;
    video::IVideoDriver& m_driver;
    CColladaFactory& m_factory;
    CRootSceneNode* m_root = nullptr;
};

}  // namespace ombrel::collada
