#pragma once

#include "swfplayer/avm1/ActionRecord.h"
#include "swfplayer/core/function/ASScriptFunction.h"

#include <vector>

namespace swfplayer
{

class Stream;

/// One block of ActionScript 1/2 byte code. Its tag and the functions that it defines share it.
///
/// Running it changes it: it learns its constant pool, and each string that it pushes is replaced by an index. Those
/// strings are the player's, so a buffer runs in one player only.
class ActionBuffer final : public ActionCode
{
public:
    /// Action codes from this one on are followed by a 16-bit length and that much data.
    static constexpr uint8_t kFirstActionWithData = 0x80;

    /// Reads whole action records up to and including the end action, but not past the open tag.
    void read(Stream& in);
    /// In bytes.
    int getLength() const { return static_cast<int>(m_bytes.size()); }
    std::span<uint8_t> getBytes() { return m_bytes; }

    void executeAll(ASEnvironment& env);
    void execute(ASEnvironment& env, int start, int length, ASValue* result, WithStack withStack,
                 bool isFunction2) override;

    /// Loads the ConstantPool record between the two positions. Only the first pool that runs counts.
    void process_decl_dict(int startPc, int endPc, ActionRecord record, Player& player);
    /// Both are null for an unknown index.
    const String* findConstant(size_t index) const { return index < m_declDict.size() ? m_declDict[index] : nullptr; }
    const String* findLiteral(size_t index) const { return index < m_literals.size() ? m_literals[index] : nullptr; }
    /// Remembers a permanent string under a new index; nothing once the indices are used up.
    std::optional<uint16_t> addLiteral(const String& text);

private:
    std::vector<uint8_t> m_bytes;
    std::vector<const String*> m_declDict;  ///< the constant pool
    std::vector<const String*> m_literals;  ///< apart from the pool, which may be loaded after them
    std::optional<int> m_declDictPc;
};

}  // namespace swfplayer
