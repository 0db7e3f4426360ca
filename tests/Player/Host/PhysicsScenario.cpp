#include "tests/Player/Host/PhysicsScenario.h"
#include <cmath>
#include <cstdio>
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Tools/ContentBuilder/PhysicsContent.h"
#include "tests/Player/Host/PhysicsScripts.h"

namespace
{
    template<class Row>
    bool Resolves()
    {
        std::atomic<typename Row::Type> slot{nullptr};
        try
        {
            return InternalCallCode(slot, Row::kSignature) != nullptr;
        }
        catch (const KavrelExceptionWrapper&)
        {
            return false;
        }
    }

    // The rigid-body corner: the crate falls onto the concave floor, comes to rest on it, falls
    // asleep and its script hears one collision; its listener follows it in the fixed step.
    void RigidbodyCorner(const PlayerHostServices& s)
    {
        GameObject* crate = s.findGameObject(PhysicsTestScene::kCrateName);
        GameObject* floor = s.findGameObject(PhysicsTestScene::kMeshFloorName);
        Rigidbody* body = crate != nullptr ? crate->QueryComponent<Rigidbody>() : nullptr;
        BoxCollider* box = crate != nullptr ? crate->QueryComponent<BoxCollider>() : nullptr;
        MeshCollider* meshCollider = floor != nullptr ? floor->QueryComponent<MeshCollider>() : nullptr;
        s.check(body != nullptr && box != nullptr && meshCollider != nullptr, "the corner's crate and floor loaded with their components");
        if (body == nullptr || box == nullptr || meshCollider == nullptr)
            return;
        IPhysics* physics = GetIPhysics();
        s.check(physics != nullptr, "the engine start published the physics module");
        s.check(meshCollider->GetShape() != nullptr && meshCollider->GetShape()->getGeometry().type == PhysicsKit::kGeometryTriangleMesh &&
                    meshCollider->UsesSharedData(),
                "the loaded concave collider took the loaded mesh's shared triangle mesh");
        s.check(box->GetAttachedRigidbody() == body && body->IsInScene(), "the crate's box sits on its rigid body");
        int frames = 0;
        while (!body->IsSleeping() && frames < 600)
        {
            s.runFrame();
            ++frames;
        }
        std::printf("physics: the crate slept after %d frames at y = %.5f\n", frames, double(crate->GetTransform().GetPosition().y));
        s.check(body->IsSleeping(), "the crate falls asleep");
        const PhysicsManager* physicsManager = GetPhysicsManagerPtr();
        s.check(physicsManager != nullptr, "the physics manager loaded");
        const float offset = physicsManager != nullptr ? physicsManager->GetDefaultContactOffset() : 0.0f;
        s.check(std::fabs(crate->GetTransform().GetPosition().y - (PhysicsTestScene::kMeshFloorCentre[1] + 0.5f)) <= offset,
                "the crate rests half its size above the floor");
        // Both sides heard the one touch: the crate with the floor as the other side, the floor
        // with the crate and its rigid body.
        const std::vector<HeardCollision>& heard = HeardCollisions();
        const HeardCollision* byCrate = nullptr;
        const HeardCollision* byFloor = nullptr;
        for (const HeardCollision& c : heard)
            (c.receiverInstanceID == crate->GetInstanceID() ? byCrate : byFloor) = &c;
        s.check(heard.size() == 2 && byCrate != nullptr && byFloor != nullptr && byFloor->receiverInstanceID == floor->GetInstanceID(),
                "the crate's and the floor's scripts each heard OnCollisionEnter once");
        if (byCrate != nullptr && byFloor != nullptr)
        {
            const HeardCollision& c = *byCrate;
            s.check(c.otherColliderInstanceID == meshCollider->GetInstanceID() && !c.hasRigidbody, "the crate's collision names the floor, which has no rigid body");
            s.check(byFloor->otherColliderInstanceID == box->GetInstanceID() && byFloor->hasRigidbody, "the floor's names the crate's box and rigid body");
            bool contacts = !c.points.empty();
            for (size_t i = 0; i < c.points.size(); ++i)
                contacts = contacts && std::fabs(c.normals[i].y - 1) < 1e-3f && std::fabs(c.points[i].y) < 0.05f && c.thisColliders[i] == box->GetInstanceID();
            s.check(contacts, "its contacts lie on the floor with normals toward the crate");
            bool mirrored = byFloor->points.size() == c.points.size();
            for (size_t i = 0; mirrored && i < c.points.size(); ++i)
                mirrored = byFloor->points[i] == c.points[i] && byFloor->normals[i] == -c.normals[i] && byFloor->thisColliders[i] == meshCollider->GetInstanceID();
            s.check(mirrored, "the floor sees the same points with the normals negated");
            // The relative velocity is the other side's minus this side's, as the event read them.
            s.check(c.relativeVelocity == c.otherVelocity - c.ownVelocity && byFloor->relativeVelocity == byFloor->otherVelocity - byFloor->ownVelocity &&
                        byFloor->relativeVelocity == -c.relativeVelocity && c.impulse == byFloor->impulse,
                    "each side's relative velocity is the other's velocity minus its own, the impulse the same");
            std::printf("physics: relative velocity %.5f, impulse %.5f, %zu contacts\n", double(c.relativeVelocity.y), double(c.impulse.y), c.points.size());
        }
        s.check(AudioManager::VelocityUpdateModeFor(*crate) == 1, "the crate's audio listener updates in the fixed step");
        body->SetVelocity(Vector3f(0, 0, 2));
        s.check(physics->GetRigidbodyVelocity(*body).z == 2, "the module answers the rigid body's velocity");
    }

    // The 2D corner: the loaded 2D settings gave the world its gravity; the 2D crate falls onto the
    // 2D ground in the fixed steps, sleeps, and both scripts hear one OnCollisionEnter2D whose
    // managed Collision2D names the other side with normals toward the receiver.
    void Physics2DCorner(const PlayerHostServices& s)
    {
        GameObject* crate = s.findGameObject(PhysicsTestScene::kCrate2DName);
        GameObject* ground = s.findGameObject(PhysicsTestScene::kGround2DName);
        Rigidbody2D* body = crate != nullptr ? crate->QueryComponent<Rigidbody2D>() : nullptr;
        BoxCollider2D* crateBox = crate != nullptr ? crate->QueryComponent<BoxCollider2D>() : nullptr;
        BoxCollider2D* groundBox = ground != nullptr ? ground->QueryComponent<BoxCollider2D>() : nullptr;
        s.check(body != nullptr && crateBox != nullptr && groundBox != nullptr, "the 2D corner loaded with its components");
        s.check(GetPhysics2DSettings() != nullptr && GetIPhysics2D() != nullptr, "the 2D settings loaded and the 2D module is published");
        if (body == nullptr || crateBox == nullptr || groundBox == nullptr)
            return;
        s.check(body->GetBody() != nullptr && crateBox->GetAttachedRigidbody() == body && !groundBox->GetFixtures().empty(),
                "the loaded 2D boxes have their fixtures, the crate's on its body");
        int frames = 0;
        while (!body->IsSleeping() && frames < 600)
        {
            s.runFrame();
            ++frames;
        }
        const float y = crate->GetTransform().GetPosition().y;
        std::printf("physics: the 2D crate slept after %d frames at y = %.5f\n", frames, double(y));
        s.check(body->IsSleeping() && std::fabs(y - 1.0f) < 0.05f, "the 2D crate rests on the 2D ground and sleeps");
        const std::vector<HeardCollision2D>& heard = HeardCollisions2D();
        const HeardCollision2D* byCrate = nullptr;
        const HeardCollision2D* byGround = nullptr;
        for (const HeardCollision2D& c : heard)
            (c.receiverInstanceID == crate->GetInstanceID() ? byCrate : byGround) = &c;
        s.check(heard.size() == 2 && byCrate != nullptr && byGround != nullptr && byGround->receiverInstanceID == ground->GetInstanceID(),
                "the 2D crate's and ground's scripts each heard OnCollisionEnter2D once");
        if (byCrate == nullptr || byGround == nullptr)
            return;
        s.check(byCrate->otherColliderInstanceID == groundBox->GetInstanceID() && !byCrate->hasRigidbody &&
                    byGround->otherColliderInstanceID == crateBox->GetInstanceID() && byGround->hasRigidbody,
                "each Collision2D names the other side's collider and rigid body");
        bool towardReceiver = !byCrate->normals.empty() && byCrate->normals.size() == byGround->normals.size();
        for (size_t i = 0; towardReceiver && i < byCrate->normals.size(); ++i)
            towardReceiver = std::fabs(byCrate->normals[i].y - 1) < 1e-3f && std::fabs(byGround->normals[i].y + 1) < 1e-3f;
        s.check(towardReceiver, "the contact normals point toward each receiver");
    }
}

int PhysicsScenario(const std::string& data, const PlayerHostServices& s)
{
    if (!s.startPlayer(data))
        return 1;
    PlayerStartFirstScene();
    GameObject* craft = s.findGameObject(PhysicsTestScene::kCraftName);
    CharacterController* controller = craft != nullptr ? craft->QueryComponent<CharacterController>() : nullptr;
    s.check(controller != nullptr, "the scene's craft has its character controller");
    if (controller == nullptr)
        return 0;
    s.check(controller->GetKitController() != nullptr, "the loaded controller made its kit controller");
    s.check(controller->GetRadius() == 0.3f && controller->GetHeight() == 2 && controller->GetSlopeLimit() == 45, "the stored size and slope");

    s.check(controller->Move(Vector3f(0, -1, 0)) == CharacterController::kCollidedBelow, "falling onto the loaded floor sets the below flag");
    craft->GetTransform().SetPosition(Vector3f(0, 3, PhysicsTestScene::kWallLane));
    s.check(controller->Move(Vector3f(6, 0, 0)) == CharacterController::kCollidedSides, "the loaded wall sets the side flag");
    s.check(std::fabs(craft->GetTransform().GetPosition().x - (PhysicsTestScene::kWallFace - 0.38f)) < 0.01f, "the craft stops at the wall");

    craft->GetTransform().SetPosition(Vector3f(0, 1.1f, PhysicsTestScene::kPickupLane));
    controller->Move(Vector3f(0, -1, 0));
    const uint32_t flags = controller->Move(Vector3f(3, 0, 0));
    s.check((flags & CharacterController::kCollidedSides) == 0 && std::fabs(craft->GetTransform().GetPosition().x - 3) < 0.001f,
            "the pickup trigger does not block the craft");
    for (int frame = 0; frame < 3; ++frame)
        s.runFrame();

    RigidbodyCorner(s);
    Physics2DCorner(s);

    using namespace VexelEngine::InternalCalls;
    s.check(Resolves<CharacterController_INTERNAL_CALL_Move>() && Resolves<Physics_INTERNAL_CALL_Internal_Raycast>() &&
                Resolves<Collider_set_isTrigger>() && Resolves<Rigidbody_INTERNAL_CALL_AddForce>() && Resolves<MeshCollider_set_sharedMesh>(),
            "the start-up registered the physics internal calls");
    s.check(Resolves<Physics2D_INTERNAL_CALL_OverlapPoint>() && Resolves<Physics2D_INTERNAL_CALL_OverlapPointAll>() && Resolves<Collider2D_set_isTrigger>() &&
                Resolves<Collider2D_INTERNAL_set_offset>() && Resolves<BoxCollider2D_INTERNAL_set_size>(),
            "the start-up registered the 2D physics internal calls");
    std::printf("physics: done\n");
    return 0;
}
