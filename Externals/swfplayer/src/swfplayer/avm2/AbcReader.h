#pragma once

#include "swfplayer/avm2/AbcDef.h"
#include "swfplayer/avm2/as_3_function.h"

#include <vector>

namespace swfplayer
{

/// Fills an `AbcDef` from a stream, checking every count and index. No class is registered before all of it is read.
class AbcReader
{
public:
    AbcReader(AbcDef& abc, Stream& in);

    bool readPlain();
    bool readSized();

private:
    enum class MethodUse
    {
        Kept,
        RunOnce,  ///< a script or class initialiser
        Dropped   ///< of a class that is already registered
    };

    bool ok() const;
    void fail(const char* reason);
    uint32_t readCount();
    uint32_t readIndex(size_t poolSize);
    uint32_t readMultinameIndex() { return readIndex(m_abc.multinames.size()); }
    uint32_t readMethodIndex() { return readIndex(m_methodCount); }
    void skipNumbers(uint64_t count);

    template <class Read>
    void repeat(uint32_t count, Read read);
    template <class T, class Read>
    void readPool(std::vector<T>& pool, T first, Read read);

    void readConstantPool();
    Multiname readMultiname();
    void skipMetadata();
    void readClassesAndScripts();
    InstanceInfo readInstanceInfo();
    void readTraits(TraitSet& set, TraitSet::Kind kind);
    Trait readTrait();
    void markKnownClasses();
    void markUse(uint32_t method, MethodUse use);
    MethodUse useOf(uint32_t method) const;
    void readMethodInfo();
    void readBody(uint32_t index);
    void skipBytes(uint32_t count);
    bool finish();

    AbcDef& m_abc;
    Stream& m_in;
    Player& m_player;
    uint32_t m_methodCount = 0;
    IdHash<MethodUse> m_uses;
    const char* m_failure = nullptr;
};

}  // namespace swfplayer
