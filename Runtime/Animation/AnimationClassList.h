// The animation classes: their part of the player's one class list (Runtime/Player/PlayerClasses.cpp).
// Test environments register from it too.
#pragma once
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationTransfer.h"

#define VEXEL_ANIMATION_CLASS_LIST(CLASS) \
    CLASS(Motion, nullptr, nullptr, nullptr) \
    CLASS(AnimationClip, &AnimationClip::InitializeClass, nullptr, nullptr) \
    CLASS(Animation, &Animation::InitializeClass, nullptr, &Animation::CleanupClass)
