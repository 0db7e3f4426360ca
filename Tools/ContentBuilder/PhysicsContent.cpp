#include "Tools/ContentBuilder/PhysicsContent.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

namespace
{
    constexpr float kDegrees = 3.14159265f / 180.0f;

    Vector3f FromLayout(const float (&v)[3]) { return Vector3f(v[0], v[1], v[2]); }

    GameObject& NewGameObject(const char* name, const Vector3f& position)
    {
        static const char* const kTransformOnly[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, kTransformOnly);
        gameObject.GetTransform().SetPosition(position);
        return gameObject;
    }

    BoxCollider* AddBox(GameObject& gameObject, const Vector3f& size, bool trigger)
    {
        BoxCollider* box = static_cast<BoxCollider*>(AddComponentByName(gameObject, "BoxCollider", nullptr));
        if (box == nullptr)
            return nullptr;
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
}

bool AddPhysicsTestScene(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    for (const PhysicsTestScene::Box& layout : PhysicsTestScene::kBoxes)
    {
        GameObject& box = NewGameObject(layout.name, FromLayout(layout.position));
        roots.push_back(&box);
        levelObjects.push_back(&box);
        box.GetTransform().SetRotation(EulerToQuaternion(Vector3f(0, 0, layout.rotationZDegrees * kDegrees), kOrderZXY));
        if (AddBox(box, FromLayout(layout.size), layout.trigger) == nullptr)
            return false;
    }
    GameObject& craft = NewGameObject(PhysicsTestScene::kCraftName, FromLayout(PhysicsTestScene::kCraftStart));
    roots.push_back(&craft);
    levelObjects.push_back(&craft);
    CharacterController* controller = static_cast<CharacterController*>(AddComponentByName(craft, "CharacterController", nullptr));
    if (controller == nullptr)
        return false;
    // An added component is reset to the renderer-less size; the scene keeps the class defaults.
    controller->SetDefaultValues();
    GameObject& antenna = NewGameObject("Antenna", FromLayout(PhysicsTestScene::kCraftStart) + FromLayout(PhysicsTestScene::kAntennaOffset));
    antenna.GetTransform().SetParent(&craft.GetTransform());
    levelObjects.push_back(&antenna);
    return AddBox(antenna, Vector3f(1, 1, 1), false) != nullptr;
}

Mesh* MakeMeshFloor()
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (mesh == nullptr)
        return nullptr;
    mesh->SetDefaultValues();
    mesh->SetName(PhysicsTestScene::kMeshFloorName);
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> triangles;
    PhysicsTestScene::FloorGrid(PhysicsTestScene::kMeshFloorSize, PhysicsTestScene::kMeshFloorCells, vertices, triangles);
    mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
    mesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
    mesh->RecalculateBounds();
    return mesh;
}

bool AddRigidbodyTestScene(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots, Mesh& floorMesh, Object& script)
{
    GameObject& floor = NewGameObject(PhysicsTestScene::kMeshFloorName, FromLayout(PhysicsTestScene::kMeshFloorCentre));
    roots.push_back(&floor);
    levelObjects.push_back(&floor);
    MeshCollider* collider = static_cast<MeshCollider*>(AddComponentByName(floor, "MeshCollider", nullptr));
    if (collider == nullptr)
        return false;
    collider->SetSharedMesh(floorMesh.GetInstanceID());
    // The floor's script hears the other side of the crate's collisions.
    if (AddScriptComponent(floor, script) == nullptr)
        return false;

    GameObject& crate = NewGameObject(PhysicsTestScene::kCrateName, FromLayout(PhysicsTestScene::kCrateStart));
    roots.push_back(&crate);
    levelObjects.push_back(&crate);
    if (AddBox(crate, Vector3f(1, 1, 1), false) == nullptr || AddComponentByName(crate, "Rigidbody", nullptr) == nullptr ||
        AddComponentByName(crate, "AudioListener", nullptr) == nullptr)
        return false;
    return AddScriptComponent(crate, script) != nullptr;
}

bool AddPhysics2DTestScene(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots, Object& script)
{
    GameObject& ground = NewGameObject(PhysicsTestScene::kGround2DName, FromLayout(PhysicsTestScene::kGround2DCentre));
    roots.push_back(&ground);
    levelObjects.push_back(&ground);
    BoxCollider2D* groundBox = static_cast<BoxCollider2D*>(AddComponentByName(ground, "BoxCollider2D", nullptr));
    if (groundBox == nullptr || AddScriptComponent(ground, script) == nullptr)
        return false;
    groundBox->SetSize(Vector2f(10, 1));

    GameObject& crate = NewGameObject(PhysicsTestScene::kCrate2DName, FromLayout(PhysicsTestScene::kCrate2DStart));
    roots.push_back(&crate);
    levelObjects.push_back(&crate);
    if (AddComponentByName(crate, "BoxCollider2D", nullptr) == nullptr || AddComponentByName(crate, "Rigidbody2D", nullptr) == nullptr)
        return false;
    return AddScriptComponent(crate, script) != nullptr;
}
