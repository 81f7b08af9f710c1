#include "swfplayer/as2/ASDate.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Time.h"
#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

namespace
{

template <auto GetField>
void getter(const FunctionCall& fn)
{
    if (const auto* date = fn.thisAs<ASDate>())
        *fn.result = GetField(date->getTime());
}

constexpr NativeMethod kMethods[] = {
    {"getDate", getter<getLocalMonthDay>},
    {"getDay", getter<getLocalWeekday>},
    {"getFullYear", getter<getLocalFullYear>},
    {"getHours", getter<getLocalHours>},
    {"getMilliseconds", getter<getDateMilliseconds>},
    {"getMinutes", getter<getLocalMinutes>},
    {"getMonth", getter<getLocalMonth>},
    {"getSeconds", getter<getLocalSeconds>},
    {"getTime", getter<getDateTime>},
    {"getYear", getter<getLocalYear>},
};

}  // namespace

ASDate::ASDate(Player* player) : Typed(player), m_time(getSystemTime())
{
    addNativeMethods(*this, kMethods);
}

void asDateConstructor(const FunctionCall& fn)
{
    if (fn.nargs > 0)
        logError("Additional parameters are not supported yet\n");
    *fn.result = new ASDate(fn.getPlayer());
}

}  // namespace swfplayer
