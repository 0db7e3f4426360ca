#include "tests/Player/Host/PhysicsScripts.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Physics/PhysicsScriptClasses.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/Physics2DScriptClasses.h"
#include "tests/Mono/TestEngineClasses.h"

namespace
{
    ManagedClassRecord s_ContactPoint_Class;
    ManagedClassRecord s_Collision_Class;
    ManagedClassRecord s_ControllerColliderHit_Class;
    ManagedClassRecord s_CrateWatcher_Class;
    ManagedClassRecord s_ContactPoint2D_Class;
    ManagedClassRecord s_Collision2D_Class;

    void OnCollisionEnter2D(ManagedObjectHeader* self, ManagedObjectHeader* argument, const MethodRecord*)
    {
        RecordScriptEvent(self, "OnCollisionEnter2D");
        const ScriptingCollision2D* collision = reinterpret_cast<const ScriptingCollision2D*>(argument);
        if (collision == nullptr)
            return;
        Component* script = dynamic_pptr_cast<Component>(ScriptingObjectGetCachedPtr(self));
        GameObject* receiver = script != nullptr ? script->GetGameObjectPtr() : nullptr;
        HeardCollision2D heard{receiver != nullptr ? receiver->GetInstanceID() : 0, ScriptingObjectGetInstanceID(collision->collider),
                               collision->rigidbody != nullptr, {}};
        for (int32_t i = 0; i < GetScriptingArrayLength(collision->contacts); ++i)
            heard.normals.push_back(
                static_cast<const ScriptingContactPoint2D*>(ScriptingArrayElementPtr(collision->contacts, i, sizeof(ScriptingContactPoint2D)))->normal);
        HeardCollisions2D().push_back(heard);
    }

    void OnCollisionEnter(ManagedObjectHeader* self, ManagedObjectHeader* argument, const MethodRecord*)
    {
        RecordScriptEvent(self, "OnCollisionEnter");
        const ScriptingCollision* collision = reinterpret_cast<const ScriptingCollision*>(argument);
        if (collision == nullptr)
            return;
        Component* script = dynamic_pptr_cast<Component>(ScriptingObjectGetCachedPtr(self));
        GameObject* receiver = script != nullptr ? script->GetGameObjectPtr() : nullptr;
        HeardCollision heard{receiver != nullptr ? receiver->GetInstanceID() : 0,
                             ScriptingObjectGetInstanceID(collision->collider), collision->rigidbody != nullptr, collision->relativeVelocity,
                             collision->impulse, {}, {}, {}, Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
        if (IPhysics* physics = GetIPhysics())
        {
            if (Component* own = receiver != nullptr ? receiver->FindComponentByClassID(Rigidbody::kClassID) : nullptr)
                heard.ownVelocity = physics->GetRigidbodyVelocity(*own);
            if (Component* other = dynamic_pptr_cast<Component>(ScriptingObjectGetCachedPtr(collision->rigidbody)))
                heard.otherVelocity = physics->GetRigidbodyVelocity(*other);
        }
        for (int32_t i = 0; i < GetScriptingArrayLength(collision->contacts); ++i)
        {
            const ScriptingContactPoint& point =
                *static_cast<const ScriptingContactPoint*>(ScriptingArrayElementPtr(collision->contacts, i, sizeof(ScriptingContactPoint)));
            heard.points.push_back(point.point);
            heard.normals.push_back(point.normal);
            heard.thisColliders.push_back(point.thisColliderInstanceID);
        }
        HeardCollisions().push_back(heard);
    }

    MethodRecord s_OnCollisionEnter = MakeMethod<&OnCollisionEnter>("OnCollisionEnter");
    ManagedClassRecord* const s_CollisionParameter[] = {&s_Collision_Class};
    MethodRecord s_OnCollisionEnter2D = MakeMethod<&OnCollisionEnter2D>("OnCollisionEnter2D");
    ManagedClassRecord* const s_Collision2DParameter[] = {&s_Collision2D_Class};
}

std::vector<HeardCollision2D>& HeardCollisions2D()
{
    static std::vector<HeardCollision2D> heard;
    return heard;
}

std::vector<HeardCollision>& HeardCollisions()
{
    static std::vector<HeardCollision> heard;
    return heard;
}

void DefinePhysicsScripts(ManagedImage* image)
{
    ManagedClassBuilder(image, s_ContactPoint_Class, "VexelEngine", "ContactPoint", &ValueType_Class, 0)
        .ValueType(sizeof(ScriptingContactPoint), alignof(ScriptingContactPoint));
    ManagedClassBuilder(image, s_Collision_Class, "VexelEngine", "Collision", &Object_Class, sizeof(ScriptingCollision))
        .Field("m_Rigidbody", offsetof(ScriptingCollision, rigidbody), kTypeClass, &EngineComponent_Class, kFieldAttrPrivate)
        .Field("m_Collider", offsetof(ScriptingCollision, collider), kTypeClass, &EngineComponent_Class, kFieldAttrPrivate)
        .Field("m_Contacts", offsetof(ScriptingCollision, contacts), kTypeObject, &Object_Class, kFieldAttrPrivate);
    ManagedClassBuilder(image, s_ControllerColliderHit_Class, "VexelEngine", "ControllerColliderHit", &Object_Class, sizeof(ScriptingControllerColliderHit))
        .Field("m_Controller", offsetof(ScriptingControllerColliderHit, controller), kTypeClass, &EngineComponent_Class, kFieldAttrPrivate)
        .Field("m_Collider", offsetof(ScriptingControllerColliderHit, collider), kTypeClass, &EngineComponent_Class, kFieldAttrPrivate);
    ManagedClassBuilder(image, s_ContactPoint2D_Class, "VexelEngine", "ContactPoint2D", &ValueType_Class, 0)
        .ValueType(sizeof(ScriptingContactPoint2D), alignof(ScriptingContactPoint2D));
    ManagedClassBuilder(image, s_Collision2D_Class, "VexelEngine", "Collision2D", &Object_Class, sizeof(ScriptingCollision2D))
        .Field("m_Rigidbody", offsetof(ScriptingCollision2D, rigidbody), kTypeClass, &EngineComponent_Class, kFieldAttrPrivate)
        .Field("m_Collider", offsetof(ScriptingCollision2D, collider), kTypeClass, &EngineComponent_Class, kFieldAttrPrivate)
        .Field("m_Contacts", offsetof(ScriptingCollision2D, contacts), kTypeObject, &Object_Class, kFieldAttrPrivate);
    s_OnCollisionEnter.parameterClasses = s_CollisionParameter;
    s_OnCollisionEnter2D.parameterClasses = s_Collision2DParameter;
    ManagedClassBuilder(image, s_CrateWatcher_Class, "PlayerTests", "CrateWatcher", &EngineMonoBehaviour_Class, sizeof(ScriptingObjectWrapper))
        .Method(s_OnCollisionEnter)
        .Method(s_OnCollisionEnter2D);
}
