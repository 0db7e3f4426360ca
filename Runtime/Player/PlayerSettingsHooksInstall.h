// What the player settings and the quality settings read from the layers above the object model,
// installed by the player's start-up before the global managers load: the graphics capabilities'
// sRGB support (the effective colour space), whether a graphics device exists and the cursor images
// (the default cursor), and the player preferences (the "VexelGraphicsQuality" override).
#pragma once

void InstallPlayerSettingsHooks();
// Also forgets the default cursor.
void UninstallPlayerSettingsHooks();
