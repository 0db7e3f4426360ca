// The craft's test scene: a session, a physics scene with the obstacle tag, a controller stick the
// way the shell writes it, and a craft with its model child, one speed step, bank effects and the
// world's default settings, forward along +x. Frames step a fixed clock; StartRun sets the craft up
// for the world in a run already under way.
#pragma once
#include <cmath>
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldObjectDef.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/StandInCalls.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/PhysicsReports.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Core/Input/InputBinderScene.h"

using namespace VexelEngine;

namespace CraftTests
{
    inline constexpr double kFlightFrame = 1.0 / 60.0;
    inline constexpr const char* kFlightPad = "[extended,wireless] joystick 1 by Vexel Pad";
    inline constexpr int32_t kFlightObstacleTagId = 20;

    inline VexelEngine::Camera_Instance* NoMainCamera() { return nullptr; }
    inline ManagedBool NoTouchPressure() { return 0; }

    // Makes the holder a bare running-world controller (its containers only, no world loaded), the one
    // the craft reaches during a run. Fixtures clear WorldControllerStatics()->current on tear-down.
    inline WorldController_Instance* MakeRunningWorld(VexelEngine::GameObject_Instance* holder)
    {
        auto* controller = static_cast<WorldController_Instance*>(
            GameObject_AddComponent(holder, TypeFromHandle(&WorldController_Class), nullptr));
        Behaviour_set_enabled(controller, 0, nullptr);
        WorldController_MakeContainers(controller, nullptr);
        WorldControllerStatics()->current = controller;
        return controller;
    }

    class CraftSceneTest : public InputBinderSceneTest
    {
    protected:
        void SetUp() override
        {
            InputBinderSceneTest::SetUp();
            PhysicsManager::CleanupPhysics();
            PhysicsManager::InitializePhysics();
            m_Physics = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kPhysicsManager, m_Physics);
            GetTagManager()->RegisterTag(kFlightObstacleTagId, kCraftObstacleTag);
            GameTestControllerNames() = {kFlightPad};
            ControlsManager_Init(nullptr, nullptr);
            Step(kFlightFrame);

            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(NewObject("Session"), TypeFromHandle(&GameSession_Class), nullptr));
            Behaviour_set_enabled(m_Session, 0, nullptr);
            // The game tests' scene has no cameras.
            RegisterInternalCallDouble<InternalCalls::Camera_get_main>(&NoMainCamera);
            RegisterInternalCallDouble<InternalCalls::Input_get_touchPressureSupported>(&NoTouchPressure);

            GameObject_Instance* craftObject = NewObject("PlayerCraft");
            m_Controller = static_cast<CharacterController_Instance*>(
                GameObject_AddComponent(craftObject, TypeFromHandle(&CharacterController_Class), nullptr));
            GameObject_Instance* model = NewObject(kCraftModelChildName);
            Transform_set_parent(WidgetKit::TransformOf(model), WidgetKit::TransformOf(craftObject), nullptr);
            m_Craft = static_cast<PlayerCraft_Instance*>(GameObject_AddComponent(craftObject, TypeFromHandle(&PlayerCraft_Class), nullptr));
            m_Craft->model = WidgetKit::TransformOf(model);
            // Quick to reach full speed, so that a few seconds of flight show the limits.
            m_Craft->forwardAcceleration = 2000.0f;
            m_Craft->speedCap = 5000.0f;
            auto* step = static_cast<SpeedStep_Instance*>(NewManagedObject(&SpeedStep_Class));
            step->speedFactor = 1.0f;
            m_Craft->speedSteps = NewManagedArray(ArrayClassOf(&SpeedStep_Class), 1);
            ArrayStoreReference(m_Craft->speedSteps, 0, step);
            m_Craft->bankEffectsA = NewManagedArray(ArrayClassOf(&GameObject_Class), 2);
            // Forward along +x, right along -z, as in a world.
            Transform_set_rotation(Own(), Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr), nullptr);
            m_Settings = NewCraftSettings();
        }

        void TearDown() override
        {
            for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
                if (WidgetKit::Alive(*it))
                    Object_DestroyImmediate(nullptr, *it, nullptr);
            m_Objects.clear();
            GameSessionStatics()->instance = nullptr;
            WorldControllerStatics()->current = nullptr;
            TakeStandInCalls();
            InputBinderSceneTest::TearDown();
            SetManagerInContext(kPhysicsManager, nullptr);
            Object::DeleteObject(m_Physics);
            PhysicsManager::CleanupPhysics();
        }

        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Game::Text(name), nullptr);
            m_Objects.push_back(object);
            return object;
        }

        // A box collider, on the world layer and tagged as an obstacle when asked.
        GameObject_Instance* Box(const char* name, Vector3 position, Vector3 size, bool obstacle)
        {
            GameObject_Instance* object = NewObject(name);
            GameObject_set_layer(object, kWorldLayer, nullptr);
            if (obstacle)
                GameObject_set_tag(object, Game::Text(kCraftObstacleTag), nullptr);
            auto* box = static_cast<BoxCollider_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&BoxCollider_Class), nullptr));
            BoxCollider_set_size(box, size, nullptr);
            Transform_set_position(WidgetKit::TransformOf(object), position, nullptr);
            return object;
        }

        // Set up for the world, in a run that has flown the given distance, at the given height.
        void StartRun(double distance, float height)
        {
            try
            {
                PlayerCraft_Setup(m_Craft, m_Settings, nullptr);
            }
            catch (const KavrelExceptionWrapper& wrapper)
            {
                ADD_FAILURE() << "Setup raised " << DescribeGameException(wrapper.exception);
                throw;
            }
            m_Craft->stats = NewRunStats();
            m_Craft->stats->distance = distance;
            m_Craft->controlsEnabled = 1;
            m_Craft->destroyed = 0;
            m_Craft->rolling = 0;
            // Under way at the world's speed, as a run is past its first units; slower would stall.
            m_Craft->cruiseSpeed = m_Settings->max_speed;
            m_Craft->velocity = Vector3{m_Settings->max_speed, 0.0f, 0.0f};
            Transform_set_position(Own(), Vector3{0.0f, height, 0.0f}, nullptr);
        }

        // Frames of flight with the stick held at the value.
        void Fly(int frames, float stick)
        {
            for (int i = 0; i < frames; ++i)
            {
                SetStick(1, 1, stick);
                Step(kFlightFrame);
            }
        }

        float Reach() const { return m_Craft->hoverHeight + CharacterController_get_height(m_Controller, nullptr) * 0.5f; }
        Transform_Instance* Own() { return WidgetKit::TransformOf(m_Craft); }
        Vector3 Position() { return Transform_get_position(Own(), nullptr); }

        ControllerColliderHit_Instance* Contact(GameObject_Instance* other, Vector3 point, Vector3 normal)
        {
            auto* hit = static_cast<ControllerColliderHit_Instance*>(NewManagedObject(&ControllerColliderHit_Class));
            hit->m_Controller = m_Controller;
            hit->m_Collider = WidgetKit::FindComponent<Collider_Instance>(other, &Collider_Class);
            hit->m_Point = point;
            hit->m_Normal = normal;
            return hit;
        }

        PhysicsManager* m_Physics = nullptr;
        GameSession_Instance* m_Session = nullptr;
        PlayerCraft_Instance* m_Craft = nullptr;
        CharacterController_Instance* m_Controller = nullptr;
        CraftSettings_Instance* m_Settings = nullptr;
        std::vector<GameObject_Instance*> m_Objects;
    };
}

using CraftTests::kFlightFrame;
