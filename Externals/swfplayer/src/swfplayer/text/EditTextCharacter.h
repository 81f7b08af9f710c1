#pragma once

#include "swfplayer/display/DisplayList.h"
#include "swfplayer/text/EditTextDefinition.h"
#include "swfplayer/text/GlyphDisplay.h"
#include "swfplayer/text/HtmlText.h"
#include "swfplayer/text/TextLayout.h"

namespace swfplayer
{

/// A text field. It is laid out at every change of its text or format.
class EditTextCharacter final : public Typed<SWFType::TextField, Character>, private HtmlReceiver
{
public:
    EditTextCharacter(Player* player, EditTextDefinition& definition, Character* parent, int id);
    ~EditTextCharacter() override;

    /// An empty read-only field for a script. The parent, which may be null, still has to list it.
    static EditTextCharacter* create(Player* player, Character* parent = nullptr, int width = 0, int height = 0);

    bool is(SWFType type) const override { return type == SWFType::DisplayObjectContainer || Typed::is(type); }
    CharacterDef* getDefinition() const override { return m_definition.get(); }
    std::span<const Ptr<Character>> getChildren() const override { return m_inlineObjects.getEntries(); }

    // The text.

    /// Without markup.
    const String& getText() const { return m_text; }
    const String& getHtmlText() const { return m_htmlText; }
    bool isHtml() const { return m_isHtml; }
    /// Only a read-only field shows HTML.
    void setText(const String& text, bool isHtml);
    /// Also writes the variable that the field is bound to.
    void setTextValue(const String& text, bool isHtml);
    /// The text, after taking over a change of that variable.
    const String& getTextValue();

    // Its format and layout.

    const FieldFormat& getFormat() const { return m_format; }
    /// Applies those members of a TextFormat that are set.
    void setTextFormat(ASObject& format);
    void formatText();
    /// Brings the glyphs into their cache, so that drawing has none to render.
    void preloadGlyphs();
    const TextLayout& getLayout() const { return m_layout; }
    Rect getCharBoundaries(int index) const { return m_layout.getCharBoundaries(index, m_format.textHeight); }
    /// The display object of the image tag with that id, or null.
    Character* findInlineObject(const String& id) { return m_inlineObjects.findByName(id); }
    /// One object or null for each glyph. The field does not keep the array alive.
    void setGlyphTransforms(ASArray* transforms);

    // As a display object.

    Rect getBound() override;
    Character* pointTest(Point point) override;
    Character* findMouseEntity(Point point, const PickRay& ray) override;
    bool hitTestPoint(Point point, bool) override { return pointTest(point) != nullptr; }
    bool canHandleMouseEvent() const override { return isMouseEnabled() || acceptsFocus(); }
    bool acceptsFocus() const override { return !m_format.readOnly; }
    void setFocus() override;
    void killFocus() override;
    void doActions(float seconds) override;
    void display() override;

    // As a script object.

    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool setStandardMember(StandardMember id, const ASValue& value) override;
    bool getMember(const String& name, ASValue& result) override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

private:
    struct Variable
    {
        ASObject* owner = nullptr;  ///< null when the field is not bound, or the path leads nowhere
        String name;
    };

    /// The field's glyphs as they were last drawn.
    struct TextBatch
    {
        GlyphMesh mesh;
        GlyphPlacement placement;
        uint64_t cacheStamp = 0;
        bool isUsable = false;
    };

    Variable findVariable() const;
    bool setFormatMember(StandardMember id, const ASValue& value);
    void setFont(ASObject& format);
    CharacterDef* findResource(const String& name);
    void notifyFocus();

    void layOutText();
    void appendText(const String& run, const TextStyle& style) override;
    void appendImage(const String& id, const String& source, int width, int height, const TextStyle& style) override;
    Ptr<BitmapInfo> findBitmap(const String& source);
    Ptr<Character> createInlineObject(const String& source);
    void placeInlineObjects();

    /// What the filters draw, the last filter first, and then the text itself.
    template <class Visitor>
    void forEachPass(Visitor visit) const;
    void submitForDrawing();
    void drawNow();
    void drawBorder(const GlyphPlacement& placement) const;
    bool drawFromBatch(const GlyphPlacement& placement);
    void drawCaret(const GlyphPlacement& placement) const;

    Ptr<EditTextDefinition> m_definition;
    FieldFormat m_format;
    RGBA m_backgroundColor;
    Ptr<ASStyleSheet> m_styleSheet;
    ASValue m_restrict;
    WeakPtr<ASArray> m_glyphTransforms;

    String m_text;
    String m_htmlText;
    bool m_isHtml = false;
    bool m_hasFocus = false;
    int m_cursor = 0;  ///< the character before which the caret stands

    TextLayout m_layout;
    DisplayList m_inlineObjects{*this};
    bool m_isFormatting = false;
    bool m_isLayoutStale = false;  ///< a script changed the field while it was being laid out
    TextBatch m_batch;
};

}  // namespace swfplayer
