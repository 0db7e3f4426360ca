// The sprite module's answer to a rect transform's reset (SetRectTransformSpriteShapeHook): the
// sprite of the game object's sprite renderer, as a size in units and a pivot point.
#pragma once

// Installed by the player at start-up.
void InstallSpriteRectTransformShape();
