/*
 * Describes the classes of flash.display in one table and hands it to the package. Classes with
 * more behaviour of their own, such as BitmapData and Loader, bring a finished description, while
 * the others are put together here from the method lists and constructors that the native
 * functions provide.
 */
#include "swfplayer/as3/DisplayPackage.h"

#include "swfplayer/as3/Bitmap.h"
#include "swfplayer/as3/DisplayNatives.h"
#include "swfplayer/as3/FiltersPackage.h"
#include "swfplayer/as3/Loader.h"
#include "swfplayer/as3/Stage.h"
#include "swfplayer/avm2/ASPackage.h"

namespace swfplayer
{

namespace
{

constexpr NativeConstant kAlignments[] = {
    {"BOTTOM", "B"}, {"BOTTOM_LEFT", "BL"}, {"BOTTOM_RIGHT", "BR"}, {"LEFT", "L"},
    {"RIGHT", "R"},  {"TOP", "T"},          {"TOP_LEFT", "TL"},     {"TOP_RIGHT", "TR"},
};

constexpr const char* kContainer = "flash.display.DisplayObjectContainer";

}  // namespace

void registerDisplay(ASPackage& package)
{
    // DisplayObject, DisplayObjectContainer, Sprite and MovieClip each build on the one before,
    // and Bitmap needs DisplayObject, so keep a base ahead of the classes that name it. Sprite and
    // MovieClip share creator and constructor; only the base and the additional methods tell them
    // apart.
    const NativeClass classes[] = {
        {.name = "FrameLabel"},
        {.name = "DisplayObject", .base = "flash.events.EventDispatcher", .methods = getDisplayObjectMethods()},
        {.name = "DisplayObjectContainer", .base = "flash.display.DisplayObject", .methods = getContainerMethods()},
        {.name = "Sprite", .base = kContainer, .creator = createEmptySpriteInstance, .constructor = spriteConstructor},
        {.name = "MovieClip",
         .base = "flash.display.Sprite",
         .creator = createEmptySpriteInstance,
         .constructor = spriteConstructor,
         .methods = getMovieClipMethods()},
        Loader::kClass,
        ASLoaderInfo::kClass,
        {.name = "StageAlign", .constants = kAlignments},
        {.name = "Stage", .base = kContainer, .creator = createNative<StageSprite>},
        kBitmapDataChannelClass,
        ASBitmapData::kClass,
        Bitmap::kClass,
    };
    package.defineClasses(classes);
}

}  // namespace swfplayer
