// The player host's physics classes: "VexelEngine.Collision", "VexelEngine.ContactPoint" and
// "VexelEngine.ControllerColliderHit", and the 2D "VexelEngine.Collision2D" and
// "VexelEngine.ContactPoint2D", with the layouts the engine fills, and the crate's script
// "PlayerTests.CrateWatcher" of the "physics" data (on the crate and on its floor), which records
// the collisions it hears.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"

struct ManagedImage;

void DefinePhysicsScripts(ManagedImage* image);

// One OnCollisionEnter the watcher heard, read from the managed Collision.
struct HeardCollision
{
    int32_t receiverInstanceID;      // of the game object whose script heard it
    int32_t otherColliderInstanceID; // of the managed collider
    bool hasRigidbody;
    Vector3f relativeVelocity;
    Vector3f impulse;
    std::vector<Vector3f> points;
    std::vector<Vector3f> normals;
    std::vector<int32_t> thisColliders;
    // The rigid bodies' velocities as the physics module answered them when the message came:
    // the receiver's own and the other side's (zero without a rigid body).
    Vector3f ownVelocity;
    Vector3f otherVelocity;
};
std::vector<HeardCollision>& HeardCollisions();

// One OnCollisionEnter2D the watcher heard, read from the managed Collision2D.
struct HeardCollision2D
{
    int32_t receiverInstanceID;      // of the game object whose script heard it
    int32_t otherColliderInstanceID; // of the managed collider
    bool hasRigidbody;
    std::vector<Vector2f> normals;
};
std::vector<HeardCollision2D>& HeardCollisions2D();
