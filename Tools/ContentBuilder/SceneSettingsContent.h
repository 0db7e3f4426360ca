// Every scene the builder writes holds its render settings (class 104) and its lightmap settings
// (class 157), after its game objects: the classes' defaults (no fog, the default ambient, no
// lightmaps) unless the scene's content fills them.
#pragma once

class LightmapSettings;
class RenderSettings;

// New settings with their defaults; the caller owns them and keeps them until the scene is written.
RenderSettings* MakeSceneRenderSettings();
LightmapSettings* MakeSceneLightmapSettings();
