#include "swfplayer/as2/ASColor.h"

#include "swfplayer/builtins/geom/ASColorTransform.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/Natives.h"

#include <cmath>

namespace swfplayer
{

namespace
{

constexpr float kFullChannel = 255.0f;
constexpr float kFullPercent = 100.0f;

/// The members of a transform object.
struct Channel
{
    const char* percentName = "";
    const char* offsetName = "";
    CxForm::Terms CxForm::*terms = nullptr;
};

constexpr Channel kChannels[] = {
    {"ra", "rb", &CxForm::r}, {"ga", "gb", &CxForm::g}, {"ba", "bb", &CxForm::b}, {"aa", "ab", &CxForm::a}};

/// What both getters report of a channel. They never look at its add term.
int32_t getLevel(CxForm::Terms terms)
{
    return numberToInt(std::ceil(terms.multiply * kFullChannel));
}

void getRGB(Character& target, const FunctionCall& fn)
{
    const CxForm& cxForm = target.getColorTransform();
    *fn.result = getLevel(cxForm.r) << 16 | getLevel(cxForm.g) << 8 | getLevel(cxForm.b);
}

void setRGB(Character& target, const FunctionCall& fn)
{
    if (fn.nargs < 1)
        return;
    CxForm cxForm;
    setSolidColor(cxForm, fn.arg(0).toInt());
    target.setColorTransform(cxForm);
}

void getTransform(Character& target, const FunctionCall& fn)
{
    auto* transform = new ASObject(fn.getPlayer());
    *fn.result = transform;
    for (const Channel& channel : kChannels)
    {
        const int32_t level = getLevel(target.getColorTransform().*channel.terms);
        transform->writeMember(channel.percentName, static_cast<float>(level) / kFullChannel * kFullPercent);
        transform->writeMember(channel.offsetName, level);
    }
}

void setTransform(Character& target, const FunctionCall& fn)
{
    const Ptr<ASObject> transform = fn.arg(0).toObject();
    if (!transform)
        return;
    CxForm cxForm;
    for (const Channel& channel : kChannels)
    {
        if (ASValue percent; transform->readMember(channel.percentName, percent))
            (cxForm.*channel.terms).multiply = finiteOrZero(static_cast<float>(percent.toNumber()) / kFullPercent);
        if (ASValue offset; transform->readMember(channel.offsetName, offset))
            (cxForm.*channel.terms).add = finiteOrZero(static_cast<float>(offset.toNumber()));
    }
    target.setColorTransform(cxForm);
}

template <void (*Method)(Character&, const FunctionCall&)>
void onTarget(const FunctionCall& fn)
{
    if (const auto* color = fn.thisAs<ASColor>(); color && color->getTarget())
        Method(*color->getTarget(), fn);
}

constexpr NativeMethod kMethods[] = {{"getRGB", onTarget<getRGB>},
                                     {"setRGB", onTarget<setRGB>},
                                     {"getTransform", onTarget<getTransform>},
                                     {"setTransform", onTarget<setTransform>}};

}  // namespace

ASColor::ASColor(Player* player, Character& target) : Typed(player), m_target(&target)
{
    addNativeMethods(*this, kMethods);
    setConstructor(ASValue(asColorConstructor));
}

void asColorConstructor(const FunctionCall& fn)
{
    if (auto* target = fn.arg(0).to<Character>(); target && fn.nargs == 1)
        *fn.result = new ASColor(fn.getPlayer(), *target);
}

}  // namespace swfplayer
