// The world builder tests' scene: the builder's tags, a step registry whose prefabs are a
// one-triangle mesh ((-1, 0, 0), (1, 0, 0), (0, 1, 0)) with a box collider in material A or B, and
// an empty group and a pickup spawner; worlds made of such definitions; every object the test made destroyed after it.
#pragma once
#include <string>
#include <vector>
#include "Game/World/WorldData.h"
#include "ScriptApi/Math/Vector3.h"
#include "tests/Game/GameTestScene.h"

constexpr const char* kBuilderCubeA = "BuilderPieceA";
constexpr const char* kBuilderCubeB = "BuilderPieceB";
// An empty prefab with a pickup spawner.
constexpr const char* kBuilderSpawner = "BuilderSpawner";

struct MergeCount
{
    int32_t meshesA = 0;    // drawn renderers in material A
    int32_t meshesB = 0;
    int32_t verticesA = 0;  // the vertices they draw
    int32_t colliders = 0;  // mesh colliders below the root
    int32_t pieces = 0;     // objects tagged as merged away still below the root
};

class WorldBuilderFixture : public GameSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static ManagedString* Text(const std::string& text);
    static VexelEngine::Transform_Instance* Tf(VexelEngine::GameObject_Instance* object);
    static std::string Name(VexelEngine::Object_Instance* object);
    static WorldObjectDef_Instance* AddDefinition(WorldData_Instance* world, const char* id, const char* primitive);
    static WorldObjectDef_Instance* Definition(WorldData_Instance* world, int32_t index);
    static ChildPlacement_Instance* AddChild(WorldObjectDef_Instance* parent, const char* id, VexelEngine::Vector3 position);
    MergeCount CountDrawnMeshes(VexelEngine::GameObject_Instance* root) const;
    VexelEngine::Object_Instance* MaterialA() const { return m_MaterialA; }
    // The box collider's size on the prefabs.
    VexelEngine::Vector3 PrefabBoxSize() const;

private:
    VexelEngine::GameObject_Instance* NewPrefab(const char* name, VexelEngine::Object_Instance* material);

    VexelEngine::GameObject_Instance* m_PrefabA = nullptr;
    VexelEngine::Object_Instance* m_MaterialA = nullptr;
    VexelEngine::Object_Instance* m_MaterialB = nullptr;
    std::vector<int32_t> m_NativeMaterials;
    std::vector<int32_t> m_ObjectsBefore;
};
