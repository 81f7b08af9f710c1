#pragma once

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/object/StandardMember.h"

#include <array>
#include <vector>

namespace swfplayer
{

class ASEvent;
class ASFocusEvent;
class ASMouseEvent;
class ASPackage;
class AbcDef;

/// A player's ActionScript 3 packages, classes and name ids, and the event objects that it reuses.
class ClassManager
{
public:
    ClassManager();
    ~ClassManager();

    /// Builds the built-in packages and the shared objects.
    void init(Player* player);

    ASPackage* findPackage(const String& name, bool create);
    void addPackage(ASPackage& package);
    ASClass* getClass(const String& package, const String& name, bool runInitialiser);

    /// A new instance with its slots, whose constructor has not run; null when there is no such class.
    ASObject* createInstance(const String& package, const String& name);

    template <class T>
    T* createInstance(const String& package, const String& name)
    {
        return objectCast<T>(createInstance(package, name));
    }

    /// The one id of the text when `shared`; otherwise a new id that nothing else has.
    NameId getNameId(const String& name, bool shared);
    const String& getName(NameId id) const { return *m_names[id]; }
    bool hasName(NameId id) const { return id >= 0 && id < std::ssize(m_names); }

    /// The built-in property that the name of an id stands for, as `getStandardMemberId` finds it for the text.
    StandardMember getStandardMember(NameId id) const { return m_members[id]; }

    /// The manager does not keep the unit alive.
    void addAbcDef(AbcDef& abc);

    /// The player raises its own events with one object of each kind, reset to the given type. Mouse and focus events
    /// bubble. Fields that only one kind has keep their last values.
    ASEvent& getSharedEvent(const String& type);
    ASMouseEvent& getSharedMouseEvent(const String& type);
    ASFocusEvent& getSharedFocusEvent(const String& type);
    ASEvent& getSharedTimerEvent(const String& type);
    ASEvent& getSharedModel3DEvent(const String& type);

    /// The `loaderInfo` of a movie that no loader holds.
    ASObject* getSharedLoaderInfo() const { return m_shared[LoaderInfo].get(); }

    void thisAlive();

private:
    enum Shared
    {
        Event,
        MouseEvent,
        KeyboardEvent,
        TimerEvent,
        NetStatusEvent,
        FocusEvent,
        Model3DEvent,
        LoaderInfo,
        SharedCount
    };

    void createSharedObjects();
    ASEvent& resetSharedEvent(Shared kind, const String& type, bool bubbles);

    Player* m_player = nullptr;
    StringHash<Ptr<ASPackage>> m_packages;
    std::vector<const String*> m_names;     ///< by id
    std::vector<StandardMember> m_members;  ///< by id, so that scripts do not look names up on every write
    StringHash<NameId> m_nameIds;
    std::vector<WeakPtr<AbcDef>> m_abcDefs;
    std::array<Ptr<ASObject>, SharedCount> m_shared;
};

struct QualifiedName
{
    String package;
    String name;
};

/// Splits at the last dot; without one the package is the unnamed one.
QualifiedName splitQualifiedName(const String& text);

}  // namespace swfplayer
