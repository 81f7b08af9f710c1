#pragma once

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/text/TextStyle.h"

namespace swfplayer
{

struct FieldFormat;

/// How scripts describe the format of a text field. It has nothing but ordinary members.
class ASTextFormat final : public Typed<SWFType::TextFormat>
{
public:
    using Typed::Typed;

    /// The global TextFormat.
    static void nativeConstruct(const FunctionCall& fn);
    /// The call's arguments become its members, as they are.
    static ASTextFormat* create(const FunctionCall& fn);

    /// Sets the members that `EditTextCharacter::setTextFormat` reads.
    void describe(const FieldFormat& format);
};

struct ParagraphLength
{
    const char* name = "";
    float ParagraphFormat::*length = nullptr;
};

inline constexpr ParagraphLength kParagraphLengths[] = {{"leftMargin", &ParagraphFormat::leftMargin},
                                                        {"indent", &ParagraphFormat::indent},
                                                        {"rightMargin", &ParagraphFormat::rightMargin},
                                                        {"leading", &ParagraphFormat::leading},
                                                        {"letterSpacing", &ParagraphFormat::letterSpacing}};

/// By `TextAlign`.
inline constexpr const char* kAlignmentNames[] = {"left", "right", "center", "justify"};

}  // namespace swfplayer
