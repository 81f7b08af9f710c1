#pragma once

#include "swfplayer/core/object/ASObject.h"

namespace swfplayer
{

class Character;

/// A display object's `transform`: a snapshot of its matrices and colour transforms. Assigning to `matrix` or
/// `colorTransform` changes the display object.
class ASTransform final : public Typed<SWFType::Transform>
{
public:
    /// A member that mirrors a property of a 3D movie clip.
    struct Member3D
    {
        const char* name = "";
        StandardMember id = StandardMember::None;
    };

    static constexpr Member3D kMembers3D[] = {{"_z", StandardMember::Z},
                                              {"_xrotation", StandardMember::RotationX},
                                              {"_yrotation", StandardMember::RotationY}};

    /// It does not keep the target alive.
    ASTransform(Player* player, Character& target);

    /// Takes a new snapshot.
    void refresh();

    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool setStandardMember(StandardMember id, const ASValue& value) override;

private:
    WeakPtr<Character> m_target;
};

}  // namespace swfplayer
