/*
 * Implements the script object that holds a colour transform, four channels with a multiplier and
 * an offset each. One table links the script names to the fields, and it drives reading, writing
 * and construction alike. A member name is first turned into a code; the code then leads to a
 * term, to the solid colour, or on to the plain object's members.
 */
#include "swfplayer/builtins/geom/ASColorTransform.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/geom/Point.h"

#include <algorithm>

namespace swfplayer
{

namespace
{

// Names one float of a CxForm by two steps: `channel` picks red, green, blue or alpha, and `part`
// picks its multiplier or its offset. It holds no value itself, so one constant table serves all
// objects.
struct Term
{
    const char* name = "";
    CxForm::Terms CxForm::*channel = nullptr;
    float CxForm::Terms::*part = nullptr;

    float& in(CxForm& cxForm) const { return cxForm.*channel.*part; }
    void set(CxForm& cxForm, const ASValue& value) const
    {
        // NaN and infinities are stored as 0, so they cannot spread into later colour
        // calculations.
        in(cxForm) = finiteOrZero(static_cast<float>(value.toNumber()));
    }
};

/// In the order of the constructor's arguments and of their member codes.
constexpr Term kTerms[] = {
    {"redMultiplier", &CxForm::r, &CxForm::Terms::multiply},  {"greenMultiplier", &CxForm::g, &CxForm::Terms::multiply},
    {"blueMultiplier", &CxForm::b, &CxForm::Terms::multiply}, {"alphaMultiplier", &CxForm::a, &CxForm::Terms::multiply},
    {"redOffset", &CxForm::r, &CxForm::Terms::add},           {"greenOffset", &CxForm::g, &CxForm::Terms::add},
    {"blueOffset", &CxForm::b, &CxForm::Terms::add},          {"alphaOffset", &CxForm::a, &CxForm::Terms::add},
};

/// The term of a code from `RedMultiplier` to `AlphaOffset`, else null.
const Term* termOf(ASColorTransform::MemberCode code)
{
    // Codes start at 1, so they are shifted to table indices: `AlphaOffset` (8) gives 7, the last
    // row, while `Rgb` (9) gives 8 and is refused.
    const int index = code - ASColorTransform::RedMultiplier;
    return index >= 0 && index < std::ssize(kTerms) ? &kTerms[index] : nullptr;
}

}  // namespace

// Relies on the table and the enumeration having the same order: "greenOffset" is row 5 and
// becomes 1 + 5 = 6, `GreenOffset`. A row moved in just one of them would make names reach the
// wrong term.
ASColorTransform::MemberCode ASColorTransform::memberCode(const String& name)
{
    const Term* term = std::ranges::find_if(kTerms, [&](const Term& t) { return stricmp(t.name, name.c_str()) == 0; });
    if (term != std::end(kTerms))
        return static_cast<MemberCode>(RedMultiplier + (term - std::begin(kTerms)));
    return name.equalsNoCase("rgb") || name.equalsNoCase("color") ? Rgb : Other;
}

// The solid colour reads as undefined but still counts as found, so the search does not go on to
// the object's ordinary members.
bool ASColorTransform::getMember(const String& name, ASValue& result)
{
    const MemberCode code = memberCode(name);
    if (const Term* term = termOf(code))
        result = term->in(cxForm);
    else if (code == Rgb)
        result = {};
    else
        return ASObject::getMember(name, result);
    return true;
}

bool ASColorTransform::setMember(const String& name, const ASValue& value)
{
    const MemberCode code = memberCode(name);
    if (const Term* term = termOf(code))
        term->set(cxForm, value);
    else if (code == Rgb)
        setSolidColor(cxForm, value.toInt());
    else
        return ASObject::setMember(name, value);
    return true;
}

// Works on a copy of the call whose `this` is the new object, so both languages share one
// initialisation and the caller's own `this` is left alone.
void asColorTransformConstructor(const FunctionCall& fn)
{
    FunctionCall onNewObject = fn;
    onNewObject.thisObject = new ASColorTransform(fn.getPlayer());
    asColorTransformInit(onNewObject);
    *fn.result = onNewObject.thisObject;
}

void asColorTransformInit(const FunctionCall& fn)
{
    auto* object = fn.thisAs<ASColorTransform>();
    if (!object)
        return;
    // Reset first, so terms without an argument keep their identity value.
    object->cxForm = CxForm::identity;
    // With more than eight arguments none is used and the transform stays the identity; the check
    // also keeps the index inside the table.
    if (fn.nargs <= std::ssize(kTerms))
        for (int i = 0; i < fn.nargs; ++i)
            kTerms[i].set(object->cxForm, fn.arg(i));
}

// Zero multipliers drop the old colour and the offsets supply the new one: 0xFF8000 gives offsets
// 255, 128 and 0. Alpha is not touched.
void setSolidColor(CxForm& cxForm, int32_t rgb)
{
    cxForm.r = {0.0f, static_cast<float>(rgb >> 16 & 0xFF)};
    cxForm.g = {0.0f, static_cast<float>(rgb >> 8 & 0xFF)};
    cxForm.b = {0.0f, static_cast<float>(rgb & 0xFF)};
}

}  // namespace swfplayer
