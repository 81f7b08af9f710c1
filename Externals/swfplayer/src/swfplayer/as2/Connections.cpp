/*
 * Gives scripts connection objects that work inside the process. A local connection registers its
 * name with its root's connections, and `send` posts a message to the root of each player in the
 * sender's context, leaving those connections to deliver it. The net connection and net stream do
 * no input or output of their own.
 */
#include "swfplayer/as2/Connections.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/host/Root.h"

#include <vector>

namespace swfplayer
{

namespace
{

/// It accepts only null, which stands for no server.
class ASNetConnection final : public Typed<SWFType::NetConnection>
{
public:
    explicit ASNetConnection(Player* player) : Typed(player) { setMember("connect", ASValue(connect)); }

private:
    // The count must be exactly one, so a call without arguments answers false.
    static void connect(const FunctionCall& fn) { *fn.result = fn.nargs == 1 && fn.arg(0).isNull(); }
};

/// Carries method calls between the movies that share a context.
class ASLocalConnection final : public Typed<SWFType::LocalConnection>
{
public:
    explicit ASLocalConnection(Player* player) : Typed(player)
    {
        setMember("connect", ASValue(connect));
        setMember("send", ASValue(send));
    }

private:
    static void connect(const FunctionCall& fn);
    static void send(const FunctionCall& fn);

    String m_name;  ///< never changes once it is not empty
};

void ASLocalConnection::connect(const FunctionCall& fn)
{
    auto* self = fn.thisAs<ASLocalConnection>();
    Root* root = self ? self->getPlayer()->getRoot() : nullptr;
    // A connection that already has a name ignores further calls, which keeps `m_name` equal to
    // the name it registered. Connecting with an empty name does not block a later attempt.
    if (!root || fn.nargs != 1 || !self->m_name.empty())
        return;
    self->m_name = fn.arg(0).getString();
    root->getLocalConnections().connect(*self, self->m_name);
}

void ASLocalConnection::send(const FunctionCall& fn)
{
    constexpr int kFirstMessageArg = 2;
    const Context* context = fn.getPlayer() ? fn.getPlayer()->getContext() : nullptr;
    if (!context || fn.nargs < kFirstMessageArg)
        return;

    // The first two arguments name the connection and the method, and the rest are passed on in
    // order. `send("a", "show", 5)` thus carries one argument, 5.
    LocalConnectionMessage message = {fn.arg(0).getString(), fn.arg(1).getString(), {}};
    for (int index = kFirstMessageArg; index < fn.nargs; ++index)
        message.arguments.push_back(fn.arg(index));
    // Players without a root are skipped. The sender gets no answer about whether a connection of
    // that name exists.
    for (Player* receiver : context->getPlayers())
        if (Root* root = receiver->getRoot())
            root->getLocalConnections().postLocalConnectionMessage(*receiver, message);
}

}  // namespace

void asNetConnectionConstructor(const FunctionCall& fn)
{
    *fn.result = new ASNetConnection(fn.getPlayer());
}

void asNetStreamConstructor(const FunctionCall&)
{
    logError("video requires FFMPEG library\n");
}

void asLocalConnectionConstructor(const FunctionCall& fn)
{
    *fn.result = new ASLocalConnection(fn.getPlayer());
}

// `constinit` has the class description built at compile time, so other static initialisers can
// use it whatever their order.
constinit const NativeClass kNetConnectionClass = {.name = "NetConnection", .creator = createNative<ASNetConnection>};

}  // namespace swfplayer
