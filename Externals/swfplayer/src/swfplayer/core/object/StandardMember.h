/*
 * Numbers the built-in properties and declares two ways to reach them: `getStandardMemberId` turns
 * a member name into an id, while `getPropertyByIndex` and `setPropertyByIndex` take an
 * ActionScript 1 property number for a given object. One id range, 0 to 111 without gaps, serves
 * display objects, text fields, events and bitmaps alike. An id therefore says which property is
 * meant, not whether a given object has it.
 */
#pragma once

#include <cstdint>

namespace swfplayer
{

class ASObject;
class ASValue;
class String;

/// The built-in properties, which objects answer with a switch. The names that ActionScript 1/2 and 3 have for the
/// same property share an id.
enum class StandardMember : int32_t
{
    // Negative, so that it cannot be taken for `X`, which is 0.
    None = -1,
    X = 0,
    Y = 1,
    ScaleX = 2,
    ScaleY = 3,
    CurrentFrame = 4,
    TotalFrames = 5,
    Alpha = 6,
    Visible = 7,
    Width = 8,
    Height = 9,
    Rotation = 10,
    TargetPath = 11,
    FramesLoaded = 12,
    Name = 13,
    DropTarget = 14,
    Url = 15,
    HighQuality = 16,
    FocusRect = 17,
    SoundBufTime = 18,
    // Up to 18 the ids equal the ActionScript 1 property numbers, but here they part: number 19 is
    // `_quality` there, and the mouse position is 20 and 21. A property number from 19 on cannot
    // simply be cast to this enum.
    MouseX = 19,
    MouseY = 20,
    Parent = 21,
    Text = 22,
    HtmlText = 23,
    TextWidth = 24,
    TextHeight = 25,
    TextColor = 26,
    Border = 27,
    Multiline = 28,
    WordWrap = 29,
    Leading = 30,
    Type = 31,
    BackgroundColor = 32,
    UnderscoreThis = 33,
    This = 34,
    Root = 35,
    Dot = 36,
    DotDot = 37,
    Level0 = 38,
    Global = 39,
    Stage = 40,
    Enabled = 41,
    Transform = 42,
    Matrix = 43,
    ConcatenatedMatrix = 44,
    ColorTransform = 45,
    ConcatenatedColorTransform = 46,
    Length = 47,
    Prototype = 48,
    Graphics = 49,
    Filters = 50,
    BlurX = 51,
    BlurY = 52,
    CurrentLabel = 53,
    CurrentLabels = 54,
    StyleSheet = 55,
    MaxChars = 56,
    DisplayAsPassword = 57,
    Restrict = 58,
    NumLines = 59,
    NumChildren = 60,
    MouseEnabled = 61,
    MouseChildren = 62,
    StageWidth = 63,
    StageHeight = 64,
    ScaleMode = 65,
    Align = 66,
    Left = 67,
    Right = 68,
    Top = 69,
    Bottom = 70,
    Target = 71,
    CurrentTarget = 72,
    EventPhase = 73,
    ButtonDown = 74,
    LocalX = 75,
    LocalY = 76,
    StageX = 77,
    StageY = 78,
    ComponentX = 79,
    ComponentY = 80,
    MapBitmap = 81,
    MapPoint = 82,
    BitmapData = 83,
    ContentLoaderInfo = 84,
    Content = 85,
    Parameters = 86,
    LoaderInfo = 87,
    Loader = 88,
    Frame = 89,
    Message = 90,
    CharCode = 91,
    KeyCode = 92,
    AltKey = 93,
    CtrlKey = 94,
    ShiftKey = 95,
    Mask = 96,
    CacheAsBitmap = 97,
    RelatedObject = 98,
    Focus = 99,
    Matrix3D = 100,
    Z = 101,
    ScaleZ = 102,
    RotationX = 103,
    RotationY = 104,
    Fov = 105,
    CameraDistanceSort = 106,
    ReflectionDistance = 107,
    ReflectionAlpha = 108,
    MapScaleX = 109,
    MapScaleY = 110,
    // A new id takes the next free number, 112. C++ accepts two enumerators of equal value, so a
    // reused number would silently make two properties one.
    ControllerId = 111,
};

void initStandardMemberNames();
void clearStandardMemberNames();

/// Letter case counts.
StandardMember getStandardMemberId(const String& name);

/// ActionScript 1 reaches properties by the numbers 0 to 21; any other number is logged.
ASValue getPropertyByIndex(ASObject& character, int number);
void setPropertyByIndex(ASObject& character, int number, const ASValue& value);

}  // namespace swfplayer
