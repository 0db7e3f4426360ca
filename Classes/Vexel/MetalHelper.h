// The Metal side of display surfaces: the system layer, the separately sized and multisampled
// target textures, the depth and stencil textures of a display, their registration as engine render
// surfaces, the drawable of each frame, and presenting (screenshot, copy onto the drawable, present).
// Metal is reached through the platform's interface (Platform/Metal) and the view's Metal layer.
#pragma once
#include "Classes/Vexel/DisplaySurface.h"

// Once the graphics device exists: Metal always resolves multisampling.
void InitRenderingMTL();

void SetupSystemLayerMTL(VexelDisplaySurfaceMTL* surface);
void ReleaseSystemLayerMTL(VexelDisplaySurfaceMTL* surface);
void SetupTargetTexturesMTL(VexelDisplaySurfaceMTL* surface);
void ReleaseTargetTexturesMTL(VexelDisplaySurfaceMTL* surface);
void SetupDepthTexturesMTL(VexelDisplaySurfaceMTL* surface);
void ReleaseDepthTexturesMTL(VexelDisplaySurfaceMTL* surface);
void RegisterEngineSurfacesMTL(VexelDisplaySurfaceMTL* surface);
void UnregisterEngineSurfacesMTL(VexelDisplaySurfaceMTL* surface);
// The frame's drawable: taken from the layer at the frame's start, let go at its end.
void BeginDisplayFrameMTL(VexelDisplaySurfaceMTL* surface);
void EndDisplayFrameMTL(VexelDisplaySurfaceMTL* surface);
void PreparePresentMTL(VexelDisplaySurfaceMTL* surface);
// Schedules the frame's drawable for presenting on the frame's command buffer, once a frame.
void PresentSurfaceMTL(VexelDisplaySurfaceMTL* surface);
// Everything a surface holds (teardown).
void ReleaseSurfaceMTL(VexelDisplaySurfaceMTL* surface);
