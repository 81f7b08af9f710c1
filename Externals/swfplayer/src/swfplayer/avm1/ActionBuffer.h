#pragma once

#include "swfplayer/core/ASScriptFunction.h"

#include <vector>

namespace swfplayer
{

class Stream;

/// One block of ActionScript 1/2 byte code. Its tag and the functions that it defines share it.
class ActionBuffer final : public ActionCode
{
public:
    /// Action codes from this one on are followed by a 16-bit length and that much data.
    static constexpr uint8_t kFirstActionWithData = 0x80;

    /// Reads whole action records up to and including the end action, but not past the open tag.
    void read(Stream& in);
    /// In bytes.
    int getLength() const { return static_cast<int>(m_bytes.size()); }

    void executeAll(ASEnvironment& env) { execute(env, 0, getLength(), nullptr, {}, false); }
    void execute(ASEnvironment& env, int start, int length, ASValue* result, WithStack withStack,
                 bool isFunction2) override;

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace swfplayer
