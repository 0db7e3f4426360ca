// "Driven.LightmapWalker" (on the "Lightmap Walker" of the "lightmapped" data's level0): when
// Time.frameCount reaches LightmappedScene::kLoadFrameCount it loads both baked-lightmap scenes
// additively through the script API's scene manager, in their order; at kUnloadFrameCount it
// unloads the first through the engine's scene manager (the script API has no scene unload). It
// logs nothing, so the run's log stays clean.
#pragma once

struct ManagedImage;

// Defines "Driven.LightmapWalker" in the driven assembly.
void DefineLightmapWalkerClass(ManagedImage* image);
