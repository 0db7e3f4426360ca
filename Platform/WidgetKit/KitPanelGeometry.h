// The geometry a panel draws: its widgets' quads in the panel's space, in one vertex array ordered
// by depth and then by material (atlas, texture), with the drawn colour (alpha multiplied down to
// the panel's) and texture coordinates; a sprite with borders is cut into nine quads, a label gives
// one quad per glyph of its bitmap font (batched with its font's atlas). The arrays
// are the panel's and only grow, so a rebuild of the same widgets allocates no vertex storage.
#pragma once
#include "Platform/WidgetKit/KitWidgets.h"

// Four vertices a quad, in the order bottom-left, top-left, top-right, bottom-right.
constexpr int32_t kKitVerticesPerQuad = 4;
// The most vertices one panel's mesh takes (the engine's meshes index with 16 bits); the arrays grow
// past it only for a panel that needs more.
constexpr int32_t kKitPanelMaxVertices = 65000;

// Fills the panel's arrays from its widgets; returns the vertex count.
int32_t KitPanelGeometry_Fill(KitPanel_Instance* panel);
