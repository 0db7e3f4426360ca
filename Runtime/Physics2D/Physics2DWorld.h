// The process-wide holder of the 2D world: the b2World, its static ground body, the contact
// listener and the contact filter. Created and destroyed by the class callbacks of
// Physics2DSettings; it fills the player loop's 2D step and 2D interpolation hooks.
#pragma once
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/CollisionListener2D.h"

class IPhysics2D;

class Physics2DWorld
{
public:
    static void Create(const Vector2f& gravity);
    static void Destroy();
    // After a scene unload: a world left with only an empty ground body is made afresh with the
    // settings' gravity.
    static void ResetIfEmpty();

    static bool Exists();
    static b2World* GetWorld();
    static b2Body* GetGroundBody();
    static CollisionListener2D* GetListener();
    static ContactFilter2D* GetFilter();
    static IPhysics2D* GetManager();
    static void SetManager(IPhysics2D* manager);

    // The flush of pending proxy moves without contacts, while the world is not playing.
    static void FlushProxyMovesIfNotPlaying();
    // Sets the gravity; unless it is (0, 0), wakes every dynamic body with a gravity scale.
    static void SetGravity(const Vector2f& gravity);

private:
    IPhysics2D* m_Manager = nullptr;
    b2World* m_World = nullptr;
    b2Body* m_GroundBody = nullptr;
    CollisionListener2D m_Listener;
    ContactFilter2D m_Filter;
};
