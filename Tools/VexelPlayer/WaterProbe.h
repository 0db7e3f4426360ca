// "Driven.WaterProbe" (on the box of the "water" data): counts the cameras that draw its object
// (OnWillRenderObject), and in each Update logs the previous frame's counts by camera name; in the
// Update of WaterScene::kReadbackFrame it reads the target texture of the water's reflection
// camera back and logs its texels (the line forms are in Tools/ContentBuilder/WaterSceneContent.h).
#pragma once

struct ManagedImage;

// Defines "Driven.WaterProbe" in the driven assembly.
void DefineWaterProbeClass(ManagedImage* image);
