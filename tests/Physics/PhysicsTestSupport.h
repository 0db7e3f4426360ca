// Shared set-up of the 3D physics tests: the object and physics classes registered from their
// lists, a kit started over the chosen scene back end with a PhysicsManager in its slot, a probe
// component that logs the physics messages reaching its game object, and scene helpers.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/PhysicsKit/ScriptedScene.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "tests/Common/TestClassIDs.h"
#include "tests/Foundation/Logging/LogCapture.h"

// Logs "<message>:<receiver game object>:<argument's game object or null>" into PhysicsLog().
class PhysicsProbe : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(PhysicsProbe, Component, false)
public:
    PhysicsProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    uint32_t GetSupportedMessages() override { return interest; }
    // The message-interest bits the probe asks its game object for (kSupportsOnTriggerStay ...).
    uint32_t interest = 0;
    // Runs after a message is logged.
    std::function<void(PhysicsProbe&, const char* message)> onMessage;
};

std::vector<std::string>& PhysicsLog();
// The tests' script assembly "PhysicsTests.dll" (PhysicsScriptTests.cpp), started with the engine's.
struct ManagedImage;
ManagedImage& PhysicsTestScriptImage();
// How many captured log messages contain text.
int CountMessages(const LogCapture& log, const std::string& text);

// Starts the kit over the back end (stopping a running one first) and puts a fresh manager in
// its slot; the destructor destroys the test's game objects and meshes, the manager and the kit.
// The physics module is published (IPhysics) for the whole test binary.
class PhysicsWorld
{
public:
    explicit PhysicsWorld(PhysicsKit::SceneBackend backend);
    ~PhysicsWorld();
    PhysicsManager& manager() { return *m_Manager; }
    PhysicsKit::ScriptedScene& scripted() { return *static_cast<PhysicsKit::ScriptedScene*>(PhysicsManager::GetKitScene()); }

    GameObject& NewObject(const char* name, const Vector3f& position = Vector3f(0, 0, 0), uint32_t interest = 0);
    template<class T> T& Add(GameObject& go) { return static_cast<T&>(AddComponentOfClass(go, T::kClassID)); }
    BoxCollider& AddBox(GameObject& go, const Vector3f& size = Vector3f(1, 1, 1), bool trigger = false);
    // A mesh of the vertices with one submesh per index list (triangles unless a topology is
    // given for it); destroyed with the world.
    Mesh& NewMesh(const std::vector<Vector3f>& vertices, const std::vector<std::vector<uint16_t>>& submeshes,
                  const std::vector<MeshTopology>& topologies = {}, bool readable = true);
    // A flat square floor mesh in the xz plane, facing up: size x size, in cells x cells quads.
    Mesh& NewFloorMesh(float size, int cells);
    void DeleteMesh(Mesh& mesh);
    MeshCollider& AddMeshCollider(GameObject& go, Mesh& mesh, bool convex = false);
    void Step(int count = 1);
    void Destroy(GameObject& go);

private:
    Component& AddComponentOfClass(GameObject& go, int classID);
    PhysicsManager* m_Manager = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<Mesh*> m_Meshes;
};
