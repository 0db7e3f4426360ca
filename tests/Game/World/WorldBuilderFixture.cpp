#include "tests/Game/World/WorldBuilderFixture.h"
#include "Game/Core/PickupSpawner.h"
#include <algorithm>
#include "Game/World/Steps/StepRegistry.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

namespace
{
    std::vector<int32_t> LiveGameObjects()
    {
        std::vector<int32_t> ids;
        ManagedArray* all = Object_FindObjectsOfType(nullptr, TypeFromHandle(&GameObject_Class), nullptr);
        for (int32_t i = 0; all != nullptr && i < all->GetLength(); ++i)
            ids.push_back(all->At<Object_Instance*>(uint32_t(i))->m_ObjectInstanceID);
        return ids;
    }
}

ManagedString* WorldBuilderFixture::Text(const std::string& text) { return StringFromUtf8(text.c_str()); }
Transform_Instance* WorldBuilderFixture::Tf(GameObject_Instance* object) { return WidgetKit::TransformOf(object); }
std::string WorldBuilderFixture::Name(Object_Instance* object) { return Game::Utf8(Object_get_name(object, nullptr)); }

void WorldBuilderFixture::SetUp()
{
    GameSceneTest::SetUp();
    TagManager* tags = GetTagManager();
    int32_t next = TagManager::kFirstUserTag + 40;
    for (const char* tag : {kTemplateTag, kMergedAwayTag, kEditorOnlyTag})
        if (tags->StringToTag(tag) == -1)
            tags->RegisterTag(next++, tag);
        else
            ++next;
    m_ObjectsBefore = LiveGameObjects();
    for (Object_Instance** slot : {&m_MaterialA, &m_MaterialB})
    {
        auto* material = static_cast<Vexel::Material*>(Object::Produce(Vexel::Material::kClassID, 0, kMemBaseObject, kRegisterLocking));
        material->SetDefaultValues();
        m_NativeMaterials.push_back(material->GetInstanceID());
        *slot = reinterpret_cast<Object_Instance*>(GetManagedWrapper(material));
        Object_set_name(*slot, Text(slot == &m_MaterialA ? "MaterialA" : "MaterialB"), nullptr);
    }
    auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(holder, Text("Registry"), nullptr);
    auto* registry = static_cast<StepRegistry_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&StepRegistry_Class), nullptr));
    if (registry->prefabs == nullptr)
        registry->prefabs = WidgetKit::NewList(&RegistryEntry_Class);
    if (registry->materials == nullptr)
        registry->materials = WidgetKit::NewList(&MaterialRegistryEntry_Class);
    GameObject_Instance* group = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(group, Text("group"), nullptr);
    m_PrefabA = NewPrefab(kBuilderCubeA, m_MaterialA);
    GameObject_Instance* spawner = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(spawner, Text(kBuilderSpawner), nullptr);
    GameObject_AddComponent(spawner, TypeFromHandle(&PickupSpawner_Class), nullptr);
    const std::pair<const char*, GameObject_Instance*> prefabs[] = {
        {kBuilderCubeA, m_PrefabA}, {kBuilderCubeB, NewPrefab(kBuilderCubeB, m_MaterialB)}, {"group", group}, {kBuilderSpawner, spawner}};
    for (const auto& [name, prefab] : prefabs)
        List_Add<ManagedObjectHeader*>(registry->prefabs, NewRegistryEntry(&RegistryEntry_Class, name, prefab));
    List_Add<ManagedObjectHeader*>(registry->materials, NewRegistryEntry(&MaterialRegistryEntry_Class, "MaterialB", m_MaterialB));
}

GameObject_Instance* WorldBuilderFixture::NewPrefab(const char* name, Object_Instance* material)
{
    auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(object, Text(name), nullptr);
    auto* mesh = static_cast<Mesh_Instance*>(NewManagedObject(&Mesh_Class));
    Mesh_ctor(mesh, nullptr);
    ManagedArray* vertices = NewManagedArray(ArrayClassOf(&Vector3_Class), 3);
    vertices->At<Vector3>(0) = Vector3{-1.0f, 0.0f, 0.0f};
    vertices->At<Vector3>(1) = Vector3{1.0f, 0.0f, 0.0f};
    vertices->At<Vector3>(2) = Vector3{0.0f, 1.0f, 0.0f};
    Mesh_set_vertices(mesh, vertices, nullptr);
    ManagedArray* triangles = NewManagedArray(ArrayClassOf(&::Int32_Class), 3);
    for (int32_t i = 0; i < 3; ++i)
        triangles->At<int32_t>(uint32_t(i)) = i;
    Mesh_set_triangles(mesh, triangles, nullptr);
    auto* filter = static_cast<MeshFilter_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&MeshFilter_Class), nullptr));
    MeshFilter_set_sharedMesh(filter, mesh, nullptr);
    auto* renderer = static_cast<Renderer_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&MeshRenderer_Class), nullptr));
    Renderer_set_sharedMaterial(renderer, material, nullptr);
    GameObject_AddComponent(object, TypeFromHandle(&BoxCollider_Class), nullptr);
    return object;
}

Vector3 WorldBuilderFixture::PrefabBoxSize() const
{
    return BoxCollider_get_size(static_cast<BoxCollider_Instance*>(GameObject_GetComponent(m_PrefabA, TypeFromHandle(&BoxCollider_Class), nullptr)), nullptr);
}

void WorldBuilderFixture::TearDown()
{
    for (int32_t id : LiveGameObjects())
        if (std::find(m_ObjectsBefore.begin(), m_ObjectsBefore.end(), id) == m_ObjectsBefore.end())
            if (Object* object = IDToPointer(id))
                DestroyObjectHighLevel(object);
    for (int32_t id : m_NativeMaterials)
        if (Object* material = IDToPointer(id))
            Object::DeleteObject(material);
    m_NativeMaterials.clear();
    GameSceneTest::TearDown();
}

WorldObjectDef_Instance* WorldBuilderFixture::AddDefinition(WorldData_Instance* world, const char* id, const char* primitive)
{
    WorldObjectDef_Instance* definition = NewWorldObjectDef(id);
    definition->primitive_id = Text(primitive);
    List_Add<ManagedObjectHeader*>(world->objects, definition);
    return definition;
}

WorldObjectDef_Instance* WorldBuilderFixture::Definition(WorldData_Instance* world, int32_t index)
{
    return static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(world->objects, index));
}

ChildPlacement_Instance* WorldBuilderFixture::AddChild(WorldObjectDef_Instance* parent, const char* id, Vector3 position)
{
    ChildPlacement_Instance* placement = NewChildPlacement(id);
    placement->position = NewVector3Data(position.x, position.y, position.z);
    List_Add<ManagedObjectHeader*>(parent->children, placement);
    return placement;
}

MergeCount WorldBuilderFixture::CountDrawnMeshes(GameObject_Instance* root) const
{
    MergeCount count;
    ManagedArray* renderers = GameObject_GetComponentsInChildren(root, TypeFromHandle(&Renderer_Class), 0, nullptr);
    for (int32_t i = 0; i < renderers->GetLength(); ++i)
    {
        auto* renderer = renderers->At<Renderer_Instance*>(uint32_t(i));
        if (Renderer_get_enabled(renderer, nullptr) == 0)
            continue;
        Object_Instance* material = Renderer_get_sharedMaterial(renderer, nullptr);
        GameObject_Instance* object = WidgetKit::GameObjectOf(renderer);
        auto* filter = static_cast<MeshFilter_Instance*>(GameObject_GetComponent(object, TypeFromHandle(&MeshFilter_Class), nullptr));
        auto* mesh = static_cast<Mesh_Instance*>(MeshFilter_get_sharedMesh(filter, nullptr));
        if (material == m_MaterialA)
        {
            ++count.meshesA;
            count.verticesA += Mesh_get_vertexCount(mesh, nullptr);
        }
        else if (material == m_MaterialB)
            ++count.meshesB;
    }
    count.colliders = int32_t(GameObject_GetComponentsInChildren(root, TypeFromHandle(&MeshCollider_Class), 1, nullptr)->GetLength());
    ManagedArray* transforms = GameObject_GetComponentsInChildren(root, TypeFromHandle(&Transform_Class), 1, nullptr);
    for (int32_t i = 0; i < transforms->GetLength(); ++i)
        if (GameObject_CompareTag(WidgetKit::GameObjectOf(transforms->At<Transform_Instance*>(uint32_t(i))), Text(kMergedAwayTag), nullptr) != 0)
            ++count.pieces;
    return count;
}
