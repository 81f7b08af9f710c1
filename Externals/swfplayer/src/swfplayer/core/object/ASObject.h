#pragma once

#include "swfplayer/core/memory/RefCounted.h"
#include "swfplayer/core/object/ASValue.h"
#include "swfplayer/core/object/StandardMember.h"
#include "swfplayer/core/strings/StringHash.h"

namespace swfplayer
{

class ASClass;
class ASEnvironment;
class Player;
class SymbolDefinition;
struct EventId;
struct TraitSet;

/// Base of everything that a script can hold: plain objects, built-in classes, functions and display objects.
///
/// The player counts one reference to each of its objects until a collection finds it unreachable, so a new object
/// stays valid at least until the movie next advances. A subclass that refers to other objects overrides both
/// `markReferences` and `clearRefs`. An object must not be used after its player is gone.
class ASObject : public RefCounted
{
public:
    static constexpr SWFType kType = SWFType::Object;

    /// An object without a player is never collected.
    explicit ASObject(Player* player);
    ~ASObject() override;

    virtual bool is(SWFType type) const { return type == kType; }
    virtual String toString() const;
    virtual double toNumber() const;
    virtual bool toBool() const { return true; }
    virtual const char* typeOf() const { return "object"; }

    /// One-time set-up, once the object has its place.
    virtual void init() {}

    /// Runs the constructor of the object's ActionScript 3 class, without arguments.
    virtual void construct();

    /// The built-in properties; false for an id that the class does not handle.
    virtual bool getStandardMember(StandardMember, ASValue&) { return false; }
    virtual bool setStandardMember(StandardMember, const ASValue&) { return false; }

    /// Asks the registered natives, the own members, the class and the prototype in turn, ignoring letter case.
    /// A miss leaves the result alone.
    virtual bool getMember(const String& name, ASValue& result);

    /// Calls the setter of an own property; otherwise stores an own member, unless that is read-only.
    virtual bool setMember(const String& name, const ASValue& value);
    virtual bool deleteMember(const String& name);

    virtual bool getMemberByValue(const ASValue& key, ASValue& result);
    virtual bool setMemberByValue(const ASValue& key, const ASValue& value);
    virtual bool deleteMemberByValue(const ASValue& key);

    /// Access by name as scripts have it: the standard member first, then `getMember` or `setMember`.
    bool readMember(const String& name, ASValue& result);
    bool writeMember(const String& name, const ASValue& value);
    bool writeMember(StandardMember member, const String& name, const ASValue& value);

    /// Undefined when there is no such member.
    ASValue readMember(const String& name);

    /// `writeMember` of a value that for..in does not list.
    void setMemberByName(const String& name, ASValue value);

    /// Told before a member is stored and after an event listener is added.
    virtual void onMemberSet(const String&, const ASValue&) {}

    /// Calls the ActionScript 1/2 handler of the event; false when there is none.
    virtual bool onEvent(const EventId& event);

    /// Appends the names that for..in lists.
    virtual void enumerate(Array<ASValue>& names);
    virtual void copyTo(ASObject& other);

    /// Prints the members and those of the prototypes to standard output.
    virtual void dump(const String& indentation = {}) const;

    /// Movie clips have an environment of their own.
    virtual ASEnvironment* getEnvironment() { return nullptr; }
    /// The time step of display objects and timers.
    virtual void doActions(float /*seconds*/) {}
    virtual ASObject* getProto() const { return m_proto.get(); }

    /// True for a character that has a depth or is a root: the functions that it defined then run in its environment.
    virtual bool isOnTimeline() const { return false; }

    /// The definition that a character's movie exports under the name.
    virtual SymbolDefinition* findExportedSymbol(const String&) { return nullptr; }

    Player* getPlayer() const { return m_player; }
    ASObject* getGlobal() const;
    /// A number, never 0, that stands for the object where scripts need one. Unlike an address it is not reused.
    uint32_t getIdentity();
    StringHash<ASValue>& getMembers() { return m_members; }
    const StringHash<ASValue>& getMembers() const { return m_members; }

    void setProto(ASObject* proto) { m_proto = proto; }
    void setConstructor(const ASValue& constructor);
    bool getConstructor(ASValue& constructor) const;

    /// The object on whose behalf this one runs script; a display object is its own owner.
    ASObject* getOwner() const { return m_owner.get(); }
    void setOwner(ASObject* owner) { m_owner = owner; }

    /// Follows a slash or dot path from this object; null when it leads nowhere.
    ASObject* findTarget(const char* path);

    /// A string is a path, and an object is itself.
    ASObject* resolveTarget(const ASValue& value);

    /// Gives the object the members of an ActionScript 2 class, keeping its own, and returns its new prototype.
    ASObject* attachClass(const ASValue& constructor);
    bool isInstanceOf(const ASObject* classObject) const;

    ASClass* getClass() const { return m_class; }
    TraitSet* getTraits() const { return m_traits; }
    void setClass(ASClass* classObject, TraitSet* traits = nullptr);

    /// The id under which the object's ActionScript 3 class knows the name, or `kNoNameId`.
    NameId findSlot(const String& name) const;

    /// The slot, method or accessor of that id; failing that, the member of that name.
    bool getSlotValue(NameId id, const String& name, ASValue& result);
    bool setSlotValue(NameId id, const String& name, const ASValue& value);

    /// False when there is no such slot.
    bool getSlot(int index, ASValue& result) const;
    bool setSlot(int index, const ASValue& value);
    Array<ASValue>& getSlots() { return m_slots; }

    /// The slot that the object's class gives the id, or null.
    ASValue* findSlotValue(NameId id);

    /// Marks this object, and all that it leads to, as reached in the running collection.
    void thisAlive();

    /// Calls `thisAlive` on what the object refers to. The collector calls it once per collection.
    virtual void markReferences();

    /// Lets go of the objects that the collection did not reach.
    virtual void clearRefs(int collectionId);

    /// The collection that last reached the object.
    int getMark() const { return m_mark; }
    void setMark(int collectionId) { m_mark = collectionId; }

private:
    void restoreMembers(const StringHash<ASValue>& saved);
    bool hasConstructor(const ASObject& function) const;

    StringHash<ASValue> m_members;
    Array<ASValue> m_slots;
    Ptr<ASObject> m_constructor;
    Ptr<ASObject> m_proto;
    WeakPtr<ASObject> m_owner;
    Player* m_player = nullptr;
    ASClass* m_class = nullptr;
    TraitSet* m_traits = nullptr;
    int m_mark = INT32_MAX;
    uint32_t m_identity = 0;  ///< 0 until it is asked for
};

/// Derives a class with a type id of its own: `class ASArray : public Typed<SWFType::Array>`.
template <SWFType Type, class Base = ASObject>
class Typed : public Base
{
public:
    static constexpr SWFType kType = Type;

    using Base::Base;

    bool is(SWFType type) const override { return type == Type || Base::is(type); }
};

inline void markAlive(ASObject* object)
{
    if (object)
        object->thisAlive();
}

inline bool isUnreached(const ASObject* object, int collectionId)
{
    return object && object->getMark() < collectionId;
}

/// Empties a counted or weak reference to an object that the collection did not reach.
template <class Reference>
void clearIfUnreached(Reference& reference, int collectionId)
{
    if (isUnreached(reference.get(), collectionId))
        reference.reset();
}

}  // namespace swfplayer
