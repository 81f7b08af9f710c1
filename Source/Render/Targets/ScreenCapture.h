#pragma once

class TextureRenderTarget;

/// The player's screenshot, handed to the platform's photo album.
void TakeScreenshot();
/// The same through the depth of field.
void TakeFancyScreenshot();
/// Draws the current scene into a created target with colour. `readBack` 1 also shares the picture; `keepNamePlates`
/// 0 hides the racers' name plates meanwhile.
void RenderSceneToTarget(TextureRenderTarget& target, int readBack, int keepNamePlates);
/// The same through the depth of field.
void RenderFancySceneToTarget(TextureRenderTarget& target, int readBack, int keepNamePlates);
/// Without name plates and race overlay; for the depth pass of the fancy captures.
void RenderSceneToTargetNoOverlay(TextureRenderTarget& target);
