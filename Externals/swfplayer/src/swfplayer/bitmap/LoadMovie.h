#pragma once

#include "swfplayer/core/memory/RefCounted.h"

#include <string_view>

namespace swfplayer
{

class ASEnvironment;
class ASValue;
class BitmapInfo;
class Character;

enum class FileKind
{
    Image = 0,  ///< for the engine to load
    Movie = 1,
    Jpeg = 2
};

/// By the ending, whatever its letter case.
FileKind fileKind(std::string_view name);

/// Asks the host for the texture, and then the engine. Null when neither has it.
Ptr<BitmapInfo> loadBitmap(const char* path);

/// Puts a movie or a picture in the target's place and returns it, or null. An empty URL unloads the target.
Character* loadMovie(ASEnvironment& environment, const char* url, const ASValue& target);

}  // namespace swfplayer
