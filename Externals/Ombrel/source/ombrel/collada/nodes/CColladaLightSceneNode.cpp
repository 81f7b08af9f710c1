/*
 * Fills the base node's light from a light record, once, at construction. The record's kind
 * decides which colors and shape values are set.
 */
#include "ombrel/collada/nodes/CColladaLightSceneNode.h"

#include "ombrel/video/material/CLight.h"

namespace ombrel::collada
{

CColladaLightSceneNode::CColladaLightSceneNode(const CColladaDatabase& database, const SLight& record)
    : m_database(database), m_record(record)
{
    video::CLight& light = *getLight();
    const video::SColorf color(record.color);
    light.intensity = record.intensity;
    light.specularColor = color;

    switch (record.kind)
    {
    case SLight::E_KIND::Ambient:
        light.type = video::ELT_AMBIENT;
        light.ambientColor = color;
        // This also undoes the specular color set before the switch, so the order matters: an
        // ambient light adds its color through the ambient term alone.
        light.diffuseColor = light.specularColor = {0.0f, 0.0f, 0.0f, 0.0f};
        break;
    case SLight::E_KIND::Point:
        light.type = video::ELT_POINT;
        light.diffuseColor = color;
        // Point and spot records must come with parameters, as the pointer is followed without a
        // test; the other kinds do not touch it.
        light.attenuation = record.parameters->attenuation;
        break;
    case SLight::E_KIND::Spot:
        light.type = video::ELT_SPOT;
        light.diffuseColor = color;
        light.attenuation = record.parameters->attenuation;
        light.innerConeAngle = record.parameters->innerConeAngle;
        light.outerConeAngle = record.parameters->outerConeAngle;
        light.falloff = record.parameters->falloff;
        break;
    case SLight::E_KIND::Directional:
        light.type = video::ELT_DIRECTIONAL;
        light.diffuseColor = color;
        break;
    }
    updateBoundingBox();
}

}  // namespace ombrel::collada
