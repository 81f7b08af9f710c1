/*
 * Implements global functions that scripts call for trace output, the version string, the active
 * controller and number parsing and tests. Each takes its input from the call and, apart from the
 * trace, writes its answer to the call's result.
 */
#include "swfplayer/builtins/GlobalNatives.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"

#include <cmath>

namespace swfplayer
{

void asTrace(const FunctionCall& fn)
{
    logText(fn.arg(0).toString().c_str());
}

void asGetVersion(const FunctionCall& fn)
{
    fn.result->setString(getPlatformName());
}

void asGetActiveController(const FunctionCall& fn)
{
    // Without a player or a script root the result is left as it was.
    if (const Player* player = fn.getPlayer(); player && player->getScriptRoot())
        fn.result->setNumber(player->getScriptRoot()->getActiveController());
}

void asParseFloat(const FunctionCall& fn)
{
    double number = 0.0;
    // Text that does not parse gives NaN, and so does any number of arguments other than one.
    fn.result->setNumber(fn.nargs == 1 && stringToNumber(fn.arg(0).toCString(), number) ? number : getNaN());
}

void asParseInt(const FunctionCall& fn)
{
    if (fn.nargs == 2)
        logError("parseInt: radix is not yet supported\n");
    int32_t number = 0;
    fn.result->setNumber(parseInteger(fn.arg(0).toCString(), number) ? number : getNaN());
}

void asIsNaN(const FunctionCall& fn)
{
    // Unlike as3IsNaN, this also answers true when the number of arguments is not one.
    fn.result->setBool(fn.nargs != 1 || std::isnan(fn.arg(0).toNumber()));
}

void as3IsNaN(const FunctionCall& fn)
{
    fn.result->setBool(std::isnan(fn.arg(0).toNumber()));
}

void as3Int(const FunctionCall& fn)
{
    fn.result->setNumber(fn.arg(0).toInt());
}

}  // namespace swfplayer
