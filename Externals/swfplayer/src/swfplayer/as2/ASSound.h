#pragma once

#include "swfplayer/display/Character.h"

namespace swfplayer
{

/// ActionScript 2's Sound. Without a sound handler it does nothing.
class ASSound final : public Typed<SWFType::Sound>
{
public:
    static constexpr int kNoSound = -1;

    /// The target, which may be null, is whose movie exports the sounds. It is not kept alive.
    ASSound(Player* player, Character* target);
    ~ASSound() override;

    Character* getTarget() const { return m_target.get(); }
    int getHandle() const { return m_handle; }
    /// An owned sound is deleted when it is replaced, or with this object.
    void setSound(int handle, bool isOwned);

private:
    WeakPtr<Character> m_target;
    int m_handle = kNoSound;
    bool m_isOwned = false;
};

void asSoundConstructor(const FunctionCall& fn);

}  // namespace swfplayer
