// Fills the player loop's step table with the work of the layers above the object model that the
// player links: graphics device frames, asset-bundle streams, preloading, the temporary render
// textures, the camera passes and dirty renderers, the quality level's vertical sync, the cameras'
// part of super-sampled screenshots; and the scene loads' clean-up hooks.
#pragma once

void InstallPlayerLoopSteps();
// Empties what InstallPlayerLoopSteps filled.
void UninstallPlayerLoopSteps();
