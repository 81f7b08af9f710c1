#pragma once

#include "swfplayer/display/SpriteInstance.h"

#include <optional>

namespace swfplayer
{

/// Adds a character to the display list, moves the one at a depth, or replaces it. The characters point at the tag's
/// transforms until they are given others.
class PlaceObjectTag final : public ExecuteTag
{
public:
    PlaceObjectTag(Stream& in, TagType type, MovieDefinitionSub& movie);
    ~PlaceObjectTag() override;

    void execute(SpriteInstance& clip) override;
    void executeStateReverse(SpriteInstance& clip, int frame) override;
    uint32_t getDepthIdOfReplaceOrAddTag() const override;
    int getDepth() const override { return m_depth; }
    bool isPlaceTag() const override { return true; }

private:
    enum class PlaceType : uint8_t
    {
        Place,
        Move,
        Replace
    };

    void readFirstVersion(Stream& in);
    void readLaterVersion(Stream& in, TagType type, MovieDefinitionSub& movie);
    void readEffect(Stream& in, bool hasFilters, bool hasBlendMode);
    void linkToDepth(PlacedTransforms& last);
    Placement getPlacement() const;
    /// The first version of the tag pairs only with removals of its own character.
    int getPairedId() const { return m_symbol->replaces ? Character::kNoId : m_symbol->id; }

    std::unique_ptr<PlacedSymbol> m_symbol;  ///< null for a move
    std::optional<Matrix> m_matrix;
    std::optional<CxForm> m_cxForm;
    std::unique_ptr<EffectList> m_effect;
    PlacedTransforms m_previous;
    uint16_t m_depth = 0;
    uint16_t m_clipDepth = 0;
    uint16_t m_ratio = 0;
    PlaceType m_placeType = PlaceType::Place;
};

void placeObjectLoader(Stream& in, TagType type, MovieDefinitionSub& movie);

}  // namespace swfplayer
