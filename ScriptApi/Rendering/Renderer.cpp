#include "ScriptApi/Rendering/Renderer.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/Rendering/CombineInstance.h"

namespace VexelEngine
{
    ManagedClassRecord Mesh_Class;
    ManagedClassRecord MeshFilter_Class;
    ManagedClassRecord Renderer_Class;
    ManagedClassRecord MeshRenderer_Class;
    ManagedClassRecord SkinnedMeshRenderer_Class;
    ManagedClassRecord LineRenderer_Class;

    // Mesh ------------------------------------------------------------------------------------

    void Mesh_ctor(Mesh_Instance* self, const MethodRecord*)
    {
        Object_ctor(self, nullptr);
        VEXEL_ICALL(Mesh_Internal_Create)(self);
    }
    void Mesh_Clear(Mesh_Instance* self, ManagedBool keepVertexLayout, const MethodRecord*) { VEXEL_ICALL(Mesh_Clear)(self, keepVertexLayout); }
    void Mesh_Clear_KeepLayout(Mesh_Instance* self, const MethodRecord*) { VEXEL_ICALL(Mesh_Clear)(self, 1); }
    ManagedArray* Mesh_get_vertices(Mesh_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Mesh_get_vertices)(self); }
    void Mesh_set_vertices(Mesh_Instance* self, ManagedArray* value, const MethodRecord*) { VEXEL_ICALL(Mesh_set_vertices)(self, value); }
    ManagedArray* Mesh_get_normals(Mesh_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Mesh_get_normals)(self); }
    void Mesh_set_normals(Mesh_Instance* self, ManagedArray* value, const MethodRecord*) { VEXEL_ICALL(Mesh_set_normals)(self, value); }
    void Mesh_set_tangents(Mesh_Instance* self, ManagedArray* value, const MethodRecord*) { VEXEL_ICALL(Mesh_set_tangents)(self, value); }
    void Mesh_set_uv(Mesh_Instance* self, ManagedArray* value, const MethodRecord*) { VEXEL_ICALL(Mesh_set_uv)(self, value); }
    void Mesh_set_uv2(Mesh_Instance* self, ManagedArray* value, const MethodRecord*) { VEXEL_ICALL(Mesh_set_uv2)(self, value); }
    void Mesh_set_colors32(Mesh_Instance* self, ManagedArray* value, const MethodRecord*) { VEXEL_ICALL(Mesh_set_colors32)(self, value); }
    void Mesh_set_triangles(Mesh_Instance* self, ManagedArray* value, const MethodRecord*) { VEXEL_ICALL(Mesh_set_triangles)(self, value); }
    Bounds Mesh_get_bounds(Mesh_Instance* self, const MethodRecord*)
    {
        Bounds value{};
        VEXEL_ICALL(Mesh_INTERNAL_get_bounds)(self, &value);
        return value;
    }
    int32_t Mesh_get_vertexCount(Mesh_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Mesh_get_vertexCount)(self); }
    void Mesh_RecalculateBounds(Mesh_Instance* self, const MethodRecord*) { VEXEL_ICALL(Mesh_RecalculateBounds)(self); }
    void Mesh_Optimize(Mesh_Instance* self, const MethodRecord*) { VEXEL_ICALL(Mesh_Optimize)(self); }
    void Mesh_MarkDynamic(Mesh_Instance* self, const MethodRecord*) { VEXEL_ICALL(Mesh_MarkDynamic)(self); }
    void Mesh_CombineMeshes(Mesh_Instance* self, ManagedArray* combine, ManagedBool mergeSubMeshes, ManagedBool useMatrices, const MethodRecord*)
    {
        VEXEL_ICALL(Mesh_CombineMeshes)(self, combine, mergeSubMeshes, useMatrices);
    }
    void Mesh_CombineMeshes_WithMatrices(Mesh_Instance* self, ManagedArray* combine, ManagedBool mergeSubMeshes, const MethodRecord*)
    {
        VEXEL_ICALL(Mesh_CombineMeshes)(self, combine, mergeSubMeshes, 1);
    }

    // MeshFilter ------------------------------------------------------------------------------

    Object_Instance* MeshFilter_get_mesh(MeshFilter_Instance* self, const MethodRecord*)
    {
        return static_cast<Object_Instance*>(VEXEL_ICALL(MeshFilter_get_mesh)(self));
    }
    void MeshFilter_set_mesh(MeshFilter_Instance* self, Object_Instance* value, const MethodRecord*) { VEXEL_ICALL(MeshFilter_set_mesh)(self, value); }
    Object_Instance* MeshFilter_get_sharedMesh(MeshFilter_Instance* self, const MethodRecord*)
    {
        return static_cast<Object_Instance*>(VEXEL_ICALL(MeshFilter_get_sharedMesh)(self));
    }
    void MeshFilter_set_sharedMesh(MeshFilter_Instance* self, Object_Instance* value, const MethodRecord*)
    {
        VEXEL_ICALL(MeshFilter_set_sharedMesh)(self, value);
    }

    // Renderer --------------------------------------------------------------------------------

    ManagedBool Renderer_get_enabled(Renderer_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Renderer_get_enabled)(self); }
    void Renderer_set_enabled(Renderer_Instance* self, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(Renderer_set_enabled)(self, value); }
    void Renderer_set_shadowCastingMode(Renderer_Instance* self, int32_t value, const MethodRecord*)
    {
        VEXEL_ICALL(Renderer_set_shadowCastingMode)(self, value);
    }
    void Renderer_set_castShadows(Renderer_Instance* self, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(Renderer_set_castShadows)(self, value); }
    void Renderer_set_receiveShadows(Renderer_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(Renderer_set_receiveShadows)(self, value);
    }
    Object_Instance* Renderer_get_material(Renderer_Instance* self, const MethodRecord*)
    {
        return static_cast<Object_Instance*>(VEXEL_ICALL(Renderer_get_material)(self));
    }
    void Renderer_set_material(Renderer_Instance* self, Object_Instance* value, const MethodRecord*) { VEXEL_ICALL(Renderer_set_material)(self, value); }
    Object_Instance* Renderer_get_sharedMaterial(Renderer_Instance* self, const MethodRecord*)
    {
        return static_cast<Object_Instance*>(VEXEL_ICALL(Renderer_get_sharedMaterial)(self));
    }
    void Renderer_set_sharedMaterial(Renderer_Instance* self, Object_Instance* value, const MethodRecord*)
    {
        VEXEL_ICALL(Renderer_set_sharedMaterial)(self, value);
    }
    void Renderer_set_sharedMaterials(Renderer_Instance* self, ManagedArray* value, const MethodRecord*)
    {
        VEXEL_ICALL(Renderer_set_sharedMaterials)(self, value);
    }
    Bounds Renderer_get_bounds(Renderer_Instance* self, const MethodRecord*)
    {
        Bounds value{};
        VEXEL_ICALL(Renderer_INTERNAL_get_bounds)(self, &value);
        return value;
    }
    int32_t Renderer_get_sortingOrder(Renderer_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Renderer_get_sortingOrder)(self); }
    void Renderer_set_sortingOrder(Renderer_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Renderer_set_sortingOrder)(self, value); }

    // SkinnedMeshRenderer -----------------------------------------------------------------------

    ManagedArray* SkinnedMeshRenderer_get_bones(SkinnedMeshRenderer_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(SkinnedMeshRenderer_get_bones)(self);
    }
    void SkinnedMeshRenderer_set_bones(SkinnedMeshRenderer_Instance* self, ManagedArray* value, const MethodRecord*)
    {
        VEXEL_ICALL(SkinnedMeshRenderer_set_bones)(self, value);
    }
    Object_Instance* SkinnedMeshRenderer_get_sharedMesh(SkinnedMeshRenderer_Instance* self, const MethodRecord*)
    {
        return static_cast<Object_Instance*>(VEXEL_ICALL(SkinnedMeshRenderer_get_sharedMesh)(self));
    }
    void SkinnedMeshRenderer_set_sharedMesh(SkinnedMeshRenderer_Instance* self, Object_Instance* value, const MethodRecord*)
    {
        VEXEL_ICALL(SkinnedMeshRenderer_set_sharedMesh)(self, value);
    }

    // LineRenderer ----------------------------------------------------------------------------

    void LineRenderer_SetWidth(LineRenderer_Instance* self, float start, float end, const MethodRecord*)
    {
        VEXEL_ICALL(LineRenderer_INTERNAL_CALL_SetWidth)(self, start, end);
    }
    void LineRenderer_SetPosition(LineRenderer_Instance* self, int32_t index, Vector3 position, const MethodRecord*)
    {
        VEXEL_ICALL(LineRenderer_INTERNAL_CALL_SetPosition)(self, index, &position);
    }

    namespace
    {
        ManagedClassRecord* const s_BooleanParameter[] = {&::Boolean_Class};
        ManagedClassRecord* const s_CombineAll[] = {&::Array_Class, &::Boolean_Class, &::Boolean_Class};
        ManagedClassRecord* const s_CombineWithMatrices[] = {&::Array_Class, &::Boolean_Class};

        MethodRecord s_Mesh[] = {
            MakeMethod<&Mesh_ctor>(".ctor"),
            WithParameterClasses(MakeMethod<&Mesh_Clear>("Clear"), s_BooleanParameter),
            MakeMethod<&Mesh_Clear_KeepLayout>("Clear"),
            MakeMethod<&Mesh_get_vertices>("get_vertices"),
            MakeMethod<&Mesh_set_vertices>("set_vertices"),
            MakeMethod<&Mesh_get_normals>("get_normals"),
            MakeMethod<&Mesh_set_normals>("set_normals"),
            MakeMethod<&Mesh_set_tangents>("set_tangents"),
            MakeMethod<&Mesh_set_uv>("set_uv"),
            MakeMethod<&Mesh_set_uv2>("set_uv2"),
            MakeMethod<&Mesh_set_colors32>("set_colors32"),
            MakeMethod<&Mesh_set_triangles>("set_triangles"),
            MakeMethod<&Mesh_get_bounds>("get_bounds", 0, &Bounds_Class),
            MakeMethod<&Mesh_get_vertexCount>("get_vertexCount", 0, &::Int32_Class),
            MakeMethod<&Mesh_RecalculateBounds>("RecalculateBounds"),
            MakeMethod<&Mesh_Optimize>("Optimize"),
            MakeMethod<&Mesh_MarkDynamic>("MarkDynamic"),
            WithParameterClasses(MakeMethod<&Mesh_CombineMeshes>("CombineMeshes"), s_CombineAll),
            WithParameterClasses(MakeMethod<&Mesh_CombineMeshes_WithMatrices>("CombineMeshes"), s_CombineWithMatrices),
        };
        MethodRecord s_MeshFilter[] = {
            MakeMethod<&MeshFilter_get_mesh>("get_mesh"),
            MakeMethod<&MeshFilter_set_mesh>("set_mesh"),
            MakeMethod<&MeshFilter_get_sharedMesh>("get_sharedMesh"),
            MakeMethod<&MeshFilter_set_sharedMesh>("set_sharedMesh"),
        };
        MethodRecord s_Renderer[] = {
            MakeMethod<&Renderer_get_enabled>("get_enabled", 0, &::Boolean_Class),
            MakeMethod<&Renderer_set_enabled>("set_enabled"),
            MakeMethod<&Renderer_set_shadowCastingMode>("set_shadowCastingMode"),
            MakeMethod<&Renderer_set_castShadows>("set_castShadows"),
            MakeMethod<&Renderer_set_receiveShadows>("set_receiveShadows"),
            MakeMethod<&Renderer_get_material>("get_material"),
            MakeMethod<&Renderer_set_material>("set_material"),
            MakeMethod<&Renderer_get_sharedMaterial>("get_sharedMaterial"),
            MakeMethod<&Renderer_set_sharedMaterial>("set_sharedMaterial"),
            MakeMethod<&Renderer_set_sharedMaterials>("set_sharedMaterials"),
            MakeMethod<&Renderer_get_bounds>("get_bounds", 0, &Bounds_Class),
            MakeMethod<&Renderer_get_sortingOrder>("get_sortingOrder", 0, &::Int32_Class),
            MakeMethod<&Renderer_set_sortingOrder>("set_sortingOrder"),
        };

        MethodRecord s_SkinnedMeshRenderer[] = {
            MakeMethod<&SkinnedMeshRenderer_get_bones>("get_bones"),
            MakeMethod<&SkinnedMeshRenderer_set_bones>("set_bones"),
            MakeMethod<&SkinnedMeshRenderer_get_sharedMesh>("get_sharedMesh"),
            MakeMethod<&SkinnedMeshRenderer_set_sharedMesh>("set_sharedMesh"),
        };
        MethodRecord s_LineRenderer[] = {
            MakeMethod<&LineRenderer_SetWidth>("SetWidth"),
            MakeMethod<&LineRenderer_SetPosition>("SetPosition"),
        };

        template<size_t N>
        void Define(ManagedImage* image, ManagedClassRecord& record, const char* name, ManagedClassRecord* parent, MethodRecord (&methods)[N], bool sealed)
        {
            ManagedClassBuilder builder(image, record, "VexelEngine", name, parent, sizeof(Object_Instance));
            if (sealed)
                builder.Sealed();
            for (MethodRecord& method : methods)
                builder.Method(method);
        }
    }

    void DefineRendererClasses(ManagedImage* image)
    {
        DefineCombineInstanceClass(image);
        Define(image, Mesh_Class, "Mesh", &VexelEngine::Object_Class, s_Mesh, true);
        Define(image, MeshFilter_Class, "MeshFilter", &Component_Class, s_MeshFilter, true);
        Define(image, Renderer_Class, "Renderer", &Component_Class, s_Renderer, false);
        // Engine mesh renderers get their own wrapper class (no members of its own), so scripts can
        // look them up by it.
        ManagedClassBuilder(image, MeshRenderer_Class, "VexelEngine", "MeshRenderer", &Renderer_Class, sizeof(Object_Instance)).Sealed();
        Define(image, SkinnedMeshRenderer_Class, "SkinnedMeshRenderer", &Renderer_Class, s_SkinnedMeshRenderer, true);
        Define(image, LineRenderer_Class, "LineRenderer", &Renderer_Class, s_LineRenderer, true);
    }
}
