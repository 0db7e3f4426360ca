#include "Platform/WidgetKit/KitPanelMesh.h"
#include <algorithm>
#include <cstring>
#include "Platform/WidgetKit/KitPanelGeometry.h"
#include "Platform/WidgetKit/UITools.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/Texture.h"

ManagedClassRecord KitPanelBatch_Class;

using namespace VexelEngine;

namespace
{
    constexpr int32_t kIndicesPerQuad = 6;
    // The most batches a panel draws: the renderers' sorting order is 16 bits.
    constexpr int32_t kMaxBatches = 32767;

    template<class T>
    T* AddComponentOf(GameObject_Instance* gameObject, ManagedClassRecord& klass)
    {
        Component_Instance* added = GameObject_AddComponent(gameObject, TypeFromHandle(&klass), nullptr);
        return WidgetKit::Alive(added) ? static_cast<T*>(IsInst(added, &klass)) : nullptr;
    }

    int32_t InstanceIDOf(ManagedObjectHeader* object) { return object != nullptr ? static_cast<Object_Instance*>(object)->m_ObjectInstanceID : 0; }

    void DestroyAsset(ManagedObjectHeader*& asset)
    {
        if (WidgetKit::Alive(static_cast<Object_Instance*>(asset)))
            Object_DestroyImmediate(nullptr, static_cast<Object_Instance*>(asset), nullptr);
        asset = nullptr;
    }

    // The batch's own mesh and material go with it.
    void ReleaseBatch(KitPanelBatch_Instance* batch)
    {
        ManagedObjectHeader* mesh = batch->mesh;
        DestroyAsset(mesh);
        DestroyAsset(batch->ownMaterial);
        batch->mesh = nullptr;
        batch->renderer = nullptr;
        batch->ownSource = nullptr;
        batch->drawnMaterial = nullptr;
        batch->vertexCount = -1;
        batch->drawing = 0;
    }

    void KitPanelBatch_ctor(KitPanelBatch_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->vertexCount = -1;
    }

    void KitPanelBatch_OnDestroy(KitPanelBatch_Instance* self, const MethodRecord*) { ReleaseBatch(self); }

    // A new batch object below the panel, drawn at that place in the panel's order.
    KitPanelBatch_Instance* MakeBatch(KitPanel_Instance* panel, int32_t index)
    {
        GameObject_Instance* gameObject = UITools_AddChild(nullptr, WidgetKit::GameObjectOf(panel), nullptr, nullptr);
        if (!WidgetKit::Alive(gameObject))
            return nullptr;
        Object_set_name(gameObject, StringFromUtf8("Kit Batch"), nullptr);
        auto* batch = AddComponentOf<KitPanelBatch_Instance>(gameObject, KitPanelBatch_Class);
        auto* filter = AddComponentOf<MeshFilter_Instance>(gameObject, MeshFilter_Class);
        auto* renderer = AddComponentOf<MeshRenderer_Instance>(gameObject, MeshRenderer_Class);
        auto* mesh = static_cast<Mesh_Instance*>(NewManagedObject(&Mesh_Class));
        Mesh_ctor(mesh, nullptr);
        if (batch == nullptr || filter == nullptr || renderer == nullptr || !WidgetKit::Alive(mesh))
        {
            if (WidgetKit::Alive(mesh))
                Object_DestroyImmediate(nullptr, mesh, nullptr);
            Object_DestroyImmediate(nullptr, gameObject, nullptr);
            return nullptr;
        }
        Object_set_name(mesh, StringFromUtf8("Kit Panel"), nullptr);
        Mesh_MarkDynamic(mesh, nullptr);
        MeshFilter_set_sharedMesh(filter, mesh, nullptr);
        Renderer_set_sortingOrder(renderer, KitPanelMesh_SortingOrder(panel, index), nullptr);
        batch->sortingOrder = KitPanelMesh_SortingOrder(panel, index);
        // Drawn once it has quads.
        Renderer_set_enabled(renderer, 0, nullptr);
        batch->mesh = mesh;
        batch->renderer = renderer;
        return batch;
    }

    // The panel's batch object at that place, made when missing (or destroyed by someone else).
    KitPanelBatch_Instance* BatchAt(KitPanel_Instance* panel, int32_t index)
    {
        if (panel->batches == nullptr)
            panel->batches = WidgetKit::NewList(&KitPanelBatch_Class);
        ManagedList* batches = panel->batches;
        if (index < List_get_Count(batches))
        {
            auto* batch = static_cast<KitPanelBatch_Instance*>(List_get_Item<ManagedObjectHeader*>(batches, index));
            if (WidgetKit::Alive(batch) && WidgetKit::Alive(batch->mesh) && WidgetKit::Alive(batch->renderer))
                return batch;
            if (WidgetKit::Alive(batch))
                Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(batch), nullptr);
            KitPanelBatch_Instance* made = MakeBatch(panel, index);
            List_set_Item<ManagedObjectHeader*>(batches, index, made);
            return made;
        }
        KitPanelBatch_Instance* made = MakeBatch(panel, index);
        if (made != nullptr)
            List_Add<ManagedObjectHeader*>(batches, made);
        return made;
    }

    // What the batch draws with: the panel's material when the batch's texture is the material's
    // own (or none), else the batch's copy of it over the batch's texture.
    ManagedObjectHeader* MaterialFor(KitPanel_Instance* panel, KitPanelBatch_Instance* batch, int32_t panelTextureID)
    {
        auto* source = static_cast<Object_Instance*>(panel->material);
        if (!WidgetKit::Alive(source) || batch->texture == nullptr || InstanceIDOf(batch->texture) == panelTextureID)
            return panel->material;
        if (!WidgetKit::Alive(static_cast<Object_Instance*>(batch->ownMaterial)) || batch->ownSource != panel->material)
        {
            DestroyAsset(batch->ownMaterial);
            auto* copy = static_cast<Object_Instance*>(NewManagedObject(&Material_Class));
            Material_ctor_Material(copy, source, nullptr);
            if (!WidgetKit::Alive(copy))
                return panel->material;
            Object_set_name(copy, StringFromUtf8("Kit Batch Material"), nullptr);
            batch->ownMaterial = copy;
            batch->ownSource = panel->material;
        }
        auto* own = static_cast<Object_Instance*>(batch->ownMaterial);
        if (InstanceIDOf(Material_get_mainTexture(own, nullptr)) != InstanceIDOf(batch->texture))
            Material_set_mainTexture(own, static_cast<Object_Instance*>(batch->texture), nullptr);
        return batch->ownMaterial;
    }

    void ShowBatch(KitPanelBatch_Instance* batch, ManagedObjectHeader* material)
    {
        if (batch->drawnMaterial != material)
        {
            Renderer_set_sharedMaterial(batch->renderer, static_cast<Object_Instance*>(material), nullptr);
            batch->drawnMaterial = material;
        }
        if (batch->drawing == 0)
        {
            Renderer_set_enabled(batch->renderer, 1, nullptr);
            batch->drawing = 1;
        }
    }

    // The quads [first, first + count) of the panel's arrays are what the batch's mesh holds.
    bool SameQuads(KitPanel_Instance* panel, KitPanelBatch_Instance* batch, int32_t first, int32_t count)
    {
        return batch->vertexCount == count && batch->vertices != nullptr &&
               std::memcmp(panel->vertices->Data<Vector3>() + first, batch->vertices->Data<Vector3>(), sizeof(Vector3) * size_t(count)) == 0 &&
               std::memcmp(panel->colors->Data<Color32>() + first, batch->colors->Data<Color32>(), sizeof(Color32) * size_t(count)) == 0 &&
               std::memcmp(panel->uvs->Data<Vector2>() + first, batch->uvs->Data<Vector2>(), sizeof(Vector2) * size_t(count)) == 0;
    }

    // Room for that many vertices in the batch's arrays, which only grow.
    void ReserveBatch(KitPanelBatch_Instance* batch, int32_t count)
    {
        const int32_t capacity = batch->vertices != nullptr ? int32_t(batch->vertices->GetLength()) : 0;
        if (count <= capacity)
            return;
        const int32_t grown = std::max(count, std::min(capacity * 2, kKitPanelMaxVertices));
        batch->vertices = NewManagedArray(ArrayClassOf(&Vector3_Class), grown);
        batch->colors = NewManagedArray(ArrayClassOf(&Color32_Class), grown);
        batch->uvs = NewManagedArray(ArrayClassOf(&Vector2_Class), grown);
        batch->triangles = NewManagedArray(ArrayClassOf(&::Int32_Class), grown / kKitVerticesPerQuad * kIndicesPerQuad);
    }

    // Copies the quads into the batch's arrays and gives them to its mesh: two triangles a used
    // quad, the quads past them degenerate with their vertices on the first, so that the mesh's
    // bounds are the drawn quads'.
    void UploadBatch(KitPanel_Instance* panel, KitPanelBatch_Instance* batch, int32_t first, int32_t count)
    {
        ReserveBatch(batch, count);
        const int32_t capacity = int32_t(batch->vertices->GetLength());
        Vector3* positions = batch->vertices->Data<Vector3>();
        std::memcpy(positions, panel->vertices->Data<Vector3>() + first, sizeof(Vector3) * size_t(count));
        std::memcpy(batch->colors->Data<Color32>(), panel->colors->Data<Color32>() + first, sizeof(Color32) * size_t(count));
        std::memcpy(batch->uvs->Data<Vector2>(), panel->uvs->Data<Vector2>() + first, sizeof(Vector2) * size_t(count));
        std::fill(positions + count, positions + capacity, count > 0 ? positions[0] : Vector3{0.0f, 0.0f, 0.0f});
        int32_t* indices = batch->triangles->Data<int32_t>();
        const int32_t usedQuads = count / kKitVerticesPerQuad, quads = int32_t(batch->triangles->GetLength()) / kIndicesPerQuad;
        for (int32_t quad = 0; quad < usedQuads; ++quad)
        {
            const int32_t b = quad * kKitVerticesPerQuad;
            int32_t* at = indices + quad * kIndicesPerQuad;
            at[0] = b;
            at[1] = b + 1;
            at[2] = b + 2;
            at[3] = b;
            at[4] = b + 2;
            at[5] = b + 3;
        }
        std::fill(indices + usedQuads * kIndicesPerQuad, indices + quads * kIndicesPerQuad, 0);

        Mesh_set_vertices(batch->mesh, batch->vertices, nullptr);
        Mesh_set_colors32(batch->mesh, batch->colors, nullptr);
        Mesh_set_uv(batch->mesh, batch->uvs, nullptr);
        Mesh_set_triangles(batch->mesh, batch->triangles, nullptr);
        Mesh_RecalculateBounds(batch->mesh, nullptr);
        batch->vertexCount = count;
        ++batch->uploadCount;
        ++panel->uploadCount;
    }
}

int32_t KitPanelMesh_SortingOrder(KitPanel_Instance* panel, int32_t index)
{
    const int32_t depth = std::clamp(panel != nullptr ? panel->depth : 0, -255, 255);
    return depth * kKitPanelDepthOrders + std::clamp(index, 0, kKitPanelDepthOrders - 1);
}

bool KitPanelMesh_Upload(KitPanel_Instance* panel)
{
    NullCheck(panel);
    bool uploaded = true;
    const int32_t batchCount = std::min(panel->batchCount, kMaxBatches);
    if (panel->batchCount > kMaxBatches)
    {
        Debug_LogError(nullptr, StringFromUtf8("Kit panel has more batches than it can order; the last ones are not drawn"), nullptr);
        uploaded = false;
    }
    const int32_t panelTextureID =
        batchCount > 0 && WidgetKit::Alive(static_cast<Object_Instance*>(panel->material))
            ? InstanceIDOf(Material_get_mainTexture(static_cast<Object_Instance*>(panel->material), nullptr))
            : 0;
    int32_t first = 0;
    for (int32_t index = 0; index < batchCount; ++index)
    {
        const int32_t end = ArrayElement<int32_t>(panel->batchEnds, index), count = end - first;
        ManagedObjectHeader* texture = ArrayElement<ManagedObjectHeader*>(panel->batchTextures, index);
        KitPanelBatch_Instance* batch = BatchAt(panel, index);
        if (batch == nullptr)
        {
            Debug_LogError(nullptr, StringFromUtf8("Kit panel could not make a batch object; the batch is not drawn"), nullptr);
            uploaded = false;
        }
        else if (count > kKitPanelMaxVertices)
        {
            Debug_LogError(nullptr, StringFromUtf8("Kit panel batch holds more vertices than one mesh takes; its mesh keeps the last frame"), nullptr);
            uploaded = false;
        }
        else
        {
            if (!SameQuads(panel, batch, first, count))
                UploadBatch(panel, batch, first, count);
            // The panel's depth may have changed since the batch was made.
            if (const int32_t order = KitPanelMesh_SortingOrder(panel, index); batch->sortingOrder != order)
            {
                Renderer_set_sortingOrder(batch->renderer, order, nullptr);
                batch->sortingOrder = order;
            }
            batch->texture = texture;
            ShowBatch(batch, MaterialFor(panel, batch, panelTextureID));
        }
        first = end;
    }
    // The batches past the used ones stop drawing until they hold quads again.
    for (int32_t index = batchCount, count = panel->batches != nullptr ? List_get_Count(panel->batches) : 0; index < count; ++index)
    {
        auto* batch = static_cast<KitPanelBatch_Instance*>(List_get_Item<ManagedObjectHeader*>(panel->batches, index));
        if (WidgetKit::Alive(batch) && batch->drawing != 0 && WidgetKit::Alive(batch->renderer))
        {
            Renderer_set_enabled(batch->renderer, 0, nullptr);
            batch->drawing = 0;
        }
    }
    return uploaded;
}

void KitPanelMesh_Release(KitPanel_Instance* panel)
{
    NullCheck(panel);
    ManagedList* batches = panel->batches;
    panel->batches = nullptr;
    for (int32_t index = 0, count = batches != nullptr ? List_get_Count(batches) : 0; index < count; ++index)
    {
        auto* batch = static_cast<KitPanelBatch_Instance*>(List_get_Item<ManagedObjectHeader*>(batches, index));
        if (!WidgetKit::Alive(batch))
            continue;
        ReleaseBatch(batch);
        // Its object goes at the end of the frame: the panel's own may be going down with it now.
        Object_Destroy(nullptr, WidgetKit::GameObjectOf(batch), nullptr);
    }
}

bool KitPanelMesh_IsBatchObject(GameObject_Instance* gameObject)
{
    return WidgetKit::FindComponent<KitPanelBatch_Instance>(gameObject, &KitPanelBatch_Class) != nullptr;
}

namespace
{
    MethodRecord s_BatchMethods[] = {
        MakeMethod<&KitPanelBatch_ctor>(".ctor"),
        MakeMethod<&KitPanelBatch_OnDestroy>("OnDestroy"),
    };
}

void DefineKitPanelMeshClasses(ManagedImage* image)
{
    ManagedClassBuilder batch(image, KitPanelBatch_Class, "", "KitPanelBatch", &MonoBehaviour_Class, sizeof(KitPanelBatch_Instance));
    batch.Field("mesh", offsetof(KitPanelBatch_Instance, mesh), kTypeClass, &Mesh_Class, kFieldAttrPrivate)
        .Field("renderer", offsetof(KitPanelBatch_Instance, renderer), kTypeClass, &MeshRenderer_Class, kFieldAttrPrivate)
        .Field("texture", offsetof(KitPanelBatch_Instance, texture), kTypeClass, &Texture_Class, kFieldAttrPrivate)
        .Field("ownMaterial", offsetof(KitPanelBatch_Instance, ownMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("ownSource", offsetof(KitPanelBatch_Instance, ownSource), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("drawnMaterial", offsetof(KitPanelBatch_Instance, drawnMaterial), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("vertices", offsetof(KitPanelBatch_Instance, vertices), kTypeSzArray, ArrayClassOf(&Vector3_Class), kFieldAttrPrivate)
        .Field("colors", offsetof(KitPanelBatch_Instance, colors), kTypeSzArray, ArrayClassOf(&Color32_Class), kFieldAttrPrivate)
        .Field("uvs", offsetof(KitPanelBatch_Instance, uvs), kTypeSzArray, ArrayClassOf(&Vector2_Class), kFieldAttrPrivate)
        .Field("triangles", offsetof(KitPanelBatch_Instance, triangles), kTypeSzArray, ArrayClassOf(&::Int32_Class), kFieldAttrPrivate)
        .Field("vertexCount", offsetof(KitPanelBatch_Instance, vertexCount), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("drawing", offsetof(KitPanelBatch_Instance, drawing), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("uploadCount", offsetof(KitPanelBatch_Instance, uploadCount), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("sortingOrder", offsetof(KitPanelBatch_Instance, sortingOrder), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
    for (MethodRecord& method : s_BatchMethods)
        batch.Method(method);
}
