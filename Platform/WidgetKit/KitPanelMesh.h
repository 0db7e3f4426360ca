// The dynamic mesh a panel draws: after a rebuild the panel hands its vertex, colour and uv arrays
// to one mesh of its own (made on first use and marked dynamic), shown by a mesh filter and mesh
// renderer on the panel's object with the panel's material. The quads keep the geometry's order
// (depth, then material), so that the batches draw back to front.
#pragma once
#include "Platform/WidgetKit/KitWidgets.h"

// Uploads the panel's filled arrays to its mesh; false (with an error logged and the mesh left as
// it was) when the panel holds more vertices than a mesh takes or the engine refused the mesh.
bool KitPanelMesh_Upload(KitPanel_Instance* panel);
// Destroys the panel's mesh (the panel's object going away).
void KitPanelMesh_Release(KitPanel_Instance* panel);
