// The 3D physics module's classes with their init, post-init and cleanup callbacks: its part of the
// player's one class list (Runtime/Player/PlayerClasses.cpp). Test environments without the player
// register from the same list. Including this brings in each listed class with its templated Transfer.
#pragma once
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManagerTransfer.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"

// CLASS(Type, initialize, postInitialize, cleanup). The manager's callbacks start and stop the kit
// and fill the physics player-loop hooks.
#define VEXEL_PHYSICS_CLASS_LIST(CLASS)                                                                    \
    CLASS(PhysicsManager, &PhysicsManager::InitializePhysics, nullptr, &PhysicsManager::CleanupPhysics)    \
    CLASS(Collider, &Collider::InitializeClass, nullptr, nullptr)                                          \
    CLASS(BoxCollider, nullptr, nullptr, nullptr)                                                          \
    CLASS(SphereCollider, nullptr, nullptr, nullptr)                                                       \
    CLASS(CapsuleCollider, nullptr, nullptr, nullptr)                                                      \
    CLASS(CharacterController, &CharacterController::InitializeClass, nullptr, nullptr)                    \
    CLASS(Rigidbody, &Rigidbody::InitializeClass, nullptr, nullptr)                                        \
    CLASS(MeshCollider, &MeshCollider::InitializeClass, nullptr, nullptr)
