#include "tests/Player/Host/PhysicsScenario.h"
#include <cmath>
#include <cstdio>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Tools/ContentBuilder/PhysicsContent.h"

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

    using namespace VexelEngine::InternalCalls;
    s.check(Resolves<CharacterController_INTERNAL_CALL_Move>() && Resolves<Physics_INTERNAL_CALL_Internal_Raycast>() &&
                Resolves<Collider_set_isTrigger>(),
            "the start-up registered the physics internal calls");
    std::printf("physics: done\n");
    return 0;
}
