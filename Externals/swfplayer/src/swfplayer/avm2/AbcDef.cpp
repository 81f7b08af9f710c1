/*
 * Turns the indices of a byte code unit into names, classes, methods and values, and registers the
 * classes that the unit brings along. The reader fills the pools first; `resolveNameIds` then
 * gives each multiname its id, which every lookup by text needs, and `defineClasses` comes last.
 * Lookups that search a namespace set write the namespace they find back into the multiname, so
 * the pool changes after reading. Dropped methods leave a null in `methods`, so that the indices
 * of the others stay valid.
 */
#include "swfplayer/avm2/AbcDef.h"

#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/avm2/AbcReader.h"
#include "swfplayer/avm2/as_3_function.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"

#include <map>

namespace swfplayer
{
namespace
{

// A superclass whose chain has 128 entries can no longer be extended; one with 127 still can.
constexpr size_t kMaxInheritanceDepth = 128;

template <class T>
ASValue poolValue(const std::vector<T>& pool, uint32_t index)
{
    return index < pool.size() ? ASValue(pool[index]) : ASValue();
}

}  // namespace

AbcDef::AbcDef(Player& player, const String& name)
    : m_player(&player), m_classManager(player.getClassManager()), m_name(name)
{
    m_classManager.addAbcDef(*this);
}

AbcDef::~AbcDef() = default;

bool AbcDef::read(Stream& in)
{
    return AbcReader(*this, in).readPlain();
}

bool AbcDef::readSized(Stream& in)
{
    return AbcReader(*this, in).readSized();
}

as_3_function* AbcDef::getEntryScript() const
{
    // `releaseScripts` leaves the list itself alone; the null after a release comes from the
    // emptied place in `methods`.
    return scripts.empty() ? nullptr : getMethod(scripts.back());
}

void AbcDef::releaseScripts()
{
    for (const uint32_t init : scripts)
        dropMethod(init);
}

void AbcDef::runEntryScript(ASObject& thisObject)
{
    // Has to be fetched before the release, after which the entry script can no longer be found.
    // As the release also comes before the call, a script that gets back here finds null and does
    // not start a second time.
    const ASValue script = getEntryScript();
    releaseScripts();
    if (!script.isNull())
        callFunction(m_player.get(), script, &thisObject, {}, "<Entry Script>");
}

as_3_function* AbcDef::getMethod(uint32_t index) const
{
    return index < methods.size() ? methods[index].get() : nullptr;
}

void AbcDef::dropMethod(uint32_t index)
{
    if (const as_3_function* method = getMethod(index))
    {
        // The player is held weakly and may be gone already. The removal comes before the reset,
        // which may free the method.
        if (Player* player = m_player.get())
            player->removeFromHeap(*method);
        methods[index].reset();
    }
}

const String& AbcDef::getNameText(NameId id) const
{
    return m_classManager.getName(id);
}

const Namespace& AbcDef::getMultinameNamespaceEntry(uint32_t multiname) const
{
    const Multiname& entry = multinames[multiname];
    const std::vector<uint32_t>& set = nsSets[entry.nsSet];
    // A multiname without a namespace of its own falls back on the first of its set, without a
    // search. With set {4, 7} this is entry 4, until `getMultinameNamespace` finds the class in 7
    // and stores that. With neither namespace nor set it is entry 0.
    return namespaces[entry.ns != 0 || set.empty() ? entry.ns : set.front()];
}

const String& AbcDef::getMultinameNamespace(uint32_t multiname)
{
    Multiname& entry = multinames[multiname];
    // Only these two kinds have both a name and a set in the pool, so only they can be searched
    // for.
    const bool searchesSet = entry.kind == Multiname::Kind::Multiname || entry.kind == Multiname::Kind::MultinameA;
    if (!searchesSet || entry.ns != 0)
        return getNameText(strings[getMultinameNamespaceEntry(multiname).name]);

    for (const uint32_t ns : nsSets[entry.nsSet])
    {
        // The order of the set decides when several packages have a class of this name. Looking
        // must not run a class initialiser, hence the false.
        if (m_classManager.getClass(getNamespaceText(ns), getMultinameText(multiname), false))
        {
            // Only a hit is remembered. After a miss the next call searches again and can find a
            // class that was registered in between.
            entry.ns = ns;
            return getNamespaceText(ns);
        }
    }
    return emptyName;
}

bool AbcDef::isPrivate(uint32_t multiname) const
{
    const Multiname& entry = multinames[multiname];
    // The set is tested because `ns` of a multiname with a set changes once its class is found,
    // while its id was settled before that.
    return entry.nsSet == 0 && namespaces[entry.ns].kind == Namespace::kPrivate;
}

ASClass* AbcDef::getClass(uint32_t multiname, bool runInitialiser)
{
    return m_classManager.getClass(getMultinameNamespace(multiname), getMultinameText(multiname), runInitialiser);
}

NameId AbcDef::findNameId(const TraitSet& traits, const String& text) const
{
    if (const NameId* id = m_publicNames.get(text))
        return *id;
    // One text can have several private ids, one for each namespace, so the map only notes that
    // there is one and the traits tell which of them applies.
    return m_privateNames.get(text) ? traits.findNameId(text) : kNoNameId;
}

ASValue AbcDef::getDefaultValue(ConstantKind kind, uint32_t index) const
{
    // The reader does not check value indices against the pools, so each pool access here tests
    // its range.
    switch (kind)
    {
    case ConstantKind::String: return index < strings.size() ? ASValue(getNameText(strings[index])) : ASValue();
    case ConstantKind::Int: return poolValue(ints, index);
    case ConstantKind::UInt: return poolValue(uints, index);
    case ConstantKind::Double: return poolValue(doubles, index);
    case ConstantKind::False: return false;
    case ConstantKind::True: return true;
    case ConstantKind::Null: return nullptr;
    default: return {};
    }
}

void AbcDef::markAlive()
{
    // The qualified name is needed because this member hides the free function.
    for (const Ptr<as_3_function>& method : methods)
        swfplayer::markAlive(method.get());
}

/// A private name has an id of its own in each namespace; all other names of one text share an id.
void AbcDef::resolveNameIds()
{
    // Keyed by the indices of namespace and string, not by their texts: two private namespace
    // entries stay apart even if they have the same name.
    std::map<std::pair<uint32_t, uint32_t>, NameId> privateIds;
    multinameIds.assign(multinames.size(), kNoNameId);
    for (uint32_t i = 0; i < multinames.size(); ++i)
    {
        const Multiname& entry = multinames[i];
        NameId& id = multinameIds[i];
        id = strings[entry.name];
        if (isPrivate(i))
        {
            const auto [known, isNew] = privateIds.try_emplace({entry.ns, entry.name});
            // At this point `id` is still the shared id and serves to fetch the text. Two
            // multinames with private namespace 3 and string 9 get one new id between them;
            // namespace 5 with string 9 gets another.
            if (isNew)
                known->second = m_classManager.getNameId(getNameText(id), false);
            id = known->second;
        }
        // A name with a set takes the first private id already handed out for one of its
        // namespaces and otherwise keeps the shared id. Entries without a set have the empty set 0
        // and skip this loop.
        for (const uint32_t ns : nsSets[entry.nsSet])
        {
            if (const auto known = privateIds.find({ns, entry.name}); known != privateIds.end())
            {
                id = known->second;
                break;
            }
        }
    }
}

void AbcDef::defineClasses()
{
    // The order of the instances matters, as `defineClass` finds a superclass only if it is
    // registered by then. Of two instances with the same name the first one counts.
    for (InstanceInfo& info : instances)
        if (!getClass(info.name, false))
            defineClass(info);
}

void AbcDef::defineClass(InstanceInfo& info)
{
    const String& name = getMultinameText(info.name);
    ASClass* superclass = getClass(info.superName, false);
    if (superclass && superclass->getChain().size() >= kMaxInheritanceDepth)
    {
        logError("error: class '%s' has too many superclasses\n", name.c_str());
        return;
    }

    // The class is handed the address of an element of `instances`, so that vector must not grow
    // once classes are defined. The native creator comes from the superclass, so that a script
    // class is built on the same native object as its base.
    auto* defined =
        new ASClass(m_player.get(), superclass, name, superclass ? superclass->getNativeCreator() : nullptr, {}, &info);
    // Interfaces that are not registered are left out.
    for (const uint32_t interfaceName : info.interfaces)
        if (ASClass* found = getClass(interfaceName, false))
            defined->addInterface(*found);
    m_classManager.findPackage(getMultinameNamespace(info.name), true)->registerClass(*defined);
}

}  // namespace swfplayer
