#pragma once

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

/// Names what a loader is to load.
class ASURLRequest final : public Typed<SWFType::URLRequest>
{
public:
    using Typed::Typed;

    /// URLRequest, for the package flash.net.
    static const NativeClass kClass;

    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool setStandardMember(StandardMember id, const ASValue& value) override;

    String url;
};

}  // namespace swfplayer
