#include "Game/Effects/FullScreenMeshBuilders.h"
#include <algorithm>
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

using namespace VexelEngine;

ManagedClassRecord QuadMeshBuilder_Class;
ManagedClassRecord TriangleMeshBuilder_Class;

namespace
{
    // What differs between the two builders: vertices and indices per primitive and the cap.
    struct PrimitiveShape
    {
        int32_t vertices;
        int32_t perMesh;
    };
    constexpr PrimitiveShape kQuad = {4, kQuadsPerMesh};
    constexpr PrimitiveShape kTriangle = {3, kTrianglesPerMesh};

    bool HasLive(MeshBuilder_Statics* statics)
    {
        if (statics->cachedMeshes == nullptr)
            return false;
        for (int32_t i = 0; i < int32_t(statics->cachedMeshes->length); ++i)
            if (!WidgetKit::Alive(ArrayElement<Object_Instance*>(statics->cachedMeshes, i)))
                return false;
        return true;
    }

    void Release(MeshBuilder_Statics* statics)
    {
        if (statics->cachedMeshes == nullptr)
            return;
        for (int32_t i = 0; i < int32_t(statics->cachedMeshes->length); ++i)
        {
            Object_Instance*& mesh = ArrayElement<Object_Instance*>(statics->cachedMeshes, i);
            if (WidgetKit::Alive(mesh))
                Object_DestroyImmediate(nullptr, mesh, nullptr);
            mesh = nullptr;
        }
        statics->cachedMeshes = nullptr;
    }

    Mesh_Instance* Build(const PrimitiveShape& shape, int32_t count, int32_t offset, int32_t width, int32_t height)
    {
        auto* mesh = static_cast<Mesh_Instance*>(NewManagedObject(&Mesh_Class));
        Mesh_ctor(mesh, nullptr);
        Object_set_hideFlags(mesh, kEffectHideFlags, nullptr);
        count = std::max(count, 0);
        const int32_t vertexCount = count * shape.vertices;
        const int32_t indexCount = count * (shape.vertices == 4 ? 6 : 3);
        ManagedArray* positions = NewManagedArray(ArrayClassOf(&Vector3_Class), uint32_t(vertexCount));
        ManagedArray* corners = NewManagedArray(ArrayClassOf(&Vector2_Class), uint32_t(vertexCount));
        ManagedArray* cells = NewManagedArray(ArrayClassOf(&Vector2_Class), uint32_t(vertexCount));
        ManagedArray* indices = NewManagedArray(ArrayClassOf(&::Int32_Class), uint32_t(indexCount));
        static const Vector2 kCorners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t n = offset + i;
            const float x = float(n % width) / float(width);
            const float y = float(n / width) / float(height);
            const int32_t k = i * shape.vertices;
            for (int32_t v = 0; v < shape.vertices; ++v)
            {
                ArrayElement<Vector3>(positions, k + v) = Vector3{2.0f * x - 1.0f, 2.0f * y - 1.0f, 1.0f};
                ArrayElement<Vector2>(corners, k + v) = kCorners[v];
                ArrayElement<Vector2>(cells, k + v) = Vector2{x, y};
            }
            if (shape.vertices == 4)
            {
                const int32_t first[6] = {k, k + 1, k + 2, k + 1, k + 2, k + 3};
                for (int32_t j = 0; j < 6; ++j)
                    ArrayElement<int32_t>(indices, i * 6 + j) = first[j];
            }
            else
            {
                for (int32_t j = 0; j < 3; ++j)
                    ArrayElement<int32_t>(indices, i * 3 + j) = k + j;
            }
        }
        Mesh_set_vertices(mesh, positions, nullptr);
        Mesh_set_triangles(mesh, indices, nullptr);
        Mesh_set_uv(mesh, corners, nullptr);
        Mesh_set_uv2(mesh, cells, nullptr);
        return mesh;
    }

    ManagedArray* ForGrid(const PrimitiveShape& shape, MeshBuilder_Statics* statics, int32_t width, int32_t height,
                          Mesh_Instance* (*build)(void*, int32_t, int32_t, int32_t, int32_t, const MethodRecord*))
    {
        const int32_t total = width * height;
        // The cell positions follow the grid's shape, so a grid of equal count and other width
        // builds anew.
        if (HasLive(statics) && statics->cachedCount == total && statics->cachedWidth == width)
            return statics->cachedMeshes;
        if (width <= 0 || height <= 0)
            RaiseManagedException(GetArgumentException("The grid needs a width and a height of at least one cell."));
        statics->cachedCount = total;
        statics->cachedWidth = width;
        const int32_t max = shape.perMesh;
        const int32_t meshes = Mathf_CeilToInt(nullptr, float(total) / float(max), nullptr);
        ManagedArray* array = NewManagedArray(ArrayClassOf(&Mesh_Class), uint32_t(std::max(meshes, 0)));
        statics->cachedMeshes = array;
        for (int32_t i = 0; i * max < total; ++i)
            ArrayStoreReference(array, i, build(nullptr, std::clamp(total - i * max, 0, max), i * max, width, height, nullptr));
        return array;
    }

    ManagedClassRecord* const s_Grid[] = {&::Int32_Class, &::Int32_Class};
    ManagedClassRecord* const s_Build[] = {&::Int32_Class, &::Int32_Class, &::Int32_Class, &::Int32_Class};

    MethodRecord s_QuadMethods[] = {
        MakeMethod<&QuadMeshBuilder_HasLiveMeshes>("HasLiveMeshes", kMethodStatic, &::Boolean_Class),
        MakeMethod<&QuadMeshBuilder_ReleaseMeshes>("ReleaseMeshes", kMethodStatic),
        WithParameterClasses(MakeMethod<&QuadMeshBuilder_MeshesForGrid>("MeshesForGrid", kMethodStatic), s_Grid),
        WithParameterClasses(MakeMethod<&QuadMeshBuilder_BuildMesh>("BuildMesh", kMethodStatic, &Mesh_Class), s_Build),
    };
    MethodRecord s_TriangleMethods[] = {
        MakeMethod<&TriangleMeshBuilder_HasLiveMeshes>("HasLiveMeshes", kMethodStatic, &::Boolean_Class),
        MakeMethod<&TriangleMeshBuilder_ReleaseMeshes>("ReleaseMeshes", kMethodStatic),
        WithParameterClasses(MakeMethod<&TriangleMeshBuilder_MeshesForGrid>("MeshesForGrid", kMethodStatic), s_Grid),
        WithParameterClasses(MakeMethod<&TriangleMeshBuilder_BuildMesh>("BuildMesh", kMethodStatic, &Mesh_Class), s_Build),
    };

    void DefineBuilder(ManagedImage* image, ManagedClassRecord& klass, const char* name, MethodRecord (&methods)[4])
    {
        ManagedClassBuilder builder(image, klass, "", name, &::Object_Class, sizeof(ManagedObjectHeader));
        builder.StaticField("cachedMeshes", offsetof(MeshBuilder_Statics, cachedMeshes), kTypeSzArray, ArrayClassOf(&Mesh_Class), kFieldAttrPrivate)
            .StaticField("cachedCount", offsetof(MeshBuilder_Statics, cachedCount), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .StaticField("cachedWidth", offsetof(MeshBuilder_Statics, cachedWidth), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(MeshBuilder_Statics));
        for (MethodRecord& method : methods)
            builder.Method(method);
    }
}

MeshBuilder_Statics* QuadMeshBuilderStatics() { return WidgetKit::StaticsOf<MeshBuilder_Statics>(QuadMeshBuilder_Class); }
MeshBuilder_Statics* TriangleMeshBuilderStatics() { return WidgetKit::StaticsOf<MeshBuilder_Statics>(TriangleMeshBuilder_Class); }

ManagedBool QuadMeshBuilder_HasLiveMeshes(void*, const MethodRecord*) { return HasLive(QuadMeshBuilderStatics()) ? 1 : 0; }
void QuadMeshBuilder_ReleaseMeshes(void*, const MethodRecord*) { Release(QuadMeshBuilderStatics()); }
ManagedArray* QuadMeshBuilder_MeshesForGrid(void*, int32_t width, int32_t height, const MethodRecord*)
{
    return ForGrid(kQuad, QuadMeshBuilderStatics(), width, height, &QuadMeshBuilder_BuildMesh);
}
Mesh_Instance* QuadMeshBuilder_BuildMesh(void*, int32_t count, int32_t offset, int32_t width, int32_t height, const MethodRecord*)
{
    return Build(kQuad, count, offset, width, height);
}

ManagedBool TriangleMeshBuilder_HasLiveMeshes(void*, const MethodRecord*) { return HasLive(TriangleMeshBuilderStatics()) ? 1 : 0; }
void TriangleMeshBuilder_ReleaseMeshes(void*, const MethodRecord*) { Release(TriangleMeshBuilderStatics()); }
ManagedArray* TriangleMeshBuilder_MeshesForGrid(void*, int32_t width, int32_t height, const MethodRecord*)
{
    return ForGrid(kTriangle, TriangleMeshBuilderStatics(), width, height, &TriangleMeshBuilder_BuildMesh);
}
Mesh_Instance* TriangleMeshBuilder_BuildMesh(void*, int32_t count, int32_t offset, int32_t width, int32_t height, const MethodRecord*)
{
    return Build(kTriangle, count, offset, width, height);
}

void DefineFullScreenMeshBuilderClasses(ManagedImage* image)
{
    DefineBuilder(image, QuadMeshBuilder_Class, "QuadMeshBuilder", s_QuadMethods);
    DefineBuilder(image, TriangleMeshBuilder_Class, "TriangleMeshBuilder", s_TriangleMethods);
}
