#pragma once

#include "swfplayer/avm2/TraitSet.h"
#include "swfplayer/core/function/ASFunction.h"
#include "swfplayer/core/player/MovieHooks.h"
#include "swfplayer/core/player/Natives.h"

#include <span>
#include <vector>

namespace swfplayer
{

class ASPackage;
class as_3_function;

/// An ActionScript 3 class, built in or defined by byte code.
class ASClass final : public Typed<SWFType::Class, ASFunction>
{
public:
    /// Only a class from byte code has an instance record; its constructor is set when it is initialised.
    ASClass(Player* player, ASClass* superclass, const String& name, InstanceCreator creator,
            const ASValue& constructor, InstanceInfo* instanceInfo = nullptr);
    ASClass(Player* player, ASClass* superclass, const NativeClass& native);
    ~ASClass() override;

    const String& getName() const { return m_name; }
    const String& getPackageName() const;

    /// With the package and a dot in front, unless that is the unnamed one.
    String getFullName() const;
    bool isTopLevel(const char* name) const { return m_name == name && getPackageName().empty(); }
    void setPackage(ASPackage* package);

    ASClass* getSuperclass() const { return m_superclass.get(); }

    /// This class, then its superclasses.
    std::span<ASClass* const> getChain() const { return m_chain; }
    void addInterface(ASClass& implemented) { m_interfaces.emplace_back(&implemented); }

    /// True for the class itself, its superclasses and their interfaces.
    bool isSubclassOf(const ASClass* other) const;

    InstanceCreator getNativeCreator() const { return m_nativeCreator; }
    ASFunction* getConstructorFunction() const { return m_constructorFunction.get(); }
    InstanceInfo* getInstanceInfo() const { return m_instanceInfo; }
    bool isCallable() const { return m_callable; }

    /// Ties the class to a symbol of a movie, which then makes its instances. The class does not keep it alive.
    void bindSymbol(SymbolDefinition* definition, int symbolId);
    SymbolDefinition* getSymbolDefinition() const { return m_symbolDefinition.get(); }

    /// Lays the class out and runs its static initialiser, the first time only.
    void runStaticInit();

    /// A bare instance, without slots or a constructor call; null when the class has no way to make one.
    ASObject* createInstance(Player* player);

    /// Gives an object this class and its slots, unless it already has slots.
    void initInstance(ASObject& object);

    /// Both of the above. The constructor is not called.
    ASObject* instantiate();

    /// The native members, which instances of this class and of its subclasses find. Letter case counts.
    void setStaticMember(const String& name, const ASValue& value);
    bool getStaticMember(const String& name, ASValue& result) const;

    /// Gives a static or instance method that the class declares a native implementation; false without one.
    bool setNativeMethod(const String& name, NativeCallback callback, void* userData = nullptr);

    /// The first method of that name and type that is not private.
    static as_3_function* findMethodTrait(const TraitSet& traits, const String& name, Trait::Type type);

    /// Runs the constructor.
    void call(const FunctionCall& fn) override;
    String toString() const override;
    bool getMember(const String& name, ASValue& result) override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

private:
    void link();
    void linkSuperMethods();
    ASObject* takeFromPool(Player* player);

    String m_name;
    Ptr<ASClass> m_superclass;
    std::vector<ASClass*> m_chain;
    std::vector<Ptr<ASClass>> m_interfaces;
    WeakPtr<ASPackage> m_package;
    InstanceCreator m_nativeCreator = nullptr;
    Ptr<ASFunction> m_constructorFunction;
    Ptr<AbcDef> m_abc;
    InstanceInfo* m_instanceInfo = nullptr;  ///< in `m_abc`
    StringHash<ASValue> m_staticMembers;
    WeakPtr<SymbolDefinition> m_symbolDefinition;
    int m_symbolId = -1;
    Array<Ptr<ASObject>> m_instancePool;
    bool m_linked = false;
    bool m_initialised = false;
    bool m_callable = false;
    bool m_pooled = false;
};

}  // namespace swfplayer
