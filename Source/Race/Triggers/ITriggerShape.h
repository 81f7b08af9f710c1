#pragma once

#include "ombrel/core/vector3d.h"

/// A volume of the world that agents enter and leave.
class ITriggerShape
{
public:
    virtual ~ITriggerShape() = default;

    virtual bool Contains(const ombrel::core::vector3df& point) const = 0;

    /// A tag by which the shape's owner knows it again.
    void SetObjectId(int id) { m_objectId = id; }
    int GetObjectId() const { return m_objectId; }

private:
    int m_objectId = 0;
};
