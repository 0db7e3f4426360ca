// The world object builder: a definition's template built from its prefab (scale, material,
// editor pieces, children, analysis, merge, scale baking, parking), the mesh merge by material,
// the children of a pooled copy rebuilt, and every template of a world destroyed.
#include "Game/Core/GameSession.h"
#include "Game/Core/MeshBender.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/World/ChanceWorldObject.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldXmlNames.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Objects/Resources.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Rigidbody.h"
#include "ScriptApi/Rendering/CombineInstance.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"
#include <algorithm>
#include <array>
#include <cmath>

using namespace VexelEngine;
using WidgetKit::Alive;
using WidgetKit::TransformOf;

namespace
{
    WorldPoolSpawner s_PoolSpawner = nullptr;
    ManagedClassRecord* s_RendererList = nullptr;  // List<Renderer>
    ManagedClassRecord* s_MergeMap = nullptr;      // Dictionary<Material, List<Renderer>>

    ManagedObjectHeader* TypeOf(ManagedClassRecord* klass) { return TypeFromHandle(klass); }

    std::string NameOf(Object_Instance* object) { return Alive(object) ? Game::Utf8(Object_get_name(object, nullptr)) : std::string("<none>"); }

    std::string VectorText(Vector3 v)
    {
        return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
    }

    // Destroyed now outside play (nothing would run the deferred destruction), else at the end of
    // the frame.
    void DestroyObject(Object_Instance* object)
    {
        if (!Alive(object))
            return;
        if (Application_get_isPlaying(nullptr, nullptr) != 0)
            Object_Destroy(nullptr, object, nullptr);
        else
            Object_DestroyImmediate(nullptr, object, nullptr);
    }

    ManagedArray* ComponentsBelow(GameObject_Instance* object, ManagedClassRecord* klass, bool includeInactive)
    {
        return GameObject_GetComponentsInChildren(object, TypeOf(klass), includeInactive ? 1 : 0, nullptr);
    }

    template<class T>
    T* ComponentOn(GameObject_Instance* object, ManagedClassRecord* klass)
    {
        auto* component = GameObject_GetComponent(object, TypeOf(klass), nullptr);
        return Alive(component) ? static_cast<T*>(component) : nullptr;
    }

    template<class T>
    T* FetchOrAdd(GameObject_Instance* object, ManagedClassRecord* klass)
    {
        if (T* found = ComponentOn<T>(object, klass))
            return found;
        return static_cast<T*>(GameObject_AddComponent(object, TypeOf(klass), nullptr));
    }

    int32_t Length(ManagedArray* array) { return array != nullptr ? int32_t(array->GetLength()) : 0; }

    GameObject_Instance* NewGameObject(ManagedString* name)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        if (name != nullptr)
            GameObject_ctor_Name(object, name, nullptr);
        else
            GameObject_ctor(object, nullptr);
        return object;
    }

    bool IsEmpty(ManagedString* text) { return text == nullptr || text->length == 0; }

    int32_t MergedLayer()
    {
        GameSession_GetInstance(nullptr, nullptr);  // the session's statics, with their layers
        return GameSessionStatics()->worldLayer;
    }

    WorldData_Statics* Statics()
    {
        StaticConstructorGuard(&WorldData_Class);
        return WidgetKit::StaticsOf<WorldData_Statics>(WorldData_Class);
    }

    // Emptied before each merge: a fresh map.
    ManagedDictionary* ClearedMap(ManagedDictionary*& map)
    {
        map = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_MergeMap));
        return map;
    }

    // Pieces that move or change while a run goes on: a working mesh bender, a chance-gated
    // object, a sound source or a skinned mesh.
    bool HasMovingPieces(GameObject_Instance* object)
    {
        ManagedArray* benders = ComponentsBelow(object, &MeshBender_Class, false);
        for (int32_t i = 0; i < Length(benders); ++i)
            if (WidgetKit::ActiveAndEnabled(benders->At<Behaviour_Instance*>(uint32_t(i))))
                return true;
        for (ManagedClassRecord* klass : {&ChanceWorldObject_Class, &AudioSource_Class, &SkinnedMeshRenderer_Class})
            if (Length(ComponentsBelow(object, klass, false)) > 0)
                return true;
        return false;
    }

    // A box or sphere collider keeps the size it had before its scale went into the mesh.
    void BakeColliderScale(GameObject_Instance* object, Vector3 scale)
    {
        if (Vector3_op_Inequality(nullptr, scale, Vector3{1.0f, 1.0f, 1.0f}, nullptr) == 0)
            return;
        const Vector3 magnitude{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
        if (auto* box = ComponentOn<BoxCollider_Instance>(object, &BoxCollider_Class))
        {
            BoxCollider_set_center(box, Vector3_Scale(nullptr, BoxCollider_get_center(box, nullptr), scale, nullptr), nullptr);
            BoxCollider_set_size(box, Vector3_Scale(nullptr, BoxCollider_get_size(box, nullptr), magnitude, nullptr), nullptr);
        }
        if (auto* sphere = ComponentOn<SphereCollider_Instance>(object, &SphereCollider_Class))
            SphereCollider_set_radius(sphere, SphereCollider_get_radius(sphere, nullptr) * std::max({magnitude.x, magnitude.y, magnitude.z}), nullptr);
    }

    // Pieces whose meshes must keep their own scale: bent and skinned meshes.
    bool KeepsItsScales(GameObject_Instance* object)
    {
        return Length(ComponentsBelow(object, &MeshBender_Class, true)) > 0 || Length(ComponentsBelow(object, &SkinnedMeshRenderer_Class, true)) > 0;
    }

    void SetMaterialBelow(GameObject_Instance* object, Object_Instance* material, bool includeInactive)
    {
        ManagedArray* renderers = ComponentsBelow(object, &Renderer_Class, includeInactive);
        for (int32_t i = 0; i < Length(renderers); ++i)
        {
            auto* renderer = renderers->At<Renderer_Instance*>(uint32_t(i));
            if (Alive(renderer))
                Renderer_set_sharedMaterial(renderer, material, nullptr);
        }
    }

    // The child placement's copy of the child's template under the parent's instance.
    void PlaceChildCopy(WorldData_Statics* statics, GameObject_Instance* instance, ChildPlacement_Instance* placement, WorldObjectDef_Instance* child,
                        GameObject_Instance* clone)
    {
        Transform_Instance* frame = TransformOf(statics->templateParent);
        Transform_Instance* own = TransformOf(instance);
        Transform_Instance* copy = TransformOf(clone);
        Transform_Instance* childTemplate = TransformOf(child->instance);
        Transform_set_parent(frame, own, nullptr);
        Transform_set_localPosition(frame, Vector3Data_ToVector3(placement->position, nullptr), nullptr);
        Transform_set_localScale(frame, Vector3Data_ToVector3(placement->scale, nullptr), nullptr);
        Transform_set_localEulerAngles(frame, Vector3Data_ToVector3(placement->rotation, nullptr), nullptr);
        Transform_set_parent(copy, frame, nullptr);
        Transform_set_localRotation(copy, Transform_get_localRotation(childTemplate, nullptr), nullptr);
        Transform_set_localScale(copy, Transform_get_localScale(childTemplate, nullptr), nullptr);
        Transform_set_localPosition(copy, Vector3Data_ToVector3(child->position, nullptr), nullptr);
        Transform_set_parent(copy, own, nullptr);
        Transform_set_parent(frame, nullptr, nullptr);
        GameObject_SetActive(clone, 1, nullptr);
    }

    // Steps 12 and on: the children, the analysis, collisions, materials, baking, cost and merge.
    void BuildChildren(WorldData_Instance* self, WorldObjectDef_Instance* definition, GameObject_Instance* instance, ManagedBool editing,
                       float* cost, bool* mergeable)
    {
        WorldData_Statics* statics = Statics();
        const std::string id = Game::Utf8(definition->id);
        const int32_t count = definition->children != nullptr ? List_get_Count(definition->children) : 0;
        auto* piece = ComponentOn<SpawnedObject_Instance>(instance, &SpawnedObject_Class);
        ManagedArray* slots = NewManagedArray(ArrayClassOf(&MonoBehaviour_Class), count);
        if (piece != nullptr)
            piece->children = slots;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* placement = static_cast<ChildPlacement_Instance*>(List_get_Item<ManagedObjectHeader*>(definition->children, i));
            if (placement == nullptr)
                continue;
            const std::string childId = Game::Utf8(placement->id);
            WorldObjectDef_Instance* child = nullptr;
            int32_t childIndex = -1;
            if (WorldData_FindObject(self, placement->id, &child, &childIndex, nullptr) == 0)
            {
                Game::Log(kBuildMissingChildMessage + childId + " in " + id);
                continue;
            }
            if (child == definition)
            {
                Game::LogWarning(kBuildSelfChildMessage + id);
                continue;
            }
            placement->definition = child;
            // A template counts once it is finished: one still being built (an outer level of a
            // cycle) is built again here, which the cycle guard refuses.
            if (child->isBuilt == 0 || !Alive(child->instance))
                WorldData_BuildObject(self, child, childIndex, editing, nullptr, nullptr);
            if (child->isBuilt == 0 || !Alive(child->instance))
            {
                Game::Log(kBuildUnbuiltChildMessage + childId + " in " + id);
                continue;
            }
            *cost += child->spawnCost;
            if (child->isDynamic != 0)
                definition->isDynamic = 1;
            *mergeable = *mergeable && child->isMergeable != 0 && child->isDynamic == 0;
            auto* clone = static_cast<GameObject_Instance*>(Object_Instantiate(nullptr, child->instance, nullptr));
            Object_set_name(clone, placement->id, nullptr);
            placement->instance = clone;
            ArrayStoreReference(slots, i, ComponentOn<SpawnedObject_Instance>(clone, &SpawnedObject_Class));
            PlaceChildCopy(statics, instance, placement, child, clone);
        }
    }
}

WorldData_Statics* WorldDataStatics() { return Statics(); }

void ResetWorldDataStatics()
{
    WorldData_Statics* statics = Statics();
    statics->templateParent = nullptr;
    statics->bakeParent = nullptr;
    statics->mergeWithColliders = nullptr;
    statics->mergeWithoutColliders = nullptr;
}

void SetWorldPoolSpawner(WorldPoolSpawner spawner) { s_PoolSpawner = spawner; }

GameObject_Instance* WorldData_BuildObject(WorldData_Instance* self, WorldObjectDef_Instance* definition, int32_t index, ManagedBool editing,
                                           Object_Instance* materialOverride, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(definition);
    WorldData_Statics* statics = Statics();
    if (!Alive(statics->templateParent))
        statics->templateParent = NewGameObject(nullptr);
    const std::string id = Game::Utf8(definition->id);
    if (Stack_Contains(self->building, definition->id, nullptr) != 0)
    {
        Game::LogError(kBuildCycleMessage + id);
        return nullptr;
    }
    Stack_Push(self->building, definition->id, nullptr);

    if (Alive(definition->instance))
        DestroyObject(definition->instance);
    definition->instance = nullptr;
    definition->isBuilt = 0;

    float cost = 1.0f;
    const std::string primitive = Game::Utf8(definition->primitive_id);
    if (primitive == WorldXml::kEmptyGroupPrimitive)
        cost = 0.0f;
    else if (definition->no_collision != 0)
        cost = 0.5f;

    GameObject_Instance* prefab = nullptr;
    if (IsEmpty(definition->primitive_id))
        Game::LogError(kBuildNoPrimitiveMessage + id);
    else
    {
        StepRegistry_Instance* registry = StepRegistry_FindInScene();
        Object_Instance* asset = registry != nullptr ? StepRegistry_FindAsset(registry, definition->primitive_id, nullptr) : nullptr;
        prefab = Alive(asset) ? static_cast<GameObject_Instance*>(IsInst(asset, &GameObject_Class)) : nullptr;
        if (prefab == nullptr)
            Game::LogError(kBuildMissingPrefabMessage + primitive + " for " + id);
    }

    GameObject_Instance* instance = nullptr;
    if (prefab != nullptr)
    {
        Transform_Instance* prefabTransform = TransformOf(prefab);
        const Vector3 angles = Vector3Data_ToVector3(definition->rotation, nullptr);
        const Quaternion rotation = Quaternion_op_Multiply(nullptr, Transform_get_rotation(prefabTransform, nullptr),
                                                           Quaternion_Euler(nullptr, angles.x, angles.y, angles.z, nullptr), nullptr);
        instance = static_cast<GameObject_Instance*>(Object_Instantiate_PositionRotation(
            nullptr, prefab, Vector3Data_ToVector3(definition->position, nullptr), rotation, nullptr));
        definition->instance = instance;
        Object_set_name(instance, Game::Text(id + kTemplateNameSuffix), nullptr);
        GameObject_set_tag(instance, Game::Text(kTemplateTag), nullptr);
        Transform_Instance* own = TransformOf(instance);

        // Scale.
        const Vector3 wanted = Vector3_Scale(nullptr, Vector3Data_ToVector3(definition->scale, nullptr), Transform_get_localScale(prefabTransform, nullptr), nullptr);
        if (definition->no_collision != 0)
            if (auto* collider = ComponentOn<Collider_Instance>(instance, &Collider_Class))
                Object_DestroyImmediate(nullptr, collider, nullptr);
        Vector3 probe = wanted;
        const bool large = Vector3_get_magnitude(&probe, nullptr) > 0.01f && wanted.x > 0.01f && wanted.y > 0.01f && wanted.z > 0.01f;
        if (definition->no_collision != 0 || large)
        {
            Transform_set_localScale(own, wanted, nullptr);
            if (Vector3_op_Inequality(nullptr, Transform_get_localScale(own, nullptr), wanted, nullptr) != 0)
                Game::LogWarning(kBuildScaleMismatchMessage + VectorText(wanted));
        }
        else
            Game::LogWarning(kBuildScaleRefusedMessage + id + " " + VectorText(wanted));

        // Material.
        AssetLink_Instance* link = definition->material;
        if (link != nullptr && !IsEmpty(link->name) && link->asset == nullptr)
        {
            StepRegistry_Instance* registry = StepRegistry_FindInScene();
            link->asset = registry != nullptr ? StepRegistry_FindMaterial(registry, link->name, nullptr) : nullptr;
        }
        auto* material = Alive(materialOverride) ? materialOverride
                                                 : (link != nullptr && Alive(static_cast<Object_Instance*>(link->asset)) ? static_cast<Object_Instance*>(link->asset) : nullptr);
        if (material != nullptr)
            SetMaterialBelow(instance, material, false);
        else if (link != nullptr && !IsEmpty(link->name) && Game::Utf8(link->name) != WorldXml::kDefaultMaterialName)
            Game::Log(kBuildMissingMaterialMessage + Game::Utf8(link->name) + " for " + id);

        // Editor pieces.
        if (editing == 0)
        {
            ManagedArray* transforms = ComponentsBelow(instance, &Transform_Class, true);
            ManagedString* editorTag = Game::Text(kEditorOnlyTag);
            for (int32_t i = Length(transforms) - 1; i >= 0; --i)
            {
                auto* transform = transforms->At<Transform_Instance*>(uint32_t(i));
                if (!Alive(transform) || transform == own)
                    continue;
                GameObject_Instance* object = WidgetKit::GameObjectOf(transform);
                if (GameObject_CompareTag(object, editorTag, nullptr) == 0)
                    continue;
                Transform_set_parent(transform, nullptr, nullptr);
                DestroyObject(object);
            }
        }

        auto* piece = FetchOrAdd<SpawnedObject_Instance>(instance, &SpawnedObject_Class);
        piece->poolIndex = index;
        if (definition->state != nullptr)
        {
            SpawnedObject_SetState(piece, definition->state);
            SpawnedObject_ApplyState(piece);
        }
        else
            definition->state = SpawnedObject_GetState(piece);
    }

    definition->isDynamic = IsEmpty(definition->EventName) ? 0 : 1;

    if (instance != nullptr)
    {
        bool mergeable = true;
        BuildChildren(self, definition, instance, editing, &cost, &mergeable);
        if (definition->isDynamic == 0 && HasMovingPieces(instance))
        {
            definition->isDynamic = 1;
            mergeable = false;
        }
        definition->isMergeable = mergeable && !Alive(GameObject_GetComponentByName(instance, Game::Text(kNoMergeTypeName), nullptr)) ? 1 : 0;

        if (definition->no_collision != 0 && editing == 0)
        {
            // At once: the merge below sorts pieces by whether they still have a collider.
            ManagedArray* colliders = ComponentsBelow(instance, &Collider_Class, true);
            for (int32_t i = 0; i < Length(colliders); ++i)
                Object_DestroyImmediate(nullptr, colliders->At<Object_Instance*>(uint32_t(i)), nullptr);
        }
        AssetLink_Instance* link = definition->material;
        if (definition->material_overrides_children != 0 && link != nullptr && Alive(static_cast<Object_Instance*>(link->asset)))
            SetMaterialBelow(instance, static_cast<Object_Instance*>(link->asset), true);
        if (!KeepsItsScales(instance))
            WorldData_BakeScale(nullptr, instance, nullptr);

        if (!IsEmpty(definition->EventName))
            cost += definition->no_collision != 0 ? 0.1f : 0.2f;
        if (definition->isDynamic == 0 && mergeable)
            cost *= 0.1f;
        if (definition->isMergeable != 0 && editing == 0 && Transform_get_childCount(TransformOf(instance), nullptr) > 0)
            WorldData_CombineMeshes(nullptr, instance, definition, nullptr);
        definition->spawnCost = cost;
        definition->isBuilt = 1;

        auto* body = ComponentOn<Rigidbody_Instance>(instance, &Rigidbody_Class);
        if (body == nullptr && definition->no_collision == 0)
            body = static_cast<Rigidbody_Instance*>(GameObject_AddComponent(instance, TypeOf(&Rigidbody_Class), nullptr));
        if (body != nullptr)
        {
            Rigidbody_set_isKinematic(body, 1, nullptr);
            Rigidbody_set_detectCollisions(body, 0, nullptr);
        }

        auto* piece = FetchOrAdd<SpawnedObject_Instance>(instance, &SpawnedObject_Class);
        SpawnedObject_CacheComponents(piece);
        piece->isDynamic = definition->isDynamic;
        piece->spawnCost = definition->spawnCost;
        piece->isMergeable = definition->isMergeable;
        Transform_set_position(TransformOf(instance), Vector3{kTemplateParkX, 0.0f, float(index) * kTemplateParkStep}, nullptr);
    }
    else
    {
        definition->spawnCost = cost;
        Game::Log(kBuildNoInstanceMessage + id);
    }
    Stack_Pop(self->building, nullptr);
    return instance;
}

void WorldData_BakeScale(void*, GameObject_Instance* gameObject, const MethodRecord*)
{
    if (!Alive(gameObject))
        return;
    WorldData_Statics* statics = Statics();
    auto* collider = ComponentOn<Collider_Instance>(gameObject, &Collider_Class);
    const bool disabled = collider != nullptr && Collider_get_enabled(collider, nullptr) != 0;
    if (disabled)
        Collider_set_enabled(collider, 0, nullptr);
    if (!Alive(statics->bakeParent))
    {
        statics->bakeParent = NewGameObject(Game::Text(kBakeParentName));
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session != nullptr && Alive(session->rootTransform))
            Transform_set_parent(TransformOf(statics->bakeParent), session->rootTransform, nullptr);
    }
    Transform_Instance* own = TransformOf(gameObject);
    for (int32_t i = 0; i < Transform_get_childCount(own, nullptr); ++i)
        WorldData_BakeScale(nullptr, WidgetKit::GameObjectOf(Transform_GetChild(own, i, nullptr)), nullptr);

    GameObject_Instance* frame = NewGameObject(Object_get_name(gameObject, nullptr));
    Transform_Instance* frameTransform = TransformOf(frame);
    Transform_set_position(frameTransform, Transform_get_position(own, nullptr), nullptr);
    Transform_set_rotation(frameTransform, Transform_get_rotation(own, nullptr), nullptr);
    auto* filter = ComponentOn<MeshFilter_Instance>(gameObject, &MeshFilter_Class);
    const Vector3 one{1.0f, 1.0f, 1.0f};
    if (filter != nullptr && Vector3_op_Inequality(nullptr, Transform_get_lossyScale(own, nullptr), one, nullptr) != 0)
    {
        auto* mesh = static_cast<Mesh_Instance*>(MeshFilter_get_mesh(filter, nullptr));
        if (Alive(mesh))
        {
            ManagedArray* vertices = Mesh_get_vertices(mesh, nullptr);
            for (int32_t i = 0; i < Length(vertices); ++i)
                vertices->At<Vector3>(uint32_t(i)) = WorldData_TransformPointBetween(nullptr, own, frameTransform, vertices->At<Vector3>(uint32_t(i)), nullptr);
            Mesh_set_vertices(mesh, vertices, nullptr);
            Mesh_RecalculateBounds(mesh, nullptr);
            if (auto* meshCollider = ComponentOn<MeshCollider_Instance>(gameObject, &MeshCollider_Class))
                MeshCollider_set_sharedMesh(meshCollider, mesh, nullptr);
        }
    }
    BakeColliderScale(gameObject, Transform_get_lossyScale(own, nullptr));
    if (disabled)
        Collider_set_enabled(collider, 1, nullptr);
    if (Transform_Instance* parent = Transform_get_parent(own, nullptr))
    {
        Transform_Instance* bake = TransformOf(statics->bakeParent);
        Transform_set_position(bake, Transform_get_position(parent, nullptr), nullptr);
        Transform_set_rotation(bake, Transform_get_rotation(parent, nullptr), nullptr);
        Transform_set_parent(frameTransform, bake, nullptr);
        Transform_set_localPosition(own, Transform_get_localPosition(frameTransform, nullptr), nullptr);
        Transform_set_localRotation(own, Transform_get_localRotation(frameTransform, nullptr), nullptr);
        Transform_set_parent(frameTransform, nullptr, nullptr);
    }
    // The frame is scratch: gone at once, so nothing finds it later in the frame.
    Object_DestroyImmediate(nullptr, frame, nullptr);
    Transform_set_localScale(own, one, nullptr);
}

Vector3 WorldData_TransformPointBetween(void*, Transform_Instance* from, Transform_Instance* to, Vector3 point, const MethodRecord*)
{
    NullCheck(from);
    NullCheck(to);
    return Transform_InverseTransformPoint(to, Transform_TransformPoint(from, point, nullptr), nullptr);
}

ManagedBool WorldData_CombineMeshes(void*, GameObject_Instance* root, WorldObjectDef_Instance* definition, const MethodRecord*)
{
    NullCheck(root);
    WorldData_Statics* statics = Statics();
    ManagedDictionary* withColliders = ClearedMap(statics->mergeWithColliders);
    ManagedDictionary* withoutColliders = ClearedMap(statics->mergeWithoutColliders);
    auto* piece = ComponentOn<SpawnedObject_Instance>(root, &SpawnedObject_Class);

    ManagedArray* renderers = ComponentsBelow(root, &Renderer_Class, false);
    for (int32_t i = 0; i < Length(renderers); ++i)
    {
        auto* renderer = renderers->At<Renderer_Instance*>(uint32_t(i));
        auto* material = Alive(renderer) ? Renderer_get_sharedMaterial(renderer, nullptr) : nullptr;
        if (!Alive(material))
            continue;
        ManagedDictionary* map = ComponentOn<Collider_Instance>(WidgetKit::GameObjectOf(renderer), &Collider_Class) != nullptr ? withColliders : withoutColliders;
        ManagedList* list = nullptr;
        if (Dictionary_TryGetValue<ManagedObjectHeader*, ManagedList*>(map, material, &list) == 0 || list == nullptr)
        {
            list = static_cast<ManagedList*>(CreateInstanceOfClass(s_RendererList));
            Dictionary_Add<ManagedObjectHeader*, ManagedList*>(map, material, list);
        }
        List_Add<ManagedObjectHeader*>(list, renderer);
    }

    Transform_Instance* own = TransformOf(root);
    const Quaternion rotation = Transform_get_rotation(own, nullptr);
    Transform_set_rotation(own, Quaternion_get_identity(nullptr, nullptr), nullptr);
    Transform_set_position(own, Vector3{0.0f, 0.0f, 0.0f}, nullptr);
    WorldData_CombineGroup(nullptr, root, withColliders, 1, definition, nullptr);
    if (Dictionary_get_Count(withoutColliders) > 0)
    {
        GameObject_Instance* group = NewGameObject(Game::Text(kMergeGroupName));
        Transform_set_parent(TransformOf(group), own, nullptr);
        Transform_set_localPosition(TransformOf(group), Vector3{0.0f, 0.0f, 0.0f}, nullptr);
        WorldData_CombineGroup(nullptr, group, withoutColliders, 0, definition, nullptr);
    }

    ManagedString* mergedTag = Game::Text(kMergedAwayTag);
    renderers = ComponentsBelow(root, &Renderer_Class, true);
    for (int32_t i = Length(renderers) - 1; i >= 0; --i)
    {
        auto* renderer = renderers->At<Renderer_Instance*>(uint32_t(i));
        if (!Alive(renderer))
            continue;
        GameObject_Instance* object = WidgetKit::GameObjectOf(renderer);
        if (object == root || GameObject_CompareTag(object, mergedTag, nullptr) == 0)
            continue;
        Transform_set_parent(TransformOf(object), nullptr, nullptr);
        DestroyObject(object);
    }

    Transform_set_rotation(own, rotation, nullptr);
    if (definition != nullptr && definition->children != nullptr)
        List_Clear<ManagedObjectHeader*>(definition->children);
    if (piece != nullptr)
        piece->children = NewManagedArray(ArrayClassOf(&MonoBehaviour_Class), 0);
    return 1;
}

void WorldData_CombineGroup(void*, GameObject_Instance* root, ManagedDictionary* groups, ManagedBool addCollider, WorldObjectDef_Instance* definition,
                            const MethodRecord*)
{
    NullCheck(root);
    NullCheck(groups);
    const std::string id = definition != nullptr ? Game::Utf8(definition->id) : std::string();
    const int32_t materials = Dictionary_get_Count(groups);
    ManagedString* templateTag = Game::Text(kTemplateTag);
    ManagedString* mergedTag = Game::Text(kMergedAwayTag);
    const int32_t layer = MergedLayer();
    ManagedDictionaryEnumerator entries = Dictionary_GetEnumerator(groups);
    ManagedObjectHeader* key = nullptr;
    ManagedList* list = nullptr;
    while (DictionaryEnumerator_MoveNext<ManagedObjectHeader*, ManagedList*>(entries, &key, &list))
    {
        auto* material = static_cast<Object_Instance*>(key);
        const int32_t count = list != nullptr ? List_get_Count(list) : 0;
        // The listed pieces in runs that stay under the vertex limit; each run makes one mesh.
        ManagedArray* combine = NewManagedArray(ArrayClassOf(&CombineInstance_Class), count);
        ManagedArray* runStarts = NewManagedArray(ArrayClassOf(&::Int32_Class), count + 1);
        int32_t entryCount = 0;
        int32_t runCount = 0;
        int32_t runVertices = 0;
        ManagedArray* entryOwners = NewManagedArray(ArrayClassOf(&Renderer_Class), count);
        for (int32_t i = 0; i < count; ++i)
        {
            auto* renderer = static_cast<Renderer_Instance*>(List_get_Item<ManagedObjectHeader*>(list, i));
            if (!Alive(renderer))
            {
                Game::LogWarning(kMergeNoRendererMessage + NameOf(root));
                continue;
            }
            auto* filter = ComponentOn<MeshFilter_Instance>(WidgetKit::GameObjectOf(renderer), &MeshFilter_Class);
            auto* mesh = filter != nullptr ? static_cast<Mesh_Instance*>(MeshFilter_get_sharedMesh(filter, nullptr)) : nullptr;
            if (filter == nullptr)
            {
                Game::LogWarning(kMergeNoFilterMessage + id);
                continue;
            }
            const int32_t vertices = Alive(mesh) ? Mesh_get_vertexCount(mesh, nullptr) : 0;
            if (runCount == 0 || (runVertices + vertices >= kMergeVertexLimit && runVertices > 0))
            {
                runStarts->At<int32_t>(uint32_t(runCount++)) = entryCount;
                runVertices = 0;
            }
            runVertices += vertices;
            CombineInstance& entry = combine->At<CombineInstance>(uint32_t(entryCount));
            CombineInstance_set_mesh(&entry, mesh, nullptr);
            CombineInstance_set_transform(&entry, Transform_get_localToWorldMatrix(WidgetKit::TransformOf(renderer), nullptr), nullptr);
            ArrayStoreReference(entryOwners, entryCount, renderer);
            ++entryCount;
        }
        runStarts->At<int32_t>(uint32_t(runCount)) = entryCount;

        for (int32_t run = 0; run < runCount; ++run)
        {
            const int32_t first = runStarts->At<int32_t>(uint32_t(run));
            const int32_t end = runStarts->At<int32_t>(uint32_t(run + 1));
            GameObject_Instance* target = root;
            if (materials != 1 || runCount != 1)
            {
                std::string name = NameOf(root) + "_" + NameOf(material);
                if (run > 0)
                    name += "_" + std::to_string(run);
                target = NewGameObject(Game::Text(name));
                Transform_set_parent(TransformOf(target), TransformOf(root), nullptr);
                Transform_set_localPosition(TransformOf(target), Vector3{0.0f, 0.0f, 0.0f}, nullptr);
            }
            ManagedArray* inputs = NewManagedArray(ArrayClassOf(&CombineInstance_Class), end - first);
            for (int32_t i = first; i < end; ++i)
                inputs->At<CombineInstance>(uint32_t(i - first)) = combine->At<CombineInstance>(uint32_t(i));
            auto* renderer = FetchOrAdd<MeshRenderer_Instance>(target, &MeshRenderer_Class);
            auto* filter = FetchOrAdd<MeshFilter_Instance>(target, &MeshFilter_Class);
            auto* mesh = static_cast<Mesh_Instance*>(NewManagedObject(&Mesh_Class));
            Mesh_ctor(mesh, nullptr);
            MeshFilter_set_sharedMesh(filter, mesh, nullptr);
            Mesh_CombineMeshes(mesh, inputs, 1, 1, nullptr);
            Mesh_Optimize(mesh, nullptr);
            Mesh_RecalculateBounds(mesh, nullptr);
            Renderer_set_sharedMaterial(renderer, material, nullptr);
            if (addCollider != 0)
            {
                auto* collider = FetchOrAdd<MeshCollider_Instance>(target, &MeshCollider_Class);
                MeshCollider_set_convex(collider, end - first == 1 ? 1 : 0, nullptr);
                MeshCollider_set_sharedMesh(collider, nullptr, nullptr);
                MeshCollider_set_sharedMesh(collider, mesh, nullptr);
            }
            // The listed pieces go, but an object holding the target (the root, when the target is
            // a group under it) stays: it only stops drawing the mesh that went into the target.
            Transform_Instance* targetTransform = TransformOf(target);
            for (int32_t i = end - 1; i >= first; --i)
            {
                auto* listed = entryOwners->At<Renderer_Instance*>(uint32_t(i));
                GameObject_Instance* object = WidgetKit::GameObjectOf(listed);
                if (object == target)
                    continue;
                if (Transform_IsChildOf(targetTransform, TransformOf(object), nullptr) != 0)
                    Renderer_set_enabled(listed, 0, nullptr);
                else
                    GameObject_set_tag(object, mergedTag, nullptr);
            }
            GameObject_set_layer(target, layer, nullptr);
            GameObject_set_tag(target, templateTag, nullptr);
        }
    }
}

void WorldData_RebuildChildren(WorldData_Instance* self, SpawnedObject_Instance* piece, WorldObjectDef_Instance* definition, const MethodRecord*)
{
    NullCheck(self);
    if (piece == nullptr || definition == nullptr || definition->isDynamic == 0 || definition->children == nullptr)
        return;
    const int32_t count = List_get_Count(definition->children);
    if (Length(piece->children) < count)
    {
        ManagedArray* grown = NewManagedArray(ArrayClassOf(&MonoBehaviour_Class), count);
        for (int32_t i = 0; i < Length(piece->children); ++i)
            ArrayStoreReference(grown, i, piece->children->At<ManagedObjectHeader*>(uint32_t(i)));
        piece->children = grown;
    }
    Transform_Instance* own = TransformOf(piece);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* placement = static_cast<ChildPlacement_Instance*>(List_get_Item<ManagedObjectHeader*>(definition->children, i));
        if (placement == nullptr || !Alive(placement->instance))
        {
            Game::LogWarning(kRebuildNoInstanceMessage + Game::Utf8(definition->id));
            continue;
        }
        const Vector3 local = Transform_get_localPosition(TransformOf(placement->instance), nullptr);
        auto* slot = piece->children->At<SpawnedObject_Instance*>(uint32_t(i));
        if (Alive(slot) && Transform_get_parent(TransformOf(slot), nullptr) == own)
        {
            Transform_set_localPosition(TransformOf(slot), local, nullptr);
            WorldData_RebuildChildren(self, slot, placement->definition, nullptr);
            continue;
        }
        if (s_PoolSpawner == nullptr)
            continue;
        SpawnedObject_Instance* copy =
            s_PoolSpawner(WorldData_IndexOfObject(self, placement->id, nullptr), Vector3{0.0f, 0.0f, 0.0f}, Quaternion_get_identity(nullptr, nullptr), false);
        if (!Alive(copy))
            continue;
        Transform_set_parent(TransformOf(copy), own, nullptr);
        Transform_set_localPosition(TransformOf(copy), local, nullptr);
        ArrayStoreReference(piece->children, i, copy);
    }
}

void WorldData_DestroyAllObjects(WorldData_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = self->objects != nullptr ? List_get_Count(self->objects) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* definition = static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(self->objects, i));
        if (definition == nullptr)
            continue;
        DestroyObject(definition->instance);
        definition->instance = nullptr;
        definition->isBuilt = 0;
        const int32_t children = definition->children != nullptr ? List_get_Count(definition->children) : 0;
        for (int32_t j = 0; j < children; ++j)
        {
            auto* placement = static_cast<ChildPlacement_Instance*>(List_get_Item<ManagedObjectHeader*>(definition->children, j));
            if (placement == nullptr)
                continue;
            DestroyObject(placement->instance);
            placement->instance = nullptr;
        }
    }
}

void WorldData_LoadPrimitive(WorldData_Instance* self, ManagedString* folder, WorldObjectDef_Instance* definition, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(definition);
    const std::string path = std::string(kPrimitiveFolderPrefix) + Game::Utf8(folder) + "/" + Game::Utf8(definition->id) + kTemplateNameSuffix;
    Object_Instance* loaded = Resources_Load_Path(nullptr, Game::Text(path), nullptr);
    auto* prefab = Alive(loaded) ? static_cast<GameObject_Instance*>(IsInst(loaded, &GameObject_Class)) : nullptr;
    if (prefab == nullptr)
    {
        Game::LogError(kLoadPrimitiveMissingMessage + path);
        return;
    }
    definition->instance = prefab;
}

void DefineWorldObjectBuilderMethods(ManagedClassBuilder& builder)
{
    s_RendererList = WidgetKit::ListClassOf(&Renderer_Class);
    s_MergeMap = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&Material_Class, s_RendererList}.data(), 2);
    static ManagedClassRecord* const s_Build[] = {&WorldObjectDef_Class, &::Int32_Class, &::Boolean_Class, &VexelEngine::Object_Class};
    static ManagedClassRecord* const s_GameObject[] = {&GameObject_Class};
    static ManagedClassRecord* const s_Combine[] = {&GameObject_Class, &WorldObjectDef_Class};
    static ManagedClassRecord* const s_Group[] = {&GameObject_Class, s_MergeMap, &::Boolean_Class, &WorldObjectDef_Class};
    static ManagedClassRecord* const s_Between[] = {&Transform_Class, &Transform_Class, &Vector3_Class};
    static ManagedClassRecord* const s_Rebuild[] = {&SpawnedObject_Class, &WorldObjectDef_Class};
    static ManagedClassRecord* const s_Primitive[] = {&::String_Class, &WorldObjectDef_Class};
    static MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&WorldData_BuildObject>("BuildObject", 0, &GameObject_Class), s_Build),
        WithParameterClasses(MakeMethod<&WorldData_BakeScale>("BakeScale", kMethodStatic), s_GameObject),
        WithParameterClasses(MakeMethod<&WorldData_CombineMeshes>("CombineMeshes", kMethodStatic, &::Boolean_Class), s_Combine),
        WithParameterClasses(MakeMethod<&WorldData_CombineGroup>("CombineGroup", kMethodStatic), s_Group),
        WithParameterClasses(MakeMethod<&WorldData_TransformPointBetween>("TransformPointBetween", kMethodStatic, &Vector3_Class), s_Between),
        WithParameterClasses(MakeMethod<&WorldData_RebuildChildren>("RebuildChildren"), s_Rebuild),
        MakeMethod<&WorldData_DestroyAllObjects>("DestroyAllObjects"),
        WithParameterClasses(MakeMethod<&WorldData_LoadPrimitive>("LoadPrimitive"), s_Primitive),
    };
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
