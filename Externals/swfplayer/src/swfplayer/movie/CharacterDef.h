#pragma once

#include "swfplayer/core/geom/Rect.h"
#include "swfplayer/core/object/SWFType.h"
#include "swfplayer/core/player/MovieHooks.h"

namespace swfplayer
{

class BitmapInfo;
class Character;
class Stream;

/// What a movie's dictionary holds under an id: a shape, a text, a sprite, a font, a bitmap or a sound. All the
/// characters that are placed from it share it. A kind with a type id derives from `Typed<id, CharacterDef>`.
class CharacterDef : public SymbolDefinition
{
public:
    static constexpr SWFType kType = SWFType::CharacterDefinition;

    explicit CharacterDef(Player* player);
    ~CharacterDef() override;

    virtual bool is(SWFType type) const { return type == kType; }

    /// Null once the player is gone.
    Player* getPlayer() const;

    /// Draws the definition with the instance's world matrix and colour transform.
    virtual void display(Character&) {}
    virtual bool pointTestLocal(Point) { return false; }
    /// In the definition's own pixels.
    virtual Rect getBound() const { return Rect::empty(); }

    /// By default a `GenericCharacter` that draws this definition.
    virtual Character* createCharacterInstance(Character* parent, int id);
    ASObject* createSymbolInstance(Player* player, int symbolId) override;

    /// The picture of a bitmap character.
    virtual BitmapInfo* getBitmapInfo() const { return nullptr; }
    /// Texts read the body of a CSMTextSettings tag, after its id.
    virtual void readCSMTextSettings(Stream&) {}

    /// The definition does not keep the constructor alive.
    void setRegisteredClass(ASFunction* constructor) override;
    /// Gives a new instance its ActionScript 3 symbol class, or runs the registered ActionScript 2 constructor on
    /// it; false when there is no such constructor.
    bool applyRegisteredClass(Character& instance);

protected:
    virtual void initSymbolClass(Character&) {}

private:
    WeakPtr<Player> m_player;
    WeakPtr<ASFunction> m_registeredClass;
};

}  // namespace swfplayer
