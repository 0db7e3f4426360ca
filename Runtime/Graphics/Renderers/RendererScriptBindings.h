// The engine side of the script classes VexelEngine.Renderer, VexelEngine.MeshFilter,
// VexelEngine.LineRenderer and VexelEngine.SkinnedMeshRenderer: the renderer classes' rows of the internal-call list (its binding block), which
// RegisterRendererInternalCalls registers; the player runs it at start-up. A null or destroyed
// script object raises the script's NullReferenceException.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelEngine
{
    struct Bounds;
    struct Vector3;
}

void RegisterRendererInternalCalls();

namespace RendererScriptBindings
{
    ManagedBool get_enabled(ManagedObjectHeader* self);
    void set_enabled(ManagedObjectHeader* self, ManagedBool value);
    // The mode value as given.
    void set_shadowCastingMode(ManagedObjectHeader* self, int32_t value);
    void set_castShadows(ManagedObjectHeader* self, ManagedBool value);
    void set_receiveShadows(ManagedObjectHeader* self, ManagedBool value);
    // The renderer's own instance of slot 0's material.
    ManagedObjectHeader* get_material(ManagedObjectHeader* self);
    // Slot 0 (made when there are no slots); set_material does the same as set_sharedMaterial.
    void set_material(ManagedObjectHeader* self, ManagedObjectHeader* value);
    ManagedObjectHeader* get_sharedMaterial(ManagedObjectHeader* self);
    void set_sharedMaterial(ManagedObjectHeader* self, ManagedObjectHeader* value);
    // One slot per element (null and destroyed elements give empty slots); a null array raises
    // "material array is null" and changes nothing.
    void set_sharedMaterials(ManagedObjectHeader* self, ManagedArray* value);
    void INTERNAL_get_bounds(ManagedObjectHeader* self, VexelEngine::Bounds* value);
    int32_t get_sortingOrder(ManagedObjectHeader* self);
    // The value truncated to 16 bits.
    void set_sortingOrder(ManagedObjectHeader* self, int32_t value);
}

namespace MeshFilterScriptBindings
{
    // The filter's own copy of its mesh.
    ManagedObjectHeader* get_mesh(ManagedObjectHeader* self);
    void set_mesh(ManagedObjectHeader* self, ManagedObjectHeader* value);
    ManagedObjectHeader* get_sharedMesh(ManagedObjectHeader* self);
    void set_sharedMesh(ManagedObjectHeader* self, ManagedObjectHeader* value);
}

namespace LineRendererScriptBindings
{
    // Both widths, then the bounds are marked dirty.
    void INTERNAL_CALL_SetWidth(ManagedObjectHeader* self, float start, float end);
    // LineRenderer::SetPosition: an index outside the points logs an error and stores nothing.
    void INTERNAL_CALL_SetPosition(ManagedObjectHeader* self, int32_t index, VexelEngine::Vector3* position);
}

namespace SkinnedMeshRendererScriptBindings
{
    // One Transform wrapper per bone, null where the reference does not resolve.
    ManagedArray* get_bones(ManagedObjectHeader* self);
    // The transforms' instance ids (0 for null elements); a null array sets an empty list.
    void set_bones(ManagedObjectHeader* self, ManagedArray* value);
    ManagedObjectHeader* get_sharedMesh(ManagedObjectHeader* self);
    void set_sharedMesh(ManagedObjectHeader* self, ManagedObjectHeader* value);
}
