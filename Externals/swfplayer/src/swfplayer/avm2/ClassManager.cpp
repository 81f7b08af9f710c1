/*
 * Registers a player's packages and classes by name, hands out name ids and keeps the event
 * objects that are used again and again. `init` has to come first, since interning names and
 * creating packages need the player. An id is an index into two vectors that grow together and
 * never shrink, so it stays valid as long as the manager. Liveness marking passes from here to the
 * byte code units, the packages and the shared objects.
 */
#include "swfplayer/avm2/ClassManager.h"

#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/avm2/AbcDef.h"
#include "swfplayer/builtins/ASEvent.h"
#include "swfplayer/builtins/Library.h"
#include "swfplayer/core/player/Player.h"

namespace swfplayer
{

ClassManager::ClassManager() = default;
ClassManager::~ClassManager() = default;

void ClassManager::init(Player* player)
{
    m_player = player;
    for (const NativePackage& native : getNativePackages())
        native.fill(*findPackage(native.name, true));
    // Creates instances of built-in classes, so the packages have to be filled before.
    createSharedObjects();
}

void ClassManager::createSharedObjects()
{
    struct SharedClass
    {
        const char* package;
        const char* name;
    };
    // The order must follow the enum `Shared`, whose values index this table: `MouseEvent` is 1
    // and takes the second row. A class that is not found leaves a null in its place.
    constexpr SharedClass kClasses[SharedCount] = {{"flash.events", "Event"},
                                                   {"flash.events", "MouseEvent"},
                                                   {"flash.events", "KeyboardEvent"},
                                                   {"flash.events", "TimerEvent"},
                                                   {"flash.events", "NetStatusEvent"},
                                                   {"flash.events", "FocusEvent"},
                                                   {"cvuic.extensions", "Model3DEvent"},
                                                   {"flash.display", "LoaderInfo"}};
    for (int kind = 0; kind < SharedCount; ++kind)
        m_shared[kind] = createInstance(kClasses[kind].package, kClasses[kind].name);
}

ASPackage* ClassManager::findPackage(const String& name, bool create)
{
    if (const Ptr<ASPackage>* package = m_packages.get(name))
        return package->get();
    if (!create)
        return nullptr;
    auto* package = new ASPackage(m_player, name);
    addPackage(*package);
    return package;
}

void ClassManager::addPackage(ASPackage& package)
{
    // `m_player` is used here, so packages can be added only after `init`.
    m_packages.set(m_player->internString(package.getName()), &package);
}

ASClass* ClassManager::getClass(const String& package, const String& name, bool runInitialiser)
{
    // Asking for a class never creates its package.
    const ASPackage* found = findPackage(package, false);
    return found ? found->findClass(name, runInitialiser) : nullptr;
}

ASObject* ClassManager::createInstance(const String& package, const String& name)
{
    ASClass* found = getClass(package, name, true);
    return found ? found->instantiate() : nullptr;
}

NameId ClassManager::getNameId(const String& name, bool shared)
{
    // A private id skips the lookup and is not entered below either. If a shared "x" has id 12, a
    // private "x" may become 13, and the next shared request still gives 12.
    if (const NameId* known = shared ? m_nameIds.get(name) : nullptr)
        return *known;
    const auto id = static_cast<NameId>(m_names.size());
    // Points to the interned string and not to the argument, which may be short-lived. References
    // from `getName` therefore survive the growth of the vector.
    m_names.push_back(&m_player->internString(name));
    m_members.push_back(getStandardMemberId(name));
    if (shared)
        m_nameIds.add(*m_names.back(), id);
    return id;
}

void ClassManager::addAbcDef(AbcDef& abc)
{
    m_abcDefs.emplace_back(&abc);
}

ASEvent& ClassManager::resetSharedEvent(Shared kind, const String& type, bool bubbles)
{
    // Each kind has a single object, so another call for the same kind changes the event that an
    // earlier caller may still hold.
    ASEvent* event = objectCast<ASEvent>(m_shared[kind].get());
    assert(event);
    event->reset(type, bubbles);
    return *event;
}

ASEvent& ClassManager::getSharedEvent(const String& type)
{
    return resetSharedEvent(Event, type, false);
}

ASMouseEvent& ClassManager::getSharedMouseEvent(const String& type)
{
    // The cast relies on the table in `createSharedObjects` having a mouse event in this place.
    return static_cast<ASMouseEvent&>(resetSharedEvent(MouseEvent, type, true));
}

ASFocusEvent& ClassManager::getSharedFocusEvent(const String& type)
{
    return static_cast<ASFocusEvent&>(resetSharedEvent(FocusEvent, type, true));
}

ASEvent& ClassManager::getSharedTimerEvent(const String& type)
{
    return resetSharedEvent(TimerEvent, type, false);
}

ASEvent& ClassManager::getSharedModel3DEvent(const String& type)
{
    return resetSharedEvent(Model3DEvent, type, false);
}

void ClassManager::thisAlive()
{
    // Units that have gone stay in the list as empty weak pointers and are passed over.
    for (const WeakPtr<AbcDef>& unit : m_abcDefs)
        if (AbcDef* abc = unit.get())
            abc->markAlive();
    for (const auto& package : m_packages)
        package.value->thisAlive();
    for (const Ptr<ASObject>& shared : m_shared)
        markAlive(shared.get());
}

QualifiedName splitQualifiedName(const String& text)
{
    const std::string_view view = text.view();
    const size_t dot = view.rfind('.');
    // "a.b.C" gives the package "a.b" and the name "C"; "C" alone gives an empty package.
    if (dot == view.npos)
        return {{}, text};
    return {String(view.substr(0, dot)), String(view.substr(dot + 1))};
}

}  // namespace swfplayer
