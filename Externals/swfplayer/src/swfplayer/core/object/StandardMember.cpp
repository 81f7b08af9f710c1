/*
 * Translates property names and property numbers into the built-in members of script objects.
 * `initStandardMemberNames` loads a constant table of names into a hash, which
 * `getStandardMemberId` then searches; until that call, and again after
 * `clearStandardMemberNames`, it finds no names. Access by number takes another path: the number
 * selects a name from a second table, and the character is read or written by that name, just as
 * if a script had spelled it out.
 */
#include "swfplayer/core/object/StandardMember.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/object/ASObject.h"

namespace swfplayer
{
namespace
{

// One spelling of a built-in member. Plain pointers and ids let the whole table be a compile-time
// constant, so nothing has to be constructed before `initStandardMemberNames` runs.
struct MemberName
{
    const char* name;
    StandardMember id;
};

// Several names may lead to one id, so a class handles a member once for all its spellings: `_x`
// and `x` both give `X`, and `Rotation` has four names. Each name may appear only once, because a
// second entry would compete with the first for the same key. The order of the entries does not
// matter. A name that is absent here is not a standard member and gets `None`.
constexpr MemberName kMemberNames[] = {
    {"_x", StandardMember::X},
    {"x", StandardMember::X},
    {"_y", StandardMember::Y},
    {"y", StandardMember::Y},
    {"_xscale", StandardMember::ScaleX},
    {"scaleX", StandardMember::ScaleX},
    {"_yscale", StandardMember::ScaleY},
    {"scaleY", StandardMember::ScaleY},
    {"_currentframe", StandardMember::CurrentFrame},
    {"currentFrame", StandardMember::CurrentFrame},
    {"_totalframes", StandardMember::TotalFrames},
    {"totalFrames", StandardMember::TotalFrames},
    {"_alpha", StandardMember::Alpha},
    {"alpha", StandardMember::Alpha},
    {"_visible", StandardMember::Visible},
    {"visible", StandardMember::Visible},
    {"_width", StandardMember::Width},
    {"width", StandardMember::Width},
    {"_height", StandardMember::Height},
    {"height", StandardMember::Height},
    {"_rotation", StandardMember::Rotation},
    {"_zrotation", StandardMember::Rotation},
    {"rotationZ", StandardMember::Rotation},
    {"rotation", StandardMember::Rotation},
    {"_target", StandardMember::TargetPath},
    {"_framesloaded", StandardMember::FramesLoaded},
    {"_name", StandardMember::Name},
    {"name", StandardMember::Name},
    {"_droptarget", StandardMember::DropTarget},
    {"_url", StandardMember::Url},
    {"url", StandardMember::Url},
    {"_highquality", StandardMember::HighQuality},
    {"_focusrect", StandardMember::FocusRect},
    {"_soundbuftime", StandardMember::SoundBufTime},
    {"_xmouse", StandardMember::MouseX},
    {"mouseX", StandardMember::MouseX},
    {"_ymouse", StandardMember::MouseY},
    {"mouseY", StandardMember::MouseY},
    {"_parent", StandardMember::Parent},
    {"parent", StandardMember::Parent},
    {"text", StandardMember::Text},
    {"htmlText", StandardMember::HtmlText},
    {"textWidth", StandardMember::TextWidth},
    {"textHeight", StandardMember::TextHeight},
    {"textColor", StandardMember::TextColor},
    {"border", StandardMember::Border},
    {"multiline", StandardMember::Multiline},
    {"wordWrap", StandardMember::WordWrap},
    {"leading", StandardMember::Leading},
    {"type", StandardMember::Type},
    {"backgroundColor", StandardMember::BackgroundColor},
    {"_this", StandardMember::UnderscoreThis},
    {"this", StandardMember::This},
    {"_root", StandardMember::Root},
    {"root", StandardMember::Root},
    {".", StandardMember::Dot},
    {"..", StandardMember::DotDot},
    {"_level0", StandardMember::Level0},
    {"_global", StandardMember::Global},
    {"stage", StandardMember::Stage},
    {"enabled", StandardMember::Enabled},
    {"transform", StandardMember::Transform},
    {"matrix", StandardMember::Matrix},
    {"concatenatedMatrix", StandardMember::ConcatenatedMatrix},
    {"colorTransform", StandardMember::ColorTransform},
    {"concatenatedColorTransform", StandardMember::ConcatenatedColorTransform},
    {"length", StandardMember::Length},
    {"prototype", StandardMember::Prototype},
    {"graphics", StandardMember::Graphics},
    {"filters", StandardMember::Filters},
    {"blurX", StandardMember::BlurX},
    {"blurY", StandardMember::BlurY},
    {"currentLabel", StandardMember::CurrentLabel},
    {"currentLabels", StandardMember::CurrentLabels},
    {"styleSheet", StandardMember::StyleSheet},
    {"maxChars", StandardMember::MaxChars},
    {"displayAsPassword", StandardMember::DisplayAsPassword},
    {"restrict", StandardMember::Restrict},
    {"numLines", StandardMember::NumLines},
    {"numChildren", StandardMember::NumChildren},
    {"mouseEnabled", StandardMember::MouseEnabled},
    {"mouseChildren", StandardMember::MouseChildren},
    {"stageWidth", StandardMember::StageWidth},
    {"stageHeight", StandardMember::StageHeight},
    {"scaleMode", StandardMember::ScaleMode},
    {"align", StandardMember::Align},
    {"left", StandardMember::Left},
    {"right", StandardMember::Right},
    {"top", StandardMember::Top},
    {"bottom", StandardMember::Bottom},
    {"target", StandardMember::Target},
    {"currentTarget", StandardMember::CurrentTarget},
    {"eventPhase", StandardMember::EventPhase},
    {"buttonDown", StandardMember::ButtonDown},
    {"localX", StandardMember::LocalX},
    {"localY", StandardMember::LocalY},
    {"stageX", StandardMember::StageX},
    {"stageY", StandardMember::StageY},
    {"componentX", StandardMember::ComponentX},
    {"componentY", StandardMember::ComponentY},
    {"mapBitmap", StandardMember::MapBitmap},
    {"mapPoint", StandardMember::MapPoint},
    {"bitmapData", StandardMember::BitmapData},
    {"contentLoaderInfo", StandardMember::ContentLoaderInfo},
    {"content", StandardMember::Content},
    {"parameters", StandardMember::Parameters},
    {"loaderInfo", StandardMember::LoaderInfo},
    {"loader", StandardMember::Loader},
    {"frame", StandardMember::Frame},
    {"message", StandardMember::Message},
    {"charCode", StandardMember::CharCode},
    {"keyCode", StandardMember::KeyCode},
    {"altKey", StandardMember::AltKey},
    {"ctrlKey", StandardMember::CtrlKey},
    {"shiftKey", StandardMember::ShiftKey},
    {"mask", StandardMember::Mask},
    {"cacheAsBitmap", StandardMember::CacheAsBitmap},
    {"relatedObject", StandardMember::RelatedObject},
    {"focus", StandardMember::Focus},
    {"matrix3D", StandardMember::Matrix3D},
    {"_z", StandardMember::Z},
    {"z", StandardMember::Z},
    {"scaleZ", StandardMember::ScaleZ},
    {"_xrotation", StandardMember::RotationX},
    {"rotationX", StandardMember::RotationX},
    {"_yrotation", StandardMember::RotationY},
    {"rotationY", StandardMember::RotationY},
    {"_fov", StandardMember::Fov},
    {"_cameraDistanceSort", StandardMember::CameraDistanceSort},
    {"_reflectionDistance", StandardMember::ReflectionDistance},
    {"_reflectionAlpha", StandardMember::ReflectionAlpha},
    {"mapScaleX", StandardMember::MapScaleX},
    {"mapScaleY", StandardMember::MapScaleY},
    {"controllerID", StandardMember::ControllerId},
};

// The position in this array is the property number that scripts pass, so the order is fixed: 0 is
// `_x`, 6 is `_alpha` and 21 is `_ymouse`. Inserting or removing an entry would shift the numbers
// of all that follow. Names are stored instead of ids because the access goes through `readMember`
// and `writeMember`, which take names.
constexpr const char* kPropertyNames[] = {
    "_x",          "_y",     "_xscale",      "_yscale",    "_currentframe", "_totalframes",  "_alpha",
    "_visible",    "_width", "_height",      "_rotation",  "_target",       "_framesloaded", "_name",
    "_droptarget", "_url",   "_highquality", "_focusrect", "_soundbuftime", "@@ mystery",    "_xmouse",
    "_ymouse"};

// Shared by the whole program rather than kept per player. Only the two functions that fill and
// clear it change it; lookups just read.
StringHash<StandardMember, String> g_memberIds;

// Must hold before `kPropertyNames` is indexed, since the number comes from the caller and may be
// anything. With 22 names, 0 to 21 pass, while -1 and 22 do not.
bool isPropertyNumber(int number)
{
    // `ssize` is signed, so both comparisons are made between signed numbers and a negative one is
    // not turned into a huge index.
    return number >= 0 && number < std::ssize(kPropertyNames);
}

}  // namespace

// Has to run before the first lookup by name. Running it again stores the same ids under the same
// names, so the result does not change.
void initStandardMemberNames()
{
    // The final size is known, so making room once saves the table from growing step by step while
    // it is filled.
    g_memberIds.reserve(std::size(kMemberNames));
    for (const auto& [name, id] : kMemberNames)
        g_memberIds.set(name, id);
}

// Afterwards each lookup answers `None` until the names are loaded again, so it belongs after the
// last use of standard members.
void clearStandardMemberNames()
{
    g_memberIds.clear();
}

// Never fails: an unknown name is an ordinary case, and `None` tells the caller to treat it as a
// member that scripts defined themselves.
StandardMember getStandardMemberId(const String& name)
{
    // The pointer leads into the table and is null on a miss. The id is copied out at once, so no
    // caller depends on the table staying as it is.
    const StandardMember* id = g_memberIds.get(name);
    return id ? *id : StandardMember::None;
}

// Number 6 reads `_alpha` from the character. A number outside the table is logged and gives
// undefined, so a script with a bad number carries on.
ASValue getPropertyByIndex(ASObject& character, int number)
{
    ASValue result;
    // The return value of `readMember` is not needed: the result starts out undefined, which is
    // also what scripts see for a missing member.
    if (isPropertyNumber(number))
        character.readMember(kPropertyNames[number], result);
    else
        logError("error: invalid property query, property number %d\n", number);
    return result;
}

// The counterpart of `getPropertyByIndex`, with the same numbers: 7 writes `_visible`. A bad
// number is logged and leaves the character unchanged.
void setPropertyByIndex(ASObject& character, int number, const ASValue& value)
{
    // Writing by name lets the character apply its own handling of the member, the same as for an
    // assignment in a script. Whether it accepted the value is not reported.
    if (isPropertyNumber(number))
        character.writeMember(kPropertyNames[number], value);
    else
        logError("error: invalid setProperty, property number %d\n", number);
}

}  // namespace swfplayer
