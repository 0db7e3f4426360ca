// The 2D physics module's classes with their init, post-init and cleanup callbacks: its part of
// the player's one class list (Runtime/Player/PlayerClasses.cpp). Including this brings in each
// listed class with its templated Transfer.
#pragma once
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

// CLASS(Type, initialize, postInitialize, cleanup). The settings' callbacks create and destroy the
// 2D world, which fills the 2D player-loop hooks.
#define VEXEL_PHYSICS2D_CLASS_LIST(CLASS)                                                                          \
    CLASS(Physics2DSettings, &Physics2DSettings::InitializeClass, nullptr, &Physics2DSettings::CleanupClass)      \
    CLASS(Collider2D, &Collider2D::InitializeClass, nullptr, nullptr)                                            \
    CLASS(BoxCollider2D, nullptr, nullptr, nullptr)                                                              \
    CLASS(Rigidbody2D, &Rigidbody2D::InitializeClass, nullptr, nullptr)
