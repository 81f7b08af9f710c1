#pragma once

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

/// The Array of both languages. Its `length` can only be read.
class ASArray final : public Typed<SWFType::Array>
{
public:
    /// Storing beyond this is logged and refused.
    static constexpr int kMaxLength = 1 << 22;

    /// The options of sort and sortOn; `UniqueSort` and `ReturnIndexedArray` have no effect.
    enum SortOption
    {
        CaseInsensitive = 1,
        Descending = 2,
        UniqueSort = 4,
        ReturnIndexedArray = 8,
        Numeric = 16
    };

    explicit ASArray(Player* player);

    int size() const { return m_elements.size(); }
    Array<ASValue>& getElements() { return m_elements; }
    const Array<ASValue>& getElements() const { return m_elements; }

    void push(ASValue value) { setAt(size(), std::move(value)); }

    /// Grows the array with undefined elements as needed; false for a negative index.
    bool setAt(int index, ASValue value);
    bool getAt(int index, ASValue& result) const;

    /// An array that holds itself contributes nothing the second time. Undefined and null are written out only on
    /// request.
    String join(std::string_view separator, bool namesMissingValues) const;

    String toString() const override { return join(",", true); }
    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool getMember(const String& name, ASValue& result) override;
    bool setMember(const String& name, const ASValue& value) override;
    bool getMemberByValue(const ASValue& key, ASValue& result) override { return getAt(key.toInt(), result); }
    bool setMemberByValue(const ASValue& key, const ASValue& value) override { return setAt(key.toInt(), value); }
    void enumerate(Array<ASValue>& names) override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

    static NativeMethods getMethods();

    /// ActionScript 2's global Array.
    static ASObject* createConstructor(Player* player);

    /// ActionScript 3's class.
    static ASClass* createClass(Player* player);

private:
    Array<ASValue> m_elements;
    mutable bool m_isJoining = false;
};

/// An empty array of the language that the player runs.
ASArray* createArrayObject(Player* player);

/// With `nargs` and `firstArg` both -1 it pops a count and that many elements from the environment's stack.
void asArrayConstructor(const FunctionCall& fn);

/// An index into `count` elements, from 0 to `count`. A negative one counts from the end.
int relativeIndex(int index, int count);

}  // namespace swfplayer
