// "Driven.GIProbe" (on the point light of the "gi" data): when Time.frameCount reaches
// GIScene::kMoveFrameCount it moves its transform to GIScene::kPointMoved; every frame whose
// realtime lightmap of the scene's system differs from the one it logged last, it logs
// "Driven.GIProbe: frame <n> atlas <side> <texels>", the atlas texels row by row as eight hex
// digits each. The test solves the same system with the kit and compares.
#pragma once

struct ManagedImage;

// Defines "Driven.GIProbe" in the driven assembly.
void DefineGIProbeClass(ManagedImage* image);
