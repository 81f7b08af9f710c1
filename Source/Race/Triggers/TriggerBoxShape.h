#pragma once

#include "Race/Triggers/ITriggerShape.h"

#include <array>
#include <memory>

/// An oriented box. It spans half its size to either side along its own x and y, and from 0 to its size along z.
class TriggerBoxShape : public ITriggerShape
{
public:
    /// `position` is the centre of the face at z = 0; `rotation` holds Euler angles in degrees.
    TriggerBoxShape(const ombrel::core::vector3df& position, const ombrel::core::vector3df& size,
                    const ombrel::core::vector3df& rotation);

    static std::unique_ptr<ITriggerShape> Create(const ombrel::core::vector3df& position,
                                                 const ombrel::core::vector3df& size,
                                                 const ombrel::core::vector3df& rotation);

    /// The faces count as outside, so a flat box contains nothing.
    bool Contains(const ombrel::core::vector3df& point) const override;

private:
    struct Face
    {
        ombrel::core::vector3df centre;
        ombrel::core::vector3df normal;  ///< Outwards; zero when the box is flat along it.
    };

    std::array<Face, 6> m_faces;
};
