// Fills the player loop's step table with the work of the layers above the object model that the
// player links: graphics device frames, preloading and the quality level's vertical sync.
#pragma once

void InstallPlayerLoopSteps();
// Empties what InstallPlayerLoopSteps filled.
void UninstallPlayerLoopSteps();
