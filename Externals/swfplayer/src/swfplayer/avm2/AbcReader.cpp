/*
 * Parses a byte code unit from front to back into an `AbcDef`: constants, classes, scripts,
 * methods and their bodies. Damage does not stop the parse at once: the first failure is kept,
 * loops end, failed counts and indices come back as 0, and `finish` decides whether the unit is
 * cleared or its classes are defined. Methods are marked by use along the way, so that the code of
 * classes already registered can be skipped or dropped. The plain and the sized format share these
 * steps but place the method records differently.
 */
#include "swfplayer/avm2/AbcReader.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/core/player/Player.h"

namespace swfplayer
{
namespace
{

constexpr uint8_t kMethodHasOptional = 0x08;
constexpr uint8_t kMethodHasParamNames = 0x80;
constexpr uint8_t kClassHasProtectedNs = 0x08;
constexpr uint8_t kTraitTypeMask = 0x0F;
constexpr uint8_t kTraitHasMetadata = 0x40;

/// Slot numbers, register counts and the like are 16-bit quantities.
constexpr size_t kSmallNumberLimit = 0x10000;

}  // namespace

// The unit's player has to exist here and must outlive the reader, which keeps a plain reference.
AbcReader::AbcReader(AbcDef& abc, Stream& in) : m_abc(abc), m_in(in), m_player(*abc.m_player.get()) {}

bool AbcReader::ok() const
{
    // The second test catches a stream that was read past its end, for which no reason is
    // recorded.
    return !m_failure && m_in.holds(0);
}

void AbcReader::fail(const char* reason)
{
    // Later failures are mostly results of the first one, so they do not replace its reason.
    if (ok())
        m_failure = reason;
}

uint32_t AbcReader::readCount()
{
    const uint32_t count = m_in.readU32();
    // Each counted item takes at least one byte, so a count above the bytes that remain must be
    // false. With 10 bytes left, 10 passes and 11 fails. The same test covers lengths in bytes.
    if (m_in.holds(count))
        return count;
    fail("a count exceeds the tag");
    return 0;
}

uint32_t AbcReader::readIndex(size_t poolSize)
{
    const uint32_t index = m_in.readU32();
    // Also serves as a range check for plain numbers: with the limit 0x10000, 65535 is the largest
    // that passes.
    if (index < poolSize)
        return index;
    fail("an index is out of range");
    return 0;
}

void AbcReader::skipNumbers(uint64_t count)
{
    // The count may be larger than the tag could hold; the loop then ends when the stream does.
    for (; count > 0 && ok(); --count)
        m_in.readU32();
}

void AbcReader::skipBytes(uint32_t count)
{
    // Callers get the count from `readCount`, so it is known to lie within the stream.
    m_in.setPosition(m_in.getPosition() + static_cast<int>(count));
}

/// Nothing is sized by a count in advance: a tag's own length may be false too.
template <class Read>
void AbcReader::repeat(uint32_t count, Read read)
{
    for (; count > 0 && ok(); --count)
        read();
}

template <class T, class Read>
void AbcReader::readPool(std::vector<T>& pool, T first, Read read)
{
    pool = {first};
    // The stored count includes entry 0, which is not in the stream: 4 means three more entries,
    // and both 0 and 1 mean none. Without the maximum, 0 - 1 would wrap to a huge count.
    repeat(std::max(readCount(), 1u) - 1, [&] { pool.push_back(read()); });
}

bool AbcReader::readPlain()
{
    readConstantPool();
    // Must be set before anything calls `readMethodIndex`, which checks against it.
    m_methodCount = readCount();
    // The classes are not known yet, so every method is built here; those of no use are dropped in
    // `finish`.
    repeat(m_methodCount, [&] { readMethodInfo(); });
    skipMetadata();
    readClassesAndScripts();
    repeat(readCount(), [&] { readBody(readMethodIndex()); });
    return finish();
}

bool AbcReader::readSized()
{
    readConstantPool();
    m_methodCount = readCount();
    skipMetadata();
    // Here the classes come before the method records, so `useOf` already knows which ones to
    // skip.
    readClassesAndScripts();

    // Method indices were checked against the first count, so a different number of records would
    // make them wrong.
    if (m_in.readU32() != m_methodCount)
        fail("the two method counts differ");
    repeat(m_methodCount, [&] {
        const uint32_t length = readCount();
        // The present size of `methods` is the index of the record about to be read.
        if (useOf(static_cast<uint32_t>(m_abc.methods.size())) != MethodUse::Dropped)
            return readMethodInfo();
        skipBytes(length);
        // An empty place keeps the following methods at their right indices.
        m_abc.methods.emplace_back();
    });
    repeat(readCount(), [&] {
        const uint32_t method = readMethodIndex();
        const uint32_t length = readCount();
        if (useOf(method) == MethodUse::Dropped)
            skipBytes(length);
        else
            readBody(method);
    });
    return finish();
}

void AbcReader::readConstantPool()
{
    m_in.readU16();  // minor version
    m_in.readU16();  // major version

    ClassManager& names = m_abc.getClassManager();
    readPool(m_abc.ints, 0, [&] { return static_cast<int32_t>(m_in.readU32()); });
    readPool(m_abc.uints, 0u, [&] { return m_in.readU32(); });
    readPool(m_abc.doubles, 0.0, [&] { return m_in.readDouble(); });
    readPool(m_abc.strings, names.getNameId("", true),
             [&] { return names.getNameId(String(m_in.readStringView(readCount())), true); });
    // Braces evaluate their elements from left to right, so the kind is read before the name.
    // Function arguments would not ensure that order.
    readPool(m_abc.namespaces, {}, [&] { return Namespace{m_in.readU8(), readIndex(m_abc.strings.size())}; });
    readPool(m_abc.nsSets, {}, [&] {
        std::vector<uint32_t> set;
        repeat(readCount(), [&] { set.push_back(readIndex(m_abc.namespaces.size())); });
        return set;
    });
    readPool(m_abc.multinames, {}, [&] { return readMultiname(); });
    // Needs all the pools, and has to run before the classes are read, since looking for known
    // classes goes by name text.
    m_abc.resolveNameIds();
}

Multiname AbcReader::readMultiname()
{
    using Kind = Multiname::Kind;
    Multiname entry{.kind = static_cast<Kind>(m_in.readU8())};
    // The cases fall through to share fields: a QName has namespace and name, the RTQ kinds only
    // the name; a Multiname has name and set, the L kinds only the set. Fields that are not read
    // stay 0, the pool's first entry.
    switch (entry.kind)
    {
    case Kind::QName:
    case Kind::QNameA: entry.ns = readIndex(m_abc.namespaces.size()); [[fallthrough]];
    case Kind::RTQName:
    case Kind::RTQNameA: entry.name = readIndex(m_abc.strings.size()); break;
    case Kind::Multiname:
    case Kind::MultinameA: entry.name = readIndex(m_abc.strings.size()); [[fallthrough]];
    case Kind::MultinameL:
    case Kind::MultinameLA: entry.nsSet = readIndex(m_abc.nsSets.size()); break;
    case Kind::TypeName:
        // The numbers are passed over to reach the next entry, so a type name keeps the empty name
        // 0.
        skipNumbers(1);
        skipNumbers(readCount());
        break;
    default: break;
    }
    return entry;
}

void AbcReader::skipMetadata()
{
    repeat(readCount(), [&] {
        skipNumbers(1);                          // name
        // The product is 64 bits wide, as doubling 0x80000000 in 32 bits would give 0.
        skipNumbers(uint64_t{2} * readCount());  // keys and values
    });
}

void AbcReader::readClassesAndScripts()
{
    const uint32_t classCount = readCount();
    repeat(classCount, [&] { m_abc.instances.push_back(readInstanceInfo()); });
    // There is one class record for each instance record, in the same order, so
    // `InstanceInfo::index` fits both lists.
    repeat(classCount, [&] {
        ClassInfo& info = m_abc.classes.emplace_back();
        info.cinit = readMethodIndex();
        readTraits(info, TraitSet::Kind::Class);
        markUse(info.cinit, MethodUse::RunOnce);
    });
    repeat(readCount(), [&] {
        markUse(m_abc.scripts.emplace_back(readMethodIndex()), MethodUse::RunOnce);
        // Script traits are read only to move the stream on; their contents are not kept.
        repeat(readCount(), [&] { readTrait(); });
    });
    // After a failure `classes` may be shorter than `instances`, and indexing it would run past
    // its end. The marks set here replace the earlier `RunOnce`, so this has to come last.
    if (ok())
        markKnownClasses();
}

InstanceInfo AbcReader::readInstanceInfo()
{
    InstanceInfo info;
    info.index = static_cast<uint32_t>(m_abc.instances.size());
    info.name = readMultinameIndex();
    info.superName = readMultinameIndex();
    if (m_in.readU8() & kClassHasProtectedNs)
        info.protectedNs = readIndex(m_abc.namespaces.size());
    repeat(readCount(), [&] { info.interfaces.push_back(readMultinameIndex()); });
    info.iinit = readMethodIndex();
    readTraits(info, TraitSet::Kind::Instance);
    return info;
}

void AbcReader::readTraits(TraitSet& set, TraitSet::Kind kind)
{
    set.abc = &m_abc;
    set.kind = kind;
    repeat(readCount(), [&] { set.traitList.push_back(readTrait()); });
}

Trait AbcReader::readTrait()
{
    Trait trait{.name = readMultinameIndex()};
    const uint8_t kind = m_in.readU8();
    // The low four bits are the type and the others are flags: 0x41 is type 1 with metadata after
    // it.
    trait.type = static_cast<Trait::Type>(kind & kTraitTypeMask);
    if (trait.isVariable())
    {
        trait.slotId = readIndex(kSmallNumberLimit);
        trait.index = readMultinameIndex();
        trait.valueIndex = m_in.readU32();
        // The byte for the kind is in the stream only if the index is not 0.
        if (trait.valueIndex != 0)
            trait.valueKind = static_cast<ConstantKind>(m_in.readU8());
    }
    else if (trait.type <= Trait::Type::Function)
    {
        trait.slotId = readIndex(kSmallNumberLimit);
        trait.index = trait.isCallable() ? readMethodIndex() : m_in.readU32();
    }
    if (kind & kTraitHasMetadata)
        skipNumbers(readCount());
    return trait;
}

/// A registered class is never replaced, so this unit's code for it is of no use.
void AbcReader::markKnownClasses()
{
    for (InstanceInfo& instance : m_abc.instances)
    {
        if (!m_abc.getClass(instance.name, false))
            continue;
        ClassInfo& statics = m_abc.classes[instance.index];
        markUse(instance.iinit, MethodUse::Dropped);
        markUse(statics.cinit, MethodUse::Dropped);
        // Takes the traits out of the lists while marking their methods, so that nothing in the
        // records still points to a dropped one.
        for (std::vector<Trait>* traits : {&instance.traitList, &statics.traitList})
            for (const Trait& trait : std::exchange(*traits, {}))
                if (trait.isCallable())
                    markUse(trait.index, MethodUse::Dropped);
    }
}

void AbcReader::markUse(uint32_t method, MethodUse use)
{
    m_uses.set(static_cast<int32_t>(method), use);
}

AbcReader::MethodUse AbcReader::useOf(uint32_t method) const
{
    const MethodUse* use = m_uses.get(static_cast<int32_t>(method));
    // Methods without a mark, such as functions that no trait names, are kept.
    return use ? *use : MethodUse::Kept;
}

void AbcReader::readMethodInfo()
{
    // Appended even if the record turns out damaged, so that position and method index agree.
    as_3_function& method = *m_abc.methods.emplace_back(new as_3_function(&m_player, m_abc));
    method.paramCount = static_cast<int>(readIndex(kSmallNumberLimit));
    method.returnType = readMultinameIndex();
    skipNumbers(method.paramCount);  // their types
    skipNumbers(1);                  // name
    const uint8_t flags = m_in.readU8();
    if (flags & kMethodHasOptional)
        repeat(readCount(), [&] {
            // Read in braces, which fixes the order: first the index, then its kind.
            method.optionDetails.push_back({m_in.readU32(), static_cast<ConstantKind>(m_in.readU8())});
        });
    if (flags & kMethodHasParamNames)
        repeat(method.paramCount, [&] { method.paramNames.push_back(readIndex(m_abc.strings.size())); });
}

void AbcReader::readBody(uint32_t index)
{
    const uint32_t maxStack = readIndex(kSmallNumberLimit);
    const uint32_t localCount = readIndex(kSmallNumberLimit);
    skipNumbers(1);  // init_scope_depth
    const uint32_t maxScopeDepth = readIndex(kSmallNumberLimit);
    // Only a view into the stream; the bytes are handed on at the end, once the whole body has
    // been read.
    const std::string_view code = m_in.readStringView(readCount());
    std::vector<ExceptionInfo> exceptions;
    repeat(readCount(), [&] {
        exceptions.push_back({m_in.readU32(), m_in.readU32(), m_in.readU32(), readMultinameIndex()});
        skipNumbers(1);  // var_name
    });
    repeat(readCount(), [&] { readTrait(); });

    as_3_function* method = m_abc.getMethod(index);
    // Tested only after reading, because in the plain format the stream has to get past the body
    // of a dropped method too.
    if (!ok() || !method || useOf(index) == MethodUse::Dropped)
        return;
    // An initialiser owns its code, so that the memory comes back after its one run.
    BlockAllocator* blocks = useOf(index) == MethodUse::Kept ? &m_player.getBlockAllocator() : nullptr;
    method->maxStack = static_cast<int>(maxStack);
    method->localCount = static_cast<int>(localCount);
    method->maxScopeDepth = static_cast<int>(maxScopeDepth);
    method->code.assign({reinterpret_cast<const uint8_t*>(code.data()), code.size()}, blocks);
    method->exceptions.assign(exceptions, blocks);
}

bool AbcReader::finish()
{
    if (!ok())
    {
        logError("error: damaged byte code in '%s': %s\n", m_abc.getName().c_str(),
                 m_failure ? m_failure : "it ends early");
        // The constant pools may stay, as without methods and classes nothing runs or is
        // registered.
        m_abc.methods.clear();
        m_abc.instances.clear();
        m_abc.classes.clear();
        m_abc.scripts.clear();
        return false;
    }
    // In the sized format these places are empty already and `dropMethod` does nothing.
    for (const auto& use : m_uses)
        if (use.value == MethodUse::Dropped)
            m_abc.dropMethod(use.key);
    m_abc.defineClasses();
    return true;
}

}  // namespace swfplayer
