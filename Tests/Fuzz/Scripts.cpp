// The two script machines on their own: an ActionScript 3 byte code unit, read and run with every class it defines
// made and constructed and every method called, or ActionScript 1/2 byte code, run as the first frame of a movie of
// two frames.

#include "Fuzz/Support/FuzzInput.h"
#include "Fuzz/Support/PlayerFuzzing.h"
#include "SwfPlayer/Support/MemoryFile.h"
#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/avm2/AbcDef.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/core/player/Player.h"

namespace
{

/// The first byte of an input; seeds.py writes the same values.
enum class Kind : uint8_t
{
    ByteCodeUnit,
    SizedByteCodeUnit,
    Actions
};

/// Calls, without arguments, each method that the traits give the receiver.
void callMethods(swfplayer::Player& player, const swfplayer::AbcDef& abc, swfplayer::ASObject& receiver,
                 const swfplayer::TraitSet& traits)
{
    using namespace swfplayer;
    for (const Trait& trait : traits.traitList)
    {
        ASValue method;
        if (trait.type == Trait::Type::Method && ASValue(&receiver).getMember(abc.getMultinameText(trait.name), method))
            callFunction(&player, method, &receiver, {}, "fuzz");
    }
}

void runUnit(std::string_view bytes, bool sized)
{
    using namespace swfplayer;
    Ptr<Player> player = new Player;
    player->enableAs3();
    {
        MemoryFile file{std::string(bytes)};
        Stream in(file);
        const Ptr<AbcDef> abc = new AbcDef(*player, "fuzz");
        if (sized ? abc->readSized(in) : abc->read(in))
        {
            abc->runEntryScript(*player->getGlobal());
            for (const InstanceInfo& info : abc->instances)
            {
                ASClass* type = abc->getClass(info.name, true);
                if (!type)
                    continue;
                callMethods(*player, *abc, *type, abc->classes[info.index]);
                if (const Ptr<ASObject> instance = type->instantiate())
                {
                    instance->construct();
                    callMethods(*player, *abc, *instance, info);
                }
            }
        }
    }
    player->beginCollection();
    player->markRoots();
    player->collectStep();
    player->collectStep();
}

std::string movieOfActions(std::string_view actions)
{
    constexpr uint16_t kShowFrame = 1, kDoAction = 12, kLongLength = 0x3F;
    constexpr char kHeader[] = {'F', 'W', 'S', 10, 0, 0, 0, 0, /* empty frame */ 0, /* 24 fps */ 0, 24, 2, 0};
    std::string movie(kHeader, sizeof(kHeader));
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            movie += static_cast<char>(value >> (8 * i));
    };
    put(kDoAction << 6 | kLongLength, 2);
    put(static_cast<uint32_t>(actions.size()), 4);
    movie += actions;
    put(kShowFrame << 6, 2);
    put(kShowFrame << 6, 2);
    put(0, 2);
    const auto length = static_cast<uint32_t>(movie.size());
    for (int i = 0; i < 4; ++i)
        movie[4 + i] = static_cast<char>(length >> (8 * i));
    return movie;
}

void runActions(std::string_view actions)
{
    const std::string path = fuzz::WriteScratchFile("actions.swf", movieOfActions(actions)).string();
    cvuic::ExtensionFX surface;
    fuzz::LoadAndPlay(surface, path);
    surface.unload();
}

void Read(std::string_view input)
{
    if (input.empty())
        return;
    const std::string_view payload = input.substr(1);
    switch (static_cast<Kind>(static_cast<uint8_t>(input[0]) % 3))
    {
    case Kind::ByteCodeUnit: runUnit(payload, false); break;
    case Kind::SizedByteCodeUnit: runUnit(payload, true); break;
    case Kind::Actions: runActions(payload); break;
    }
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.setUp = &fuzz::StartPlayer, .read = &Read};
