/*
 * Adds three native classes, the URL request, the net connection and the event dispatcher, to the
 * package that it is given.
 */
#include "swfplayer/as3/NetPackage.h"

#include "swfplayer/as2/Connections.h"
#include "swfplayer/as3/ASURLRequest.h"
#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/builtins/EventsPackage.h"

namespace swfplayer
{

void registerNet(ASPackage& package)
{
    package.defineClass(ASURLRequest::kClass);
    package.defineClass(kNetConnectionClass);
    package.defineClass(kEventDispatcherClass);
}

}  // namespace swfplayer
