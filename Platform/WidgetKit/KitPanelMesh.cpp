#include "Platform/WidgetKit/KitPanelMesh.h"
#include <algorithm>
#include <cstring>
#include "Platform/WidgetKit/KitPanelGeometry.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"

using namespace VexelEngine;

namespace
{
    constexpr int32_t kIndicesPerQuad = 6;

    template<class T>
    T* GetOrAdd(GameObject_Instance* gameObject, ManagedClassRecord& klass)
    {
        Component_Instance* found = GameObject_GetComponent(gameObject, TypeFromHandle(&klass), nullptr);
        if (!WidgetKit::Alive(found))
            found = GameObject_AddComponent(gameObject, TypeFromHandle(&klass), nullptr);
        return WidgetKit::Alive(found) ? static_cast<T*>(found) : nullptr;
    }

    // The mesh, made on first use and shown by the panel object's filter and renderer.
    Mesh_Instance* MeshOf(KitPanel_Instance* panel)
    {
        if (WidgetKit::Alive(panel->mesh))
            return panel->mesh;
        GameObject_Instance* gameObject = WidgetKit::GameObjectOf(panel);
        auto* filter = GetOrAdd<MeshFilter_Instance>(gameObject, MeshFilter_Class);
        auto* renderer = GetOrAdd<MeshRenderer_Instance>(gameObject, MeshRenderer_Class);
        if (filter == nullptr || renderer == nullptr)
            return nullptr;
        auto* mesh = static_cast<Mesh_Instance*>(NewManagedObject(&Mesh_Class));
        Mesh_ctor(mesh, nullptr);
        if (!WidgetKit::Alive(mesh))
            return nullptr;
        Object_set_name(mesh, StringFromUtf8("Kit Panel"), nullptr);
        Mesh_MarkDynamic(mesh, nullptr);
        MeshFilter_set_sharedMesh(filter, mesh, nullptr);
        panel->mesh = mesh;
        panel->meshRenderer = renderer;
        panel->drawnMaterial = nullptr;
        panel->uploadedVertices = nullptr;
        return mesh;
    }

    // The renderer draws with the panel's material, also one set after the mesh was made.
    void UpdateMaterial(KitPanel_Instance* panel)
    {
        if (panel->material == panel->drawnMaterial || !WidgetKit::Alive(panel->meshRenderer))
            return;
        Renderer_set_sharedMaterial(panel->meshRenderer, static_cast<Object_Instance*>(panel->material), nullptr);
        panel->drawnMaterial = panel->material;
    }

    // New arrays of that many vertices holding the used ones.
    void ShrinkArrays(KitPanel_Instance* panel, int32_t count)
    {
        auto copy = [count, used = panel->vertexCount](ManagedArray*& array, ManagedClassRecord* elementClass, size_t size) {
            ManagedArray* smaller = NewManagedArray(ArrayClassOf(elementClass), count);
            std::memcpy(smaller->Data<uint8_t>(), array->Data<uint8_t>(), size * size_t(used));
            array = smaller;
        };
        copy(panel->vertices, &Vector3_Class, sizeof(Vector3));
        copy(panel->colors, &Color32_Class, sizeof(Color32));
        copy(panel->uvs, &Vector2_Class, sizeof(Vector2));
    }

    // Quads [from, to) of the index array: their two triangles, or, past the used quads, three
    // zeros each (degenerate, drawing nothing).
    void WriteQuads(ManagedArray* triangles, int32_t from, int32_t to, bool used)
    {
        int32_t* indices = triangles->Data<int32_t>();
        for (int32_t quad = from; quad < to; ++quad)
        {
            const int32_t b = quad * kKitVerticesPerQuad;
            int32_t* at = indices + quad * kIndicesPerQuad;
            if (!used)
            {
                std::fill(at, at + kIndicesPerQuad, 0);
                continue;
            }
            at[0] = b;
            at[1] = b + 1;
            at[2] = b + 2;
            at[3] = b;
            at[4] = b + 2;
            at[5] = b + 3;
        }
    }
}

bool KitPanelMesh_Upload(KitPanel_Instance* panel)
{
    NullCheck(panel);
    if (panel->vertices == nullptr)
        return true;
    int32_t capacity = int32_t(panel->vertices->GetLength());
    if (capacity > kKitPanelMaxVertices)
    {
        if (panel->vertexCount > kKitPanelMaxVertices)
        {
            Debug_LogError(nullptr, StringFromUtf8("Kit panel holds more vertices than one mesh takes; its mesh keeps the last frame"), nullptr);
            return false;
        }
        // Back under the limit after a panel too large: arrays the mesh takes again.
        ShrinkArrays(panel, kKitPanelMaxVertices);
        capacity = kKitPanelMaxVertices;
    }
    Mesh_Instance* mesh = MeshOf(panel);
    if (mesh == nullptr)
        return false;
    const int32_t used = panel->vertexCount;
    const int32_t usedQuads = used / kKitVerticesPerQuad, capacityQuads = capacity / kKitVerticesPerQuad;
    // New arrays (the geometry grew): every vertex past the used ones is stale, and so is the
    // whole index array.
    int32_t cleanFrom = panel->uploadedCount;
    if (panel->uploadedVertices != panel->vertices)
    {
        cleanFrom = capacity;
        panel->uploadedCount = 0;
        if (panel->triangles == nullptr || int32_t(panel->triangles->GetLength()) < capacityQuads * kIndicesPerQuad)
            panel->triangles = NewManagedArray(ArrayClassOf(&::Int32_Class), capacityQuads * kIndicesPerQuad);
        WriteQuads(panel->triangles, 0, int32_t(panel->triangles->GetLength()) / kIndicesPerQuad, false);
    }
    // Unused vertices sit on the first one, so that the mesh's bounds are the drawn quads'.
    Vector3* positions = panel->vertices->Data<Vector3>();
    const Vector3 rest = used > 0 ? positions[0] : Vector3{0.0f, 0.0f, 0.0f};
    std::fill(positions + used, positions + std::max(used, std::min(cleanFrom, capacity)), rest);
    const int32_t uploadedQuads = panel->uploadedCount / kKitVerticesPerQuad;
    if (usedQuads > uploadedQuads)
        WriteQuads(panel->triangles, uploadedQuads, usedQuads, true);
    else
        WriteQuads(panel->triangles, usedQuads, uploadedQuads, false);

    Mesh_set_vertices(mesh, panel->vertices, nullptr);
    Mesh_set_colors32(mesh, panel->colors, nullptr);
    Mesh_set_uv(mesh, panel->uvs, nullptr);
    Mesh_set_triangles(mesh, panel->triangles, nullptr);
    Mesh_RecalculateBounds(mesh, nullptr);
    UpdateMaterial(panel);
    panel->uploadedVertices = panel->vertices;
    panel->uploadedCount = used;
    ++panel->uploadCount;
    return true;
}

void KitPanelMesh_Release(KitPanel_Instance* panel)
{
    NullCheck(panel);
    if (WidgetKit::Alive(panel->mesh))
        Object_DestroyImmediate(nullptr, panel->mesh, nullptr);
    panel->mesh = nullptr;
    panel->meshRenderer = nullptr;
    panel->drawnMaterial = nullptr;
    panel->uploadedVertices = nullptr;
    panel->uploadedCount = 0;
}
