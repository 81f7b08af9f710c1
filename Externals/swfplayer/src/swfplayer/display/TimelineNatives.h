#pragma once

/// The methods that movie clips have in both languages, once the clip is known.
namespace swfplayer
{

class SpriteInstance;
struct FunctionCall;

void spritePlay(SpriteInstance& clip, const FunctionCall& fn);
void spriteStop(SpriteInstance& clip, const FunctionCall& fn);
void spriteGotoAndPlay(SpriteInstance& clip, const FunctionCall& fn);
void spriteGotoAndStop(SpriteInstance& clip, const FunctionCall& fn);
void spriteNextFrame(SpriteInstance& clip, const FunctionCall& fn);
void spritePrevFrame(SpriteInstance& clip, const FunctionCall& fn);
/// Arguments: whether to lock the centre to the pointer, then the left, top, right and bottom limits.
void spriteStartDrag(SpriteInstance& clip, const FunctionCall& fn);
void spriteStopDrag(SpriteInstance& clip, const FunctionCall& fn);

}  // namespace swfplayer
