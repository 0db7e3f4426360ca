#include "Tools/VexelPlayer/ShowcasePhysicsScripts.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Physics/PhysicsReports.h"
#include "ScriptApi/Transforms/Transform.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "Tools/ContentBuilder/ShowcasePhysicsContent.h"

namespace
{
    using namespace VexelEngine;

    int32_t FrameCount()
    {
        StaticConstructorGuard(&Time_Class);
        return VEXEL_ICALL(Time_get_frameCount)();
    }

    // A data line on the output, not a logged message: the showcase's runs keep a clean log.
    void Log(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    std::string NameOf(ManagedObjectHeader* object)
    {
        if (object == nullptr)
            return "null";
        ManagedString* name = Object_get_name(static_cast<Object_Instance*>(object), nullptr);
        char* bytes = name != nullptr ? StringToUtf8(name) : nullptr;
        const std::string result = bytes != nullptr ? bytes : "";
        FreeNative(bytes);
        return result;
    }

    template<class T> T* Native(ManagedObjectHeader* object)
    {
        return object != nullptr ? dynamic_pptr_cast<T>(IDToPointer(ScriptingObjectGetInstanceID(object))) : nullptr;
    }

    GameObject* GameObjectOf(MonoBehaviour_Instance* self)
    {
        MonoBehaviour* behaviour = Native<MonoBehaviour>(self);
        return behaviour != nullptr ? behaviour->GetGameObjectPtr() : nullptr;
    }

    std::string Format(const char* format, float a, float b, float c)
    {
        char text[128];
        std::snprintf(text, sizeof(text), format, a, b, c);
        return text;
    }
    std::string Vector(const Vector3f& v) { return Format("(%.4f, %.4f, %.4f)", v.x, v.y, v.z); }

    // Driven.CraftDriver -----------------------------------------------------------------------
    ManagedClassRecord s_CraftDriver_Class;
    struct CraftDriver_Instance : MonoBehaviour_Instance
    {
        ManagedBool moved;
    };

    void CraftDriver_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        GameObject* gameObject = GameObjectOf(self);
        CharacterController* controller = gameObject != nullptr ? gameObject->QueryComponent<CharacterController>() : nullptr;
        if (controller == nullptr)
            return;
        CraftDriver_Instance* driver = static_cast<CraftDriver_Instance*>(self);
        if (!driver->moved)
        {
            driver->moved = 1;
            Log("Driven.CraftDriver: first move at frame " + std::to_string(FrameCount()));
        }
        auto* managed = reinterpret_cast<CharacterController_Instance*>(GetManagedWrapper(controller));
        CharacterController_Move(managed, Vector3{ShowcasePhysics::kCraftStep, 0.0f, 0.0f}, nullptr);
    }
    MethodRecord s_CraftDriverUpdate = MakeMethod<&CraftDriver_Update>("Update");

    // Driven.PickupLogger ----------------------------------------------------------------------
    ManagedClassRecord s_PickupLogger_Class;
    void PickupLogger_OnTriggerEnter(MonoBehaviour_Instance*, ManagedObjectHeader* other, const MethodRecord*)
    {
        Log("Driven.PickupLogger: OnTriggerEnter " + NameOf(other) + " at frame " + std::to_string(FrameCount()));
    }
    MethodRecord s_PickupLoggerOnTriggerEnter = MakeMethod<&PickupLogger_OnTriggerEnter>("OnTriggerEnter");
    ManagedClassRecord* const s_ColliderParameter[] = {&Collider_Class};

    // Driven.CrateLogger -----------------------------------------------------------------------
    ManagedClassRecord s_CrateLogger_Class;
    struct CrateLogger_Instance : MonoBehaviour_Instance
    {
        ManagedBool slept;
    };
    void CrateLogger_OnCollisionEnter(MonoBehaviour_Instance*, ManagedObjectHeader* collision, const MethodRecord*)
    {
        ManagedObjectHeader* other = collision != nullptr ? static_cast<Collision_Instance*>(collision)->m_Collider : nullptr;
        Log("Driven.CrateLogger: OnCollisionEnter " + NameOf(other) + " at frame " + std::to_string(FrameCount()));
    }
    void CrateLogger_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        CrateLogger_Instance* logger = static_cast<CrateLogger_Instance*>(self);
        GameObject* gameObject = GameObjectOf(self);
        Rigidbody* body = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
        if (logger->slept || body == nullptr || !body->IsSleeping())
            return;
        logger->slept = 1;
        const Vector3f position = gameObject->GetTransform().GetPosition();
        Log("Driven.CrateLogger: sleeps at frame " + std::to_string(FrameCount()) + Format(", position (%.4f, %.4f, %.4f)", position.x, position.y, position.z));
    }
    MethodRecord s_CrateLoggerOnCollisionEnter = MakeMethod<&CrateLogger_OnCollisionEnter>("OnCollisionEnter");
    MethodRecord s_CrateLoggerUpdate = MakeMethod<&CrateLogger_Update>("Update");
    ManagedClassRecord* const s_CollisionParameter[] = {&Collision_Class};

    // Driven.FloorRay --------------------------------------------------------------------------
    ManagedClassRecord s_FloorRay_Class;
    void FloorRay_Start(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(transform);
        const Vector3 origin = Transform_get_position(transform, nullptr);
        VexelEngine::RaycastHit hit{};
        if (!Physics_Raycast_Hit(nullptr, origin, Vector3{0.0f, -1.0f, 0.0f}, &hit, 100.0f, kDefaultRaycastLayers, nullptr))
        {
            Log("Driven.FloorRay: no hit");
            return;
        }
        Log("Driven.FloorRay: hit " + NameOf(hit.m_Collider) + Format(" at distance %.4f", hit.m_Distance, 0, 0));
    }
    MethodRecord s_FloorRayStart = MakeMethod<&FloorRay_Start>("Start");

    // Driven.ColliderFitter --------------------------------------------------------------------
    ManagedClassRecord s_ColliderFitter_Class;
    GameObject_Instance* Find(const char* name) { return GameObject_Find(nullptr, StringFromUtf8(name), nullptr); }

    void ColliderFitter_Start(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        using namespace ShowcasePhysics;
        GameObject_Instance* cube = Component_get_gameObject(self, nullptr);
        auto* box = GameObject_AddComponent(cube, TypeFromHandle(&BoxCollider_Class), nullptr);
        if (const BoxCollider* native = Native<BoxCollider>(box))
        {
            const Bounds bounds = Collider_get_bounds(static_cast<Collider_Instance*>(static_cast<ManagedObjectHeader*>(box)), nullptr);
            Log("Driven.ColliderFitter: cube box size " + Vector(native->GetSize()) + " centre " + Vector(native->GetCenter()) + " world extents " +
                Vector(Vector3f(bounds.extents.x, bounds.extents.y, bounds.extents.z)));
        }
        auto* mesh = GameObject_AddComponent(cube, TypeFromHandle(&MeshCollider_Class), nullptr);
        if (const MeshCollider* native = Native<MeshCollider>(mesh))
        {
            const Mesh* shared = native->GetSharedMeshPtr();
            Log(std::string("Driven.ColliderFitter: cube mesh collider mesh ") + (shared != nullptr ? shared->GetName() : "none") + " shape " +
                (native->GetShape() != nullptr ? "yes" : "no"));
        }
        if (GameObject_Instance* bare = Find(kBareName))
            if (const BoxCollider* native = Native<BoxCollider>(GameObject_AddComponent(bare, TypeFromHandle(&BoxCollider_Class), nullptr)))
                Log("Driven.ColliderFitter: bare box size " + Vector(native->GetSize()) + " centre " + Vector(native->GetCenter()));
        if (GameObject_Instance* slab = Find(kFitSlabName))
            if (const BoxCollider* native = Native<BoxCollider>(GameObject_AddComponent(slab, TypeFromHandle(&BoxCollider_Class), nullptr)))
                Log("Driven.ColliderFitter: slab box size " + Vector(native->GetSize()) + " centre " + Vector(native->GetCenter()));
        if (GameObject_Instance* slab = Find(kFitSlab2DName))
        {
            if (const BoxCollider2D* native = Native<BoxCollider2D>(GameObject_AddComponent(slab, TypeFromHandle(&BoxCollider2D_Class), nullptr)))
                Log("Driven.ColliderFitter: slab box 2D size " + Format("(%.4f, %.4f)", native->GetSize().x, native->GetSize().y, 0) + " offset " +
                    Format("(%.4f, %.4f)", native->GetOffset().x, native->GetOffset().y, 0));
        }
    }
    MethodRecord s_ColliderFitterStart = MakeMethod<&ColliderFitter_Start>("Start");

    // Driven.BuzzerMover -----------------------------------------------------------------------
    ManagedClassRecord s_BuzzerMover_Class;
    void BuzzerMover_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        const Vector3f& listener = Showcase::kCameraPosition;  // the main camera's, which never moves
        Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(transform);
        const float distance = ShowcasePhysics::BuzzerDistanceAt(FrameCount());
        Transform_set_position(transform, Vector3{listener.x, listener.y, listener.z + distance}, nullptr);
    }
    MethodRecord s_BuzzerMoverUpdate = MakeMethod<&BuzzerMover_Update>("Update");

    // Driven.HalfFilter ------------------------------------------------------------------------
    ManagedClassRecord s_HalfFilter_Class;
    void HalfFilter_OnAudioFilterRead(MonoBehaviour_Instance*, ManagedArray* data, int32_t, const MethodRecord*)
    {
        NullCheck(data);
        float* samples = static_cast<float*>(data->Elements());
        for (uint32_t i = 0; i < data->length; ++i)
            samples[i] *= ShowcasePhysics::kFilterGain;
    }
    // Driven.RateChanger ------------------------------------------------------------------------
    // The script API sets no sample rate, so it changes the engine's audio settings and applies
    // them as a settings load does.
    ManagedClassRecord s_RateChanger_Class;
    void RateChanger_Update(MonoBehaviour_Instance*, const MethodRecord*)
    {
        const char* rate = std::getenv(ShowcasePhysics::kRestartRateVariable);
        AudioManager* audio = GetAudioManagerPtr();
        if (rate == nullptr || *rate == 0 || audio == nullptr || FrameCount() != ShowcasePhysics::kRestartFrame)
            return;
        audio->m_SampleRate = std::atoi(rate);
        audio->AwakeAfterLoad(0);
        for (const char* name : {ShowcasePhysics::kMusicName, ShowcasePhysics::kBuzzerName})
            if (GameObject_Instance* holder = Find(name))
                if (AudioSource* source = Native<GameObject>(holder) != nullptr ? Native<GameObject>(holder)->QueryComponent<AudioSource>() : nullptr)
                    AudioSource_Play(reinterpret_cast<AudioSource_Instance*>(GetManagedWrapper(source)), nullptr);
        Log(std::string("Driven.RateChanger: sample rate ") + rate + " at frame " + std::to_string(FrameCount()));
    }
    MethodRecord s_RateChangerUpdate = MakeMethod<&RateChanger_Update>("Update");

    ManagedClassRecord* const s_FilterParameters[] = {&::Object_Class, &::Int32_Class};
    MethodRecord s_HalfFilterRead = WithParameterClasses(MakeMethod<&HalfFilter_OnAudioFilterRead>("OnAudioFilterRead"), s_FilterParameters);
}

void DefineShowcasePhysicsScriptClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_CraftDriver_Class, "Driven", "CraftDriver", &MonoBehaviour_Class, sizeof(CraftDriver_Instance))
        .Field("moved", offsetof(CraftDriver_Instance, moved), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Method(s_CraftDriverUpdate);
    s_PickupLoggerOnTriggerEnter.parameterClasses = s_ColliderParameter;
    ManagedClassBuilder(image, s_PickupLogger_Class, "Driven", "PickupLogger", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_PickupLoggerOnTriggerEnter);
    s_CrateLoggerOnCollisionEnter.parameterClasses = s_CollisionParameter;
    ManagedClassBuilder(image, s_CrateLogger_Class, "Driven", "CrateLogger", &MonoBehaviour_Class, sizeof(CrateLogger_Instance))
        .Field("slept", offsetof(CrateLogger_Instance, slept), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Method(s_CrateLoggerOnCollisionEnter)
        .Method(s_CrateLoggerUpdate);
    ManagedClassBuilder(image, s_FloorRay_Class, "Driven", "FloorRay", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_FloorRayStart);
    ManagedClassBuilder(image, s_ColliderFitter_Class, "Driven", "ColliderFitter", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_ColliderFitterStart);
    ManagedClassBuilder(image, s_BuzzerMover_Class, "Driven", "BuzzerMover", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_BuzzerMoverUpdate);
    ManagedClassBuilder(image, s_RateChanger_Class, "Driven", "RateChanger", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_RateChangerUpdate);
    ManagedClassBuilder(image, s_HalfFilter_Class, "Driven", "HalfFilter", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_HalfFilterRead);
}
