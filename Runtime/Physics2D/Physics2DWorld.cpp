#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
Physics2DWorld* s_World = nullptr; // main thread only

IPhysics2D* Module()
{
    IPhysics2D* manager = Physics2DWorld::GetManager();
    return manager != nullptr ? manager : GetIPhysics2D();
}

void FixedUpdateHook()
{
    if (IPhysics2D* manager = Module())
        manager->FixedUpdate();
}

void InterpolateHook()
{
    if (IPhysics2D* manager = Module())
        manager->InterpolatePoses();
}
} // namespace

void Physics2DWorld::Create(const Vector2f& gravity)
{
    if (s_World != nullptr)
        return;
    s_World = VEXEL_NEW(Physics2DWorld, kMemPhysics);
    s_World->m_Manager = GetIPhysics2D();
    // The world object itself comes from the global operator new.
    s_World->m_World = new b2World(Box2D::ToB2(gravity));
    s_World->m_World->SetContactListener(&s_World->m_Listener);
    s_World->m_World->SetContactFilter(&s_World->m_Filter);
    b2BodyDef ground;
    s_World->m_GroundBody = s_World->m_World->CreateBody(&ground);

    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.Physics2DFixedUpdate = &FixedUpdateHook;
    hooks.Physics2DAfterFixedSteps = &InterpolateHook;
}

void Physics2DWorld::Destroy()
{
    if (s_World == nullptr)
        return;
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.Physics2DFixedUpdate == &FixedUpdateHook)
        hooks.Physics2DFixedUpdate = nullptr;
    if (hooks.Physics2DAfterFixedSteps == &InterpolateHook)
        hooks.Physics2DAfterFixedSteps = nullptr;
    // Components still holding fixtures or bodies of this world must not reach them afterwards.
    for (b2Body* body = s_World->m_World->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            if (Collider2D* collider = Box2D::ColliderOf(fixture))
                collider->ForgetFixtures();
        if (Rigidbody2D* rigidbody = Box2D::RigidbodyOf(body))
            rigidbody->ForgetBody();
    }
    s_World->m_World->DestroyBody(s_World->m_GroundBody);
    delete s_World->m_World;
    s_World->m_Manager = nullptr;
    s_World->m_Listener.Clear();
    VEXEL_DELETE(s_World, kMemPhysics);
    s_World = nullptr;
}

void Physics2DWorld::ResetIfEmpty()
{
    if (s_World == nullptr)
        return;
    const b2World& world = *s_World->m_World;
    const b2Body& ground = *s_World->m_GroundBody;
    if (world.GetBodyCount() > 1 || world.GetJointCount() != 0 || ground.GetFixtureList() != nullptr || ground.GetJointList() != nullptr)
        return;
    IPhysics2D* manager = s_World->m_Manager;
    Destroy();
    const Physics2DSettings* settings = GetPhysics2DSettings();
    Create(settings != nullptr ? settings->GetGravity() : Vector2f(0, -9.81f));
    if (manager != nullptr)
        s_World->m_Manager = manager;
}

bool Physics2DWorld::Exists() { return s_World != nullptr; }
b2World* Physics2DWorld::GetWorld() { return s_World != nullptr ? s_World->m_World : nullptr; }
b2Body* Physics2DWorld::GetGroundBody() { return s_World != nullptr ? s_World->m_GroundBody : nullptr; }
CollisionListener2D* Physics2DWorld::GetListener() { return s_World != nullptr ? &s_World->m_Listener : nullptr; }
ContactFilter2D* Physics2DWorld::GetFilter() { return s_World != nullptr ? &s_World->m_Filter : nullptr; }
IPhysics2D* Physics2DWorld::GetManager() { return s_World != nullptr ? s_World->m_Manager : nullptr; }
void Physics2DWorld::SetManager(IPhysics2D* manager)
{
    if (s_World != nullptr)
        s_World->m_Manager = manager;
}

void Physics2DWorld::FlushProxyMovesIfNotPlaying()
{
    if (s_World != nullptr && !IsWorldPlaying)
        Box2D::FlushProxyMovesWithoutContacts(*s_World->m_World, s_World->m_Filter);
}

void Physics2DWorld::SetGravity(const Vector2f& gravity)
{
    if (s_World == nullptr)
        return;
    s_World->m_World->SetGravity(Box2D::ToB2(gravity));
    if (gravity.x == 0 && gravity.y == 0)
        return;
    for (b2Body* body = s_World->m_World->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0)
            Box2D::WakeBody(*body);
}
