// The geometry a panel draws: its widgets' quads in the panel's space, in one vertex array ordered
// by depth and then by texture (a sprite's atlas's, a label's font atlas's, a texture widget's own),
// with the drawn colour (alpha multiplied down to the panel's) and texture coordinates; a sprite
// with borders is cut into nine quads, a label gives one quad per glyph of its bitmap font. The
// quads fall into batches: runs of one texture in that order, a new batch wherever the texture
// changes, so that drawing the batches in turn keeps the depth order. The arrays are the panel's
// and only grow, so a rebuild of the same widgets allocates no storage.
#pragma once
#include "Platform/WidgetKit/KitWidgets.h"

// Four vertices a quad, in the order bottom-left, top-left, top-right, bottom-right.
constexpr int32_t kKitVerticesPerQuad = 4;
// The most vertices one batch's mesh takes (the engine's meshes index with 16 bits).
constexpr int32_t kKitPanelMaxVertices = 65000;

// Fills the panel's arrays and its batches' ends and textures from its widgets; returns the vertex count.
int32_t KitPanelGeometry_Fill(KitPanel_Instance* panel);
