// "Driven.GIProbe" (on the point light of the "gi" data): when Time.frameCount reaches
// GIScene::kFlatAmbientFrame it drops the render settings' sky (RenderSettings.skybox), at
// GIScene::kMoveFrameCount it moves its transform to GIScene::kPointMoved, at
// GIScene::kDebugViewFrame it selects the wall in the GI debug view, at GIScene::kAlbedoFetchFrame
// it fetches the system's albedo debug texture and logs it ("Driven.GIProbe albedo: <n> <texels>
// <name>"), and at GIScene::kDarkFrame it
// turns both lights (Light.intensity) and the ambient sky colour to black; every frame whose
// realtime lightmap of the scene's system differs from the one it logged last, it logs
// "Driven.GIProbe: frame <n> atlas <side> <texels>", the atlas texels row by row as eight hex
// digits each. The test solves the same system with the kit and compares.
#pragma once

struct ManagedImage;

// Defines "Driven.GIProbe" in the driven assembly.
void DefineGIProbeClass(ManagedImage* image);
