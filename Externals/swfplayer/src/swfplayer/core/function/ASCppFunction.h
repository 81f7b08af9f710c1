#pragma once

#include "swfplayer/core/function/ASFunction.h"

namespace swfplayer
{

/// A native callback as a function object.
class ASCppFunction final : public Typed<SWFType::NativeFunction, ASFunction>
{
public:
    /// The callback finds `userData` in its call record.
    ASCppFunction(Player* player, NativeCallback callback, void* userData = nullptr);

    NativeCallback getCallback() const { return m_callback; }

    void call(const FunctionCall& fn) override;
    bool getMember(const String& name, ASValue& result) override;

private:
    NativeCallback m_callback = nullptr;
    void* m_userData = nullptr;
};

}  // namespace swfplayer
