// Fills the player loop's step table with the work of the layers above the object model that the
// player links: graphics device frames, asset-bundle streams, preloading, the temporary render
// textures and the quality level's vertical sync; and the scene loads' clean-up hooks.
#pragma once

void InstallPlayerLoopSteps();
// Empties what InstallPlayerLoopSteps filled.
void UninstallPlayerLoopSteps();
