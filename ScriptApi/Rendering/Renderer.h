// VexelEngine.Mesh (the geometry asset), VexelEngine.MeshFilter, the renderer component base
// VexelEngine.Renderer, VexelEngine.MeshRenderer, VexelEngine.SkinnedMeshRenderer and
// VexelEngine.LineRenderer: wrappers whose members are internal calls; value types cross through
// locals.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct Mesh_Instance : Object_Instance
    {
    };
    struct MeshFilter_Instance : Component_Instance
    {
    };
    struct Renderer_Instance : Component_Instance
    {
    };
    struct MeshRenderer_Instance : Renderer_Instance
    {
    };
    struct SkinnedMeshRenderer_Instance : Renderer_Instance
    {
    };
    struct LineRenderer_Instance : Renderer_Instance
    {
    };
    static_assert(sizeof(Renderer_Instance) == sizeof(Object_Instance) && sizeof(Mesh_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord Mesh_Class;
    extern ManagedClassRecord MeshFilter_Class;
    extern ManagedClassRecord Renderer_Class;
    extern ManagedClassRecord MeshRenderer_Class;
    extern ManagedClassRecord SkinnedMeshRenderer_Class;
    extern ManagedClassRecord LineRenderer_Class;

    // Mesh: the constructor creates the engine mesh; Clear() keeps the vertex layout.
    void Mesh_ctor(Mesh_Instance* self, const MethodRecord* method);
    void Mesh_Clear(Mesh_Instance* self, ManagedBool keepVertexLayout, const MethodRecord* method);
    void Mesh_Clear_KeepLayout(Mesh_Instance* self, const MethodRecord* method);
    ManagedArray* Mesh_get_vertices(Mesh_Instance* self, const MethodRecord* method);
    void Mesh_set_vertices(Mesh_Instance* self, ManagedArray* value, const MethodRecord* method);
    ManagedArray* Mesh_get_normals(Mesh_Instance* self, const MethodRecord* method);
    void Mesh_set_normals(Mesh_Instance* self, ManagedArray* value, const MethodRecord* method);
    void Mesh_set_tangents(Mesh_Instance* self, ManagedArray* value, const MethodRecord* method);
    void Mesh_set_uv(Mesh_Instance* self, ManagedArray* value, const MethodRecord* method);
    void Mesh_set_uv2(Mesh_Instance* self, ManagedArray* value, const MethodRecord* method);
    void Mesh_set_colors32(Mesh_Instance* self, ManagedArray* value, const MethodRecord* method);
    void Mesh_set_triangles(Mesh_Instance* self, ManagedArray* value, const MethodRecord* method);
    Bounds Mesh_get_bounds(Mesh_Instance* self, const MethodRecord* method);
    int32_t Mesh_get_vertexCount(Mesh_Instance* self, const MethodRecord* method);
    void Mesh_RecalculateBounds(Mesh_Instance* self, const MethodRecord* method);
    void Mesh_Optimize(Mesh_Instance* self, const MethodRecord* method);
    void Mesh_MarkDynamic(Mesh_Instance* self, const MethodRecord* method);
    void Mesh_CombineMeshes(Mesh_Instance* self, ManagedArray* combine, ManagedBool mergeSubMeshes, ManagedBool useMatrices, const MethodRecord* method);
    void Mesh_CombineMeshes_WithMatrices(Mesh_Instance* self, ManagedArray* combine, ManagedBool mergeSubMeshes, const MethodRecord* method);

    Object_Instance* MeshFilter_get_mesh(MeshFilter_Instance* self, const MethodRecord* method);
    void MeshFilter_set_mesh(MeshFilter_Instance* self, Object_Instance* value, const MethodRecord* method);
    Object_Instance* MeshFilter_get_sharedMesh(MeshFilter_Instance* self, const MethodRecord* method);
    void MeshFilter_set_sharedMesh(MeshFilter_Instance* self, Object_Instance* value, const MethodRecord* method);

    ManagedBool Renderer_get_enabled(Renderer_Instance* self, const MethodRecord* method);
    void Renderer_set_enabled(Renderer_Instance* self, ManagedBool value, const MethodRecord* method);
    void Renderer_set_shadowCastingMode(Renderer_Instance* self, int32_t value, const MethodRecord* method);
    void Renderer_set_castShadows(Renderer_Instance* self, ManagedBool value, const MethodRecord* method);
    void Renderer_set_receiveShadows(Renderer_Instance* self, ManagedBool value, const MethodRecord* method);
    Object_Instance* Renderer_get_material(Renderer_Instance* self, const MethodRecord* method);
    void Renderer_set_material(Renderer_Instance* self, Object_Instance* value, const MethodRecord* method);
    Object_Instance* Renderer_get_sharedMaterial(Renderer_Instance* self, const MethodRecord* method);
    void Renderer_set_sharedMaterial(Renderer_Instance* self, Object_Instance* value, const MethodRecord* method);
    void Renderer_set_sharedMaterials(Renderer_Instance* self, ManagedArray* value, const MethodRecord* method);
    Bounds Renderer_get_bounds(Renderer_Instance* self, const MethodRecord* method);
    int32_t Renderer_get_sortingOrder(Renderer_Instance* self, const MethodRecord* method);
    void Renderer_set_sortingOrder(Renderer_Instance* self, int32_t value, const MethodRecord* method);

    // SkinnedMeshRenderer: bones as a Transform array (null elements for missing transforms; a null
    // array sets none) and the deformed mesh.
    ManagedArray* SkinnedMeshRenderer_get_bones(SkinnedMeshRenderer_Instance* self, const MethodRecord* method);
    void SkinnedMeshRenderer_set_bones(SkinnedMeshRenderer_Instance* self, ManagedArray* value, const MethodRecord* method);
    Object_Instance* SkinnedMeshRenderer_get_sharedMesh(SkinnedMeshRenderer_Instance* self, const MethodRecord* method);
    void SkinnedMeshRenderer_set_sharedMesh(SkinnedMeshRenderer_Instance* self, Object_Instance* value, const MethodRecord* method);

    // LineRenderer: the ribbon's start and end widths, and one of its points (the engine logs a bad
    // index).
    void LineRenderer_SetWidth(LineRenderer_Instance* self, float start, float end, const MethodRecord* method);
    void LineRenderer_SetPosition(LineRenderer_Instance* self, int32_t index, Vector3 position, const MethodRecord* method);

    // Defines CombineInstance first, then the classes above.
    void DefineRendererClasses(ManagedImage* image);
}
