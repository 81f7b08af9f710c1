/*
 * Gives scripts an error object that holds one string, which the native constructor fills and
 * scripts read back through the standard member lookup or toString.
 */
#pragma once

#include "swfplayer/core/function/FunctionCall.h"

namespace swfplayer
{

/// ActionScript 3's Error.
class ASError final : public Typed<SWFType::Error>
{
public:
    using Typed::Typed;

    String toString() const override { return String::format("[Error] %s", message.c_str()); }

    bool getStandardMember(StandardMember id, ASValue& result) override
    {
        // Any other id returns false and leaves result untouched.
        if (id == StandardMember::Message)
            result.setStringRef(message);
        return id == StandardMember::Message;
    }

    String message;
};

inline void errorConstructor(const FunctionCall& fn)
{
    // A call on something that is not an ASError does nothing.
    if (ASError* error = fn.thisAs<ASError>())
        error->message = fn.arg(0).getString();
}

}  // namespace swfplayer
