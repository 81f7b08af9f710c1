#pragma once

#include "swfplayer/avm2/TraitSet.h"
#include "swfplayer/core/object/ASObject.h"

#include <vector>

namespace swfplayer
{

class ClassManager;
class Stream;
class as_3_function;

struct Namespace
{
    static constexpr uint8_t kPrivate = 0x05;

    uint8_t kind = 0;
    uint32_t name = 0;  ///< string
};

struct Multiname
{
    enum class Kind : uint8_t
    {
        None = 0x00,
        QName = 0x07,
        Multiname = 0x09,
        QNameA = 0x0D,
        MultinameA = 0x0E,
        RTQName = 0x0F,
        RTQNameA = 0x10,
        MultinameL = 0x1B,
        MultinameLA = 0x1C,
        TypeName = 0x1D
    };

    Kind kind = Kind::None;
    uint32_t name = 0;   ///< string
    uint32_t ns = 0;     ///< with a set: the namespace that was found to hold a class of this name
    uint32_t nsSet = 0;  ///< 0: none
};

/// One unit of ActionScript 3 byte code: its constants, methods and classes.
///
/// Once it is read, every index in its records is in range, and every pool has its entry 0. Indices in the code of
/// its methods are checked as they run. Its classes keep it alive.
class AbcDef final : public RefCounted
{
public:
    /// `name` is the movie's.
    AbcDef(Player& player, const String& name);
    ~AbcDef() override;

    /// Reads the body of a DoABC tag, after its flags and name, and registers the classes that are not known yet.
    /// A damaged unit is logged, defines nothing and gives false.
    bool read(Stream& in);

    /// The same for tag 300, whose methods carry their lengths so that those of known classes are skipped.
    bool readSized(Stream& in);

    /// The init method of the last script, the only one that runs; null once the scripts are released.
    as_3_function* getEntryScript() const;
    void releaseScripts();

    /// Runs the entry script with `thisObject` and releases the scripts, so that it runs once.
    void runEntryScript(ASObject& thisObject);

    const String& getName() const { return m_name; }
    ClassManager& getClassManager() const { return m_classManager; }

    /// Null for an index that is out of range or a method that was dropped.
    as_3_function* getMethod(uint32_t index) const;
    void dropMethod(uint32_t index);

    const String& getNameText(NameId id) const;
    const String& getMultinameText(uint32_t multiname) const { return getNameText(multinameIds[multiname]); }

    /// The package that the multiname stands in; with a set, the first one that has a class of that name.
    const String& getMultinameNamespace(uint32_t multiname);
    const Namespace& getMultinameNamespaceEntry(uint32_t multiname) const;
    bool isPrivate(uint32_t multiname) const;
    ASClass* getClass(uint32_t multiname, bool runInitialiser);

    /// The id that a name has for objects with these traits, or `kNoNameId`.
    NameId findNameId(const TraitSet& traits, const String& text) const;

    /// Undefined for an unknown kind or an index that is out of range.
    ASValue getDefaultValue(ConstantKind kind, uint32_t index) const;

    void layoutClassSlots(ClassInfo& info);
    void layoutInstanceSlots(InstanceInfo& info, const ASClass& classObject);

    /// Gives the object its slots and stores the initial values of one class's traits.
    void initSlots(ASObject& object, const TraitSet& traits);

    void markAlive();

    std::vector<int32_t> ints;
    std::vector<uint32_t> uints;
    std::vector<double> doubles;
    std::vector<NameId> strings;
    std::vector<Namespace> namespaces;
    std::vector<std::vector<uint32_t>> nsSets;
    std::vector<Multiname> multinames;
    std::vector<NameId> multinameIds;  ///< of each multiname; a private name has one of its own
    String emptyName;                  ///< the namespace of a multiname that none of its set's packages holds
    std::vector<Ptr<as_3_function>> methods;
    std::vector<InstanceInfo> instances;
    std::vector<ClassInfo> classes;
    std::vector<uint32_t> scripts;  ///< their init methods

private:
    friend class AbcReader;

    enum class LayoutPass
    {
        ExplicitSlots,
        AutomaticSlots
    };

    void resolveNameIds();
    void defineClasses();
    void defineClass(InstanceInfo& info);
    void layoutTraits(const TraitSet& source, TraitSet& target, LayoutPass pass);
    void recordName(uint32_t multiname, AbcDef& target) const;
    ASValue getInitialValue(const Trait& trait) const;
    void initCallable(ASObject& object, const Trait& trait);
    const String& getNamespaceText(uint32_t ns) const { return getNameText(strings[namespaces[ns].name]); }

    WeakPtr<Player> m_player;
    ClassManager& m_classManager;
    String m_name;
    StringHash<NameId> m_publicNames;
    StringHash<bool> m_privateNames;
};

}  // namespace swfplayer
