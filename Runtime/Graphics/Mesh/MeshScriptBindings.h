// The native side of VexelEngine.Mesh's internal calls. A mesh that is not readable refuses the
// vertex, normal, tangent, uv, colour, bounds-recalculation and triangle calls with an error.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace VexelEngine
{
    struct Bounds;
}

namespace MeshScriptBindings
{
    void Internal_Create(ManagedObjectHeader* mono);
    void Clear(ManagedObjectHeader* self, ManagedBool keepVertexLayout);
    ManagedArray* get_vertices(ManagedObjectHeader* self);
    void set_vertices(ManagedObjectHeader* self, ManagedArray* value);
    ManagedArray* get_normals(ManagedObjectHeader* self);
    void set_normals(ManagedObjectHeader* self, ManagedArray* value);
    void set_tangents(ManagedObjectHeader* self, ManagedArray* value);
    void set_uv(ManagedObjectHeader* self, ManagedArray* value);
    void set_uv2(ManagedObjectHeader* self, ManagedArray* value);
    void INTERNAL_get_bounds(ManagedObjectHeader* self, VexelEngine::Bounds* value);
    void set_colors32(ManagedObjectHeader* self, ManagedArray* value);
    void RecalculateBounds(ManagedObjectHeader* self);
    void Optimize(ManagedObjectHeader* self);
    void set_triangles(ManagedObjectHeader* self, ManagedArray* value);
    int32_t get_vertexCount(ManagedObjectHeader* self);
    void MarkDynamic(ManagedObjectHeader* self);
}
