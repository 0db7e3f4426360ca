// Every scene the builder writes holds its render settings (class 104), after its game objects:
// the class's defaults (no fog, the default ambient) unless the scene's content fills them.
#pragma once

class RenderSettings;

// New settings with their defaults; the caller owns them and keeps them until the scene is written.
RenderSettings* MakeSceneRenderSettings();
