// The player host's physics classes: "VexelEngine.Collision", "VexelEngine.ContactPoint" and
// "VexelEngine.ControllerColliderHit" with the layouts the engine fills, and the crate's script
// "PlayerTests.CrateWatcher" of the "physics" data, which records the collisions it hears.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector3.h"

struct ManagedImage;

void DefinePhysicsScripts(ManagedImage* image);

// One OnCollisionEnter the watcher heard, read from the managed Collision.
struct HeardCollision
{
    int32_t otherColliderInstanceID; // of the managed collider
    bool hasRigidbody;
    Vector3f relativeVelocity;
    Vector3f impulse;
    std::vector<Vector3f> points;
    std::vector<Vector3f> normals;
    std::vector<int32_t> thisColliders;
};
std::vector<HeardCollision>& HeardCollisions();
