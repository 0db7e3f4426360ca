// The dynamic meshes a panel draws: one a batch of its geometry (KitPanelGeometry), each on a child
// object "Kit Batch" of the panel with a KitPanelBatch, a mesh filter and a mesh renderer. A batch
// draws the panel's material, or, when its texture is not the material's own, a copy of that
// material over its texture; its renderer's sorting order is the panel's depth times
// kKitPanelDepthOrders plus its place in the draw order, so that a later batch draws over an
// earlier one and a deeper panel over a shallower one. After a rebuild only the batches whose quads, colours,
// texture coordinates or texture came out different upload; batches no longer used stop drawing.
#pragma once
#include "Platform/WidgetKit/KitWidgets.h"

namespace VexelEngine
{
    struct Mesh_Instance;
    struct MeshRenderer_Instance;
}

struct KitPanelBatch_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Mesh_Instance* mesh;  // made with the batch, marked dynamic
    VexelEngine::MeshRenderer_Instance* renderer;
    ManagedObjectHeader* texture;         // what its quads draw, null for the panel material's own
    ManagedObjectHeader* ownMaterial;     // the copy of the panel's material over texture, once needed
    ManagedObjectHeader* ownSource;       // the panel material that copy was made from
    ManagedObjectHeader* drawnMaterial;   // the material last given to the renderer
    ManagedArray* vertices;               // Vector3[], what the mesh was last given
    ManagedArray* colors;                 // Color32[]
    ManagedArray* uvs;                    // Vector2[]
    ManagedArray* triangles;              // int[], six a quad, zeros past the used quads
    int32_t vertexCount;                  // the used part of the arrays; -1 before the first upload
    ManagedBool drawing;                  // its renderer is enabled
    int32_t uploadCount;                  // uploads to its mesh
    int32_t sortingOrder;                 // what its renderer was last given
};

extern ManagedClassRecord KitPanelBatch_Class;

// Sorting orders a panel's depth spans; a batch past the last of them shares it.
constexpr int32_t kKitPanelDepthOrders = 128;
// The sorting order of the panel's batch at that place (within a renderer's 16 bits).
int32_t KitPanelMesh_SortingOrder(KitPanel_Instance* panel, int32_t index);

// Hands the panel's filled batches to their meshes. False (with an error logged and that batch's
// mesh left as it was) when a batch holds more vertices than a mesh takes or the engine refused an
// object; the other batches still upload.
bool KitPanelMesh_Upload(KitPanel_Instance* panel);
// Destroys the panel's batch objects with their meshes and materials (the panel going away).
void KitPanelMesh_Release(KitPanel_Instance* panel);
// The batch objects' component, which the layout containers leave out of their children.
bool KitPanelMesh_IsBatchObject(VexelEngine::GameObject_Instance* gameObject);

void DefineKitPanelMeshClasses(ManagedImage* image);
