// The character-controller test scene built in memory from its layout (PhysicsContent.h) over
// the rigid-body world: every box, and the craft (radius 0.3) with its antenna child.
#pragma once
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/CharacterController.h"
#include "Tools/ContentBuilder/PhysicsContent.h"
#include "tests/Physics/PhysicsTestSupport.h"

inline Vector3f LayoutVector(const float (&v)[3]) { return Vector3f(v[0], v[1], v[2]); }

// The test scene in memory: every box of the layout and the craft with its antenna.
class ControllerScene : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const PhysicsTestScene::Box& box : PhysicsTestScene::kBoxes)
        {
            GameObject& go = world.NewObject(box.name, LayoutVector(box.position));
            go.GetTransform().SetRotation(EulerToQuaternion(Vector3f(0, 0, box.rotationZDegrees * (3.14159265f / 180.0f)), kOrderZXY));
            world.AddBox(go, LayoutVector(box.size), box.trigger);
        }
        craft = &world.NewObject(PhysicsTestScene::kCraftName, LayoutVector(PhysicsTestScene::kCraftStart));
        controller = &world.Add<CharacterController>(*craft);
        controller->SetRadius(0.3f); // adding a component resets it to radius 0.5
        GameObject& antenna = world.NewObject("Antenna", LayoutVector(PhysicsTestScene::kCraftStart) + LayoutVector(PhysicsTestScene::kAntennaOffset));
        antenna.GetTransform().SetParent(&craft->GetTransform());
        world.AddBox(antenna);
    }

    // Places the craft and lets it settle onto what lies below.
    void PlaceAt(float x, float y, float lane, bool settle = true)
    {
        craft->GetTransform().SetPosition(Vector3f(x, y, lane));
        if (settle)
            controller->Move(Vector3f(0, -1, 0));
    }
    Vector3f Position() const { return craft->GetTransform().GetPosition(); }

    PhysicsWorld world{PhysicsKit::kSceneRigidBodyWorld};
    GameObject* craft = nullptr;
    CharacterController* controller = nullptr;
};

