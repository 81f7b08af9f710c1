#pragma once

#include "swfplayer/avm2/ASClass.h"

namespace swfplayer
{

/// The classes and functions of one ActionScript 3 package. Letter case counts, and a later entry replaces an earlier.
class ASPackage final : public Typed<SWFType::Package>
{
public:
    ASPackage(Player* player, const String& name) : Typed(player), m_name(name) {}

    const String& getName() const { return m_name; }

    ASClass* findClass(const String& name, bool runInitialiser) const;
    void registerClass(ASClass& added);

    /// Makes and registers built-in classes. A base class must be registered before the classes that name it.
    ASClass& defineClass(const NativeClass& native);
    void defineClasses(std::span<const NativeClass> natives);
    void defineFunctions(NativeMethods functions);

    /// Classes do not count.
    bool hasMember(const String& name) const { return m_functions.get(name) != nullptr; }

    /// A class, initialised, or else a function.
    bool getMember(const String& name, ASValue& result) override;
    bool setMember(const String& name, const ASValue& value) override;
    String toString() const override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

private:
    String m_name;
    StringHash<Ptr<ASClass>> m_classes;
    StringHash<ASValue> m_functions;
};

}  // namespace swfplayer
