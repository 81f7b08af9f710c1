#pragma once

#include "swfplayer/core/memory/RefCounted.h"
#include "swfplayer/core/object/SWFType.h"

/// What the script runtime needs of the layers above it, which derive from these classes.
namespace swfplayer
{

class ASClass;
class ASFunction;
class ASObject;
class Player;

/// The base of the movie root.
class ScriptRoot : public RefCounted
{
public:
    /// The root movie clip, or null.
    virtual ASObject* getRootObject() const = 0;

    /// The pointer, 0 to 3, that last reported its position.
    virtual int getActiveController() const = 0;
};

/// The base of the definitions that a script class can be tied to.
class SymbolDefinition : public RefCounted
{
public:
    /// What ActionScript 3's `new` makes for a class that is bound to this definition, or null.
    virtual ASObject* createSymbolInstance(Player* player, int symbolId) = 0;

    /// The ActionScript 2 constructor for instances of this definition.
    virtual void setRegisteredClass(ASFunction* constructor) = 0;
};

/// The base of the surface that shows a player's movie.
class ScriptHost
{
public:
    /// An ActionScript 3 class has run its static initialiser.
    virtual void onClassDefined(ASClass& definedClass) = 0;
    virtual void onFSCommand(const char* command, const char* arguments) = 0;

protected:
    ~ScriptHost() = default;
};

}  // namespace swfplayer
