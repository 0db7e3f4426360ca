// The world object builder over real prefabs of the step registry (a one-triangle mesh with a box
// collider, in one of two materials, and an empty group): templates parked by index with the cost
// of their kind; a static object with three children merged into one mesh per material that keeps
// no children; scales too small to apply refused with one warning and others baked into the mesh;
// definitions containing each other stopped by the cycle guard with one error line; every template
// destroyed with its child copies.
#include <gtest/gtest.h>
#include "Game/Core/PickupSpawner.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Game/World/WorldData.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Rigidbody.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/World/WorldBuilderFixture.h"

using namespace VexelEngine;

namespace
{
    using BuilderTest = WorldBuilderFixture;

    float MeshMinX(GameObject_Instance* object)
    {
        auto* filter = static_cast<MeshFilter_Instance*>(GameObject_GetComponent(object, TypeFromHandle(&MeshFilter_Class), nullptr));
        ManagedArray* vertices = Mesh_get_vertices(static_cast<Mesh_Instance*>(MeshFilter_get_sharedMesh(filter, nullptr)), nullptr);
        float least = 1e9f;
        for (int32_t i = 0; i < vertices->GetLength(); ++i)
            least = std::min(least, vertices->At<Vector3>(uint32_t(i)).x);
        return least;
    }

    TEST_F(BuilderTest, TemplatesAreParkedByIndexAndCostByTheirKind)
    {
        struct Case { const char* name; const char* primitive; bool noCollision; const char* event; float cost; bool dynamic; bool body; };
        const Case cases[] = {
            {"static with collision", kBuilderCubeA, false, "", 0.1f, false, true},
            {"static without collision", kBuilderCubeA, true, "", 0.05f, false, false},
            {"with an event", kBuilderCubeA, false, "Go", 1.2f, true, true},
            {"with an event, no collision", kBuilderCubeA, true, "Go", 0.6f, true, false},
            {"empty group", "group", false, "", 0.0f, false, true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            WorldData_Instance* world = NewWorldData();
            for (int32_t i = 0; i < 8; ++i)
                AddDefinition(world, ("d" + std::to_string(i)).c_str(), c.primitive);
            WorldObjectDef_Instance* seventh = Definition(world, 7);
            seventh->no_collision = c.noCollision ? 1 : 0;
            seventh->EventName = Text(c.event);
            GameObject_Instance* built = WorldData_BuildObject(world, seventh, 7, 0, nullptr, nullptr);
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(built, seventh->instance);
            const Vector3 at = Transform_get_position(Tf(built), nullptr);
            EXPECT_EQ(at.x, -1000.0f);
            EXPECT_EQ(at.y, 0.0f);
            EXPECT_EQ(at.z, 7000.0f);
            EXPECT_NEAR(seventh->spawnCost, c.cost, 1e-6f);
            EXPECT_EQ(seventh->isDynamic != 0, c.dynamic);
            EXPECT_NE(seventh->isBuilt, 0);
            EXPECT_EQ(Name(built), "d7_template");
            auto* piece = static_cast<SpawnedObject_Instance*>(GameObject_GetComponent(built, TypeFromHandle(&SpawnedObject_Class), nullptr));
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->poolIndex, 7);
            EXPECT_EQ(piece->spawnCost, seventh->spawnCost);
            EXPECT_EQ(piece->isDynamic, seventh->isDynamic);
            EXPECT_EQ(GameObject_GetComponent(built, TypeFromHandle(&Rigidbody_Class), nullptr) != nullptr, c.body);
            EXPECT_EQ(GameObject_GetComponent(built, TypeFromHandle(&Collider_Class), nullptr) != nullptr, !c.noCollision && std::string(c.primitive) != "group");
            EXPECT_TRUE(Errors().empty());
        }
    }

    // A pickup spawner acts when a row places it: its template is dynamic, so its copies get their
    // spawn hook and are never merged away.
    TEST_F(BuilderTest, APickupSpawnerIsDynamic)
    {
        WorldData_Instance* world = NewWorldData();
        WorldObjectDef_Instance* definition = AddDefinition(world, "spawner", kBuilderSpawner);
        GameObject_Instance* built = WorldData_BuildObject(world, definition, 0, 0, nullptr, nullptr);
        ASSERT_NE(built, nullptr);
        EXPECT_NE(definition->isDynamic, 0);
        EXPECT_EQ(definition->isMergeable, 0);
        EXPECT_NE(IsInst(GameObject_GetComponent(built, TypeFromHandle(&SpawnedObject_Class), nullptr), &PickupSpawner_Class), nullptr);
    }

    // Children of two materials: one merged mesh each, under the root, with the pieces gone; one
    // material: the root holds the merged mesh itself.
    TEST_F(BuilderTest, AStaticObjectWithThreeChildrenMergesIntoOneMeshPerMaterialAndKeepsNoChildren)
    {
        struct Case { const char* name; const char* third; int32_t meshesA; int32_t meshesB; int32_t verticesA; };
        const Case cases[] = {
            {"two materials", kBuilderCubeB, 1, 1, 9},
            {"one material", kBuilderCubeA, 1, 0, 12},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            WorldData_Instance* world = NewWorldData();
            WorldObjectDef_Instance* parent = AddDefinition(world, "parent", kBuilderCubeA);
            AddDefinition(world, "a", kBuilderCubeA);
            AddDefinition(world, "b", kBuilderCubeA);
            AddDefinition(world, "c", c.third);
            AddChild(parent, "a", {0, 0, 5});
            AddChild(parent, "b", {0, 0, 10});
            AddChild(parent, "c", {0, 0, 15});
            GameObject_Instance* built = WorldData_BuildObject(world, parent, 0, 0, nullptr, nullptr);
            ASSERT_NE(built, nullptr);
            EXPECT_NEAR(parent->spawnCost, (1.0f + 3 * 0.1f) * 0.1f, 1e-6f);
            EXPECT_NE(parent->isMergeable, 0);
            EXPECT_EQ(List_get_Count(parent->children), 0);
            auto* piece = static_cast<SpawnedObject_Instance*>(GameObject_GetComponent(built, TypeFromHandle(&SpawnedObject_Class), nullptr));
            ASSERT_NE(piece->children, nullptr);
            EXPECT_EQ(piece->children->GetLength(), 0);
            RunFrame();
            const MergeCount merged = CountDrawnMeshes(built);
            EXPECT_EQ(merged.meshesA, c.meshesA);
            EXPECT_EQ(merged.meshesB, c.meshesB);
            EXPECT_EQ(merged.verticesA, c.verticesA);
            EXPECT_EQ(merged.colliders, c.meshesA + c.meshesB) << "each merged mesh collides";
            EXPECT_EQ(merged.pieces, 0) << "the merged pieces are destroyed";
            EXPECT_TRUE(Errors().empty());
        }
    }

    // Without collision every collider below goes at once, so the merge finds none: the pieces go
    // into the group without colliders and no merged mesh collides; the root, whose own mesh went
    // into the group, stays a template and draws only through the group.
    TEST_F(BuilderTest, AnObjectWithoutCollisionMergesIntoTheGroupWithoutColliders)
    {
        WorldData_Instance* world = NewWorldData();
        WorldObjectDef_Instance* parent = AddDefinition(world, "ghost", kBuilderCubeA);
        parent->no_collision = 1;
        AddDefinition(world, "a", kBuilderCubeA);
        AddChild(parent, "a", {0, 0, 5});
        AddChild(parent, "a", {0, 0, 10});
        GameObject_Instance* built = WorldData_BuildObject(world, parent, 0, 0, nullptr, nullptr);
        ASSERT_NE(built, nullptr);
        RunFrame();
        const MergeCount merged = CountDrawnMeshes(built);
        EXPECT_EQ(merged.colliders, 0);
        EXPECT_EQ(merged.meshesA, 1);
        EXPECT_EQ(merged.verticesA, 9);
        EXPECT_NE(Transform_Find(Tf(built), Text(kMergeGroupName), nullptr), nullptr);
        EXPECT_NE(GameObject_CompareTag(built, Text(kTemplateTag), nullptr), 0) << "the root keeps its tag; only its drawing moved";
        EXPECT_EQ(GameObject_GetComponentsInChildren(built, TypeFromHandle(&Collider_Class), 1, nullptr)->GetLength(), 0);
        EXPECT_TRUE(Errors().empty());
    }

    TEST_F(BuilderTest, ScalesTooSmallAreRefusedWithOneWarningAndOthersAreBakedIntoTheMesh)
    {
        const Vector3 prefabBox = PrefabBoxSize();
        // The box collider keeps the size it had under the scale (its width times the scale's).
        struct Case { const char* name; Vector3 scale; bool noCollision; float minX; size_t warnings; float boxWidth; };
        const Case cases[] = {
            {"zero width", {0, 1, 1}, false, -1.0f, 1, 1.0f},
            {"zero width without collision", {0, 1, 1}, true, 0.0f, 0, 0.0f},
            {"doubled width", {2, 1, 1}, false, -2.0f, 0, 2.0f},
            {"mirrored and tripled", {-3, 1, 1}, true, -3.0f, 0, 0.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            const size_t before = LoggedWith(kBuildScaleRefusedMessage).size();
            WorldData_Instance* world = NewWorldData();
            WorldObjectDef_Instance* definition = AddDefinition(world, "scaled", kBuilderCubeA);
            definition->scale = NewVector3Data(c.scale.x, c.scale.y, c.scale.z);
            definition->no_collision = c.noCollision ? 1 : 0;
            GameObject_Instance* built = WorldData_BuildObject(world, definition, 0, 0, nullptr, nullptr);
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(LoggedWith(kBuildScaleRefusedMessage).size() - before, c.warnings);
            const Vector3 scale = Transform_get_localScale(Tf(built), nullptr);
            EXPECT_EQ(scale.x, 1.0f) << "the scale ends baked";
            EXPECT_NEAR(MeshMinX(built), c.minX, 1e-5f);
            auto* box = static_cast<BoxCollider_Instance*>(GameObject_GetComponent(built, TypeFromHandle(&BoxCollider_Class), nullptr));
            ASSERT_EQ(box != nullptr, c.boxWidth > 0.0f);
            if (box != nullptr)
            {
                const Vector3 size = BoxCollider_get_size(box, nullptr);
                EXPECT_NEAR(size.x, c.boxWidth * prefabBox.x, 1e-5f);
                EXPECT_NEAR(size.y, prefabBox.y, 1e-5f);
            }
        }
    }

    // A contains B and B contains A: building A builds B, whose build of A fails at the guard;
    // A ends with B inside it, B without A. A definition containing itself skips that child.
    TEST_F(BuilderTest, DefinitionsContainingEachOtherEndWithTheInnerOneInsideAndOneErrorLine)
    {
        WorldData_Instance* world = NewWorldData();
        WorldObjectDef_Instance* a = AddDefinition(world, "A", kBuilderCubeA);
        WorldObjectDef_Instance* b = AddDefinition(world, "B", kBuilderCubeA);
        WorldObjectDef_Instance* self = AddDefinition(world, "S", kBuilderCubeA);
        // Events keep them dynamic, so nothing merges their children away.
        for (WorldObjectDef_Instance* definition : {a, b, self})
            definition->EventName = Text("Go");
        AddChild(a, "B", {0, 0, 5});
        AddChild(b, "A", {0, 0, 5});
        AddChild(self, "S", {0, 0, 5});
        ASSERT_NE(WorldData_BuildObject(world, a, 0, 0, nullptr, nullptr), nullptr);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find(std::string(kBuildCycleMessage) + "A"), std::string::npos) << Errors()[0];
        EXPECT_NE(Transform_Find(Tf(a->instance), Text("B"), nullptr), nullptr);
        EXPECT_NE(b->isBuilt, 0);
        EXPECT_EQ(Transform_Find(Tf(b->instance), Text("A"), nullptr), nullptr);
        EXPECT_EQ(Stack_get_Count(world->building, nullptr), 0) << "every level popped its id";

        ASSERT_NE(WorldData_BuildObject(world, self, 2, 0, nullptr, nullptr), nullptr);
        EXPECT_EQ(LoggedWith(kBuildSelfChildMessage).size(), 1u);
        EXPECT_EQ(Transform_get_childCount(Tf(self->instance), nullptr), 0);
        EXPECT_EQ(Errors().size(), 1u);
    }

    TEST_F(BuilderTest, MissingPrefabsAndChildrenLeaveTheDefinitionUnbuiltOrWithoutThem)
    {
        WorldData_Instance* world = NewWorldData();
        WorldObjectDef_Instance* missing = AddDefinition(world, "lost", "no such prefab");
        WorldObjectDef_Instance* empty = AddDefinition(world, "blank", "");
        WorldObjectDef_Instance* parent = AddDefinition(world, "holder", kBuilderCubeA);
        AddChild(parent, "lost", {0, 0, 5});
        AddChild(parent, "nobody", {0, 0, 5});
        EXPECT_EQ(WorldData_BuildObject(world, missing, 0, 0, nullptr, nullptr), nullptr);
        EXPECT_EQ(missing->isBuilt, 0);
        EXPECT_EQ(WorldData_BuildObject(world, empty, 1, 0, nullptr, nullptr), nullptr);
        GameObject_Instance* built = WorldData_BuildObject(world, parent, 2, 0, nullptr, nullptr);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(Transform_get_childCount(Tf(built), nullptr), 0);
        EXPECT_NEAR(parent->spawnCost, 0.1f, 1e-6f) << "missing children add nothing";
        EXPECT_EQ(LoggedWith(kBuildMissingChildMessage).size(), 1u);
        EXPECT_EQ(Stack_get_Count(world->building, nullptr), 0);
    }

    TEST_F(BuilderTest, DestroyAllObjectsRemovesEveryTemplateAndChildCopy)
    {
        WorldData_Instance* world = NewWorldData();
        WorldObjectDef_Instance* parent = AddDefinition(world, "holder", kBuilderCubeA);
        // A dynamic child keeps the parent from merging its children away.
        AddDefinition(world, "part", kBuilderCubeA)->EventName = Text("Go");
        AddChild(parent, "part", {0, 0, 5});
        ASSERT_NE(WorldData_BuildObject(world, parent, 0, 0, nullptr, nullptr), nullptr);
        auto* placement = static_cast<ChildPlacement_Instance*>(List_get_Item<ManagedObjectHeader*>(parent->children, 0));
        GameObject_Instance* copy = placement->instance;
        ASSERT_TRUE(WidgetKit::Alive(copy));
        WorldData_DestroyAllObjects(world, nullptr);
        RunFrame();
        EXPECT_FALSE(WidgetKit::Alive(copy));
        for (int32_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ(Definition(world, i)->instance, nullptr);
            EXPECT_EQ(Definition(world, i)->isBuilt, 0);
        }
        EXPECT_EQ(placement->instance, nullptr);
    }
}
