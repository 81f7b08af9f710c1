#pragma once

#include "swfplayer/core/object/ASObject.h"

namespace swfplayer
{

/// ActionScript 2's Date: the moment of its making, to the second.
class ASDate final : public Typed<SWFType::Date>
{
public:
    explicit ASDate(Player* player);

    /// Seconds since 1970.
    int64_t getTime() const { return m_time; }

private:
    int64_t m_time = 0;
};

/// Arguments are logged and ignored.
void asDateConstructor(const FunctionCall& fn);

}  // namespace swfplayer
