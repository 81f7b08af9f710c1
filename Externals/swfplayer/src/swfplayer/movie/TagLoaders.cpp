// The index of the tags that the player reads. A loader is defined beside what it builds.

#include "swfplayer/movie/TagLoaders.h"

#include "swfplayer/avm1/ButtonDefinition.h"
#include "swfplayer/avm1/DoActionTag.h"
#include "swfplayer/bitmap/BitmapTags.h"
#include "swfplayer/media/SoundTags.h"
#include "swfplayer/media/Video.h"
#include "swfplayer/movie/ControlTags.h"
#include "swfplayer/movie/PlaceObjectTag.h"
#include "swfplayer/movie/SymbolTags.h"
#include "swfplayer/shape/ShapeTags.h"
#include "swfplayer/text/TextTags.h"

#include <algorithm>

namespace swfplayer
{

namespace
{

/// For a tag that is known but holds nothing that the player uses.
void skipTag(Stream&, TagType, MovieDefinitionSub&) {}

// Pairs a tag type with the function that reads it. Several rows may name the same loader, which
// can tell the versions apart by the type it is handed: placeObjectLoader serves three types, and
// PlaceObjectTag picks its way of reading from that argument.
struct LoaderRow
{
    TagType type = TagType::End;
    TagLoader loader = nullptr;
};

// A tag has to be listed here to be read. A type without a row makes readTag log a message and
// pass on, while a row with skipTag passes over the tag silently, so known but unused tags don't
// fill the log. ShowFrame has no row because readTag counts it before it asks for a loader. The
// order of the rows only groups them for the reader, as long as a type is listed once; of two rows
// for one type, the second would never be found.
constexpr LoaderRow kLoaders[] = {
    // The timeline.
    {TagType::PlaceObject, placeObjectLoader},
    {TagType::PlaceObject2, placeObjectLoader},
    {TagType::PlaceObject3, placeObjectLoader},
    {TagType::RemoveObject, removeObjectLoader},
    {TagType::RemoveObject2, removeObjectLoader},
    {TagType::SetBackgroundColor, backgroundColorLoader},
    {TagType::FrameLabel, frameLabelLoader},
    {TagType::DefineSprite, defineSpriteLoader},

    // Shapes and bitmaps.
    {TagType::DefineShape, loadDefineShape},
    {TagType::DefineShape2, loadDefineShape},
    {TagType::DefineShape3, loadDefineShape},
    {TagType::DefineShape4, loadDefineShape},
    {TagType::DefineMorphShape, loadDefineMorphShape},
    {TagType::DefineMorphShape2, loadDefineMorphShape},
    {TagType::DefineBits, loadDefineBitsJpeg},
    {TagType::DefineBitsJPEG2, loadDefineBitsJpeg},
    {TagType::DefineBitsJPEG3, loadDefineBitsJpeg},
    {TagType::DefineBitsLossless, loadDefineBitsLossless},
    {TagType::DefineBitsLossless2, loadDefineBitsLossless},
    {TagType::NativeBitmap, loadDefineBitsNative},
    {TagType::JPEGTables, skipTag},

    // Buttons.
    {TagType::DefineButton, buttonLoader},
    {TagType::DefineButton2, buttonLoader},
    {TagType::DefineButtonSound, buttonSoundLoader},
    // Text.
    {TagType::DefineFont, defineFontLoader},
    {TagType::DefineFont2, defineFontLoader},
    {TagType::DefineFont3, defineFontLoader},
    {TagType::DefineFontInfo, defineFontInfoLoader},
    {TagType::DefineFontInfo2, defineFontInfoLoader},
    {TagType::DefineFontAlignZones, defineFontAlignZonesLoader},
    {TagType::DefineFontName, defineFontNameLoader},
    {TagType::DefineText, defineTextLoader},
    {TagType::DefineText2, defineTextLoader},
    {TagType::DefineEditText, defineEditTextLoader},
    {TagType::CSMTextSettings, textSettingsLoader},

    // Sound and video.
    {TagType::DefineSound, defineSoundLoader},
    {TagType::StartSound, startSoundLoader},
    {TagType::SoundStreamHead, soundStreamHeadLoader},
    {TagType::SoundStreamHead2, soundStreamHeadLoader},
    {TagType::SoundStreamBlock, soundStreamBlockLoader},
    {TagType::DefineVideoStream, defineVideoLoader},
    {TagType::VideoFrame, skipTag},

    // Scripts and names.
    {TagType::DoAction, doActionLoader},
    {TagType::DoInitAction, doInitActionLoader},
    {TagType::DoABC, doAbcLoader},
    {TagType::DoSizedABC, doAbcLoader},
    {TagType::SymbolClass, symbolClassLoader},
    {TagType::ExportAssets, exportAssetsLoader},
    {TagType::ImportAssets, importAssetsLoader},
    {TagType::ImportAssets2, importAssetsLoader},

    // The file.
    {TagType::FileAttributes, loadFileAttributesTag},
    {TagType::DefineSceneAndFrameLabelData, sceneDataLoader},
    {TagType::DebugID, debugIdLoader},
    {TagType::End, skipTag},
    {TagType::Protect, skipTag},
    {TagType::EnableDebugger, skipTag},
    {TagType::EnableDebugger2, skipTag},
    {TagType::SetTabIndex, skipTag},
    {TagType::Metadata, skipTag},
};

}  // namespace

// Null means that the type has no row, so callers must test the result before calling it, as
// readTag does. PlaceObject2, for example, gives placeObjectLoader, and JPEGTables gives skipTag,
// which is not null.
TagLoader getTagLoader(TagType type)
{
    // Compares only the type of each row, from the top, and stops at the first match. The search
    // is linear and runs once for each tag that readTag looks up, not while frames play.
    const LoaderRow* row = std::ranges::find(kLoaders, type, &LoaderRow::type);
    // A failed search ends one past the last row, which must not be read.
    return row != std::end(kLoaders) ? row->loader : nullptr;
}

}  // namespace swfplayer
